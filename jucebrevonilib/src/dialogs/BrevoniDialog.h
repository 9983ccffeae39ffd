#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI

// A dialog box: a description at the top, labelled text editors below it and a
// right-aligned row of push buttons at the bottom. It is never drawn inside the
// panel: opening moves it into a desktop window of its own, modal or not, while a
// transparent panel over its parent may darken what lies below. What the user typed
// is kept by editor name once the dialog closes. Element "dialog"; message thread only.
//
// Modal loops cannot block inside a host, so a modal dialog hands its result to the
// callback given to RunModal: -1 for the window's close button, 0 for Escape, else
// the index of the button whose callback returned true. A dialog destroyed while
// open closes its window and never runs that callback.
class BrevoniDialog : public DeclarativeUI::SmartComponent,
                      public juce::ComboBox::Listener,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    // True closes a modal dialog with the button's index.
    using ButtonCallback = std::function<bool(BrevoniDialog&)>;
    using EditorCallback = std::function<void(BrevoniDialog&)>;
    using ResultCallback = std::function<void(int)>;

    static constexpr std::uint32_t kModalBackground = 0xFF27272Du;
    static constexpr std::uint32_t kErrorColour = 0xFFFF0000u;
    // The description's height that takes what the editor rows and the buttons leave.
    static constexpr int kRemainingHeight = -1;

    BrevoniDialog(const std::string& inName, int inWidth, int inHeight, DeclarativeUI::SmartComponent* inCentre,
                  bool inAlwaysOnTop);
    ~BrevoniDialog() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void AddButton(const juce::String& inText, ButtonCallback inCallback);
    // The editor takes at most 32 characters, and names checked by the OK/Cancel
    // dialog at most 32 bytes from then on.
    void AddTextEditor(const std::string& inName, const std::string& inCaption, const std::string& inText,
                       EditorCallback inCallback);
    void AddTextField(const std::string& inName, const std::string& inCaption, const std::string& inText,
                      EditorCallback inCallback)
    {
        AddTextEditor(inName, inCaption, inText, std::move(inCallback));
    }

    virtual void SetDescription(const juce::String& inText, int inHeight);
    // The text in bold red in the description's place; the flag is for dialogs with an "Ok".
    virtual void ShowError(const juce::String& inText, bool inOkEnabled);
    virtual void OnTextEditorEvent(juce::TextEditor& inEditor);

    // The text an editor of that name held when the dialog last closed; empty and
    // logged when there is none.
    std::string GetAttributeValue(const std::string& inName) const;

    void RunModal(ResultCallback inOnClosed = {});
    void ShowModal(ResultCallback inOnClosed = {}) { RunModal(std::move(inOnClosed)); }

    // SmartComponent
    void SwitchToVisible(const std::string& inText) override;
    void SwitchToNotVisible(const std::string& inText) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void visibilityChanged() override;

    // Listeners
    void comboBoxChanged(juce::ComboBox* inComboBox) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void buttonClicked(juce::Button* inButton) override;
    void componentVisibilityChanged(juce::Component& inComponent) override;
    void handleMessage(const juce::Message& inMessage) override;

    void SetModal(bool inModal) { mModal = inModal; }
    bool IsModal() const { return mModal; }
    void SetWindowTitle(const std::string& inTitle) { mWindowTitle = inTitle; }
    const std::string& GetWindowTitle() const { return mWindowTitle; }
    void SetEditorPadding(int inPadding) { mEditorPadding = inPadding; }
    void SetEditLength(int inLength) { mEditLength = inLength; }
    int GetEditLength() const { return mEditLength; }

    // The window exists only while the dialog is open.
    juce::DialogWindow* GetWindow() const;
    std::size_t GetButtonCount() const { return mButtons.size(); }
    juce::TextButton& GetButton(std::size_t inIndex) const { return *mButtons.at(inIndex).mButton; }
    std::size_t GetTextEditorCount() const { return mTextEditors.size(); }
    juce::TextEditor& GetTextEditor(std::size_t inIndex) const { return *mTextEditors.at(inIndex).mEditor; }
    juce::Label& GetDescription() { return mDescription; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

protected:
    // The button clicked, its callback asked and a modal window closed when it agrees.
    void ClickButton(juce::Button* inButton);
    void CollectValues();

    std::vector<bool> mValidationExemptions;

private:
    class TempDialog;
    struct ButtonEntry
    {
        std::unique_ptr<juce::TextButton> mButton;
        ButtonCallback mCallback;
    };
    struct EditorEntry
    {
        std::unique_ptr<juce::TextEditor> mEditor;
        EditorCallback mCallback;
    };

    void ShowTransparentPanel();
    void CreateWindow(juce::Colour inBackground, bool inAlwaysOnTop);
    void FinishModal(int inResult);
    // Without signals: what opening did is undone and the window deleted.
    void CloseWindow();
    void FireBuiltInSignal(const char* inName);
    void PlaceDescription();
    void PlaceButtons();
    void PlaceRows();
    void Centre();

    int mHorizontalMargin = 10;
    int mButtonSpacing = 20;
    int mEditorPadding = 100;
    int mVerticalGap = 5;
    int mButtonBarHeight = 32;
    bool mModal = true;
    bool mAlwaysOnTop;
    std::string mWindowTitle;
    int mDescriptionHeight = 0;
    int mEditLength = 128;
    std::vector<ButtonEntry> mButtons;
    juce::Label mDescription{"DialogDescription"};
    std::vector<EditorEntry> mTextEditors;
    std::vector<std::unique_ptr<juce::Label>> mEditorLabels;
    std::vector<juce::Component*> mRows;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCentre;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    // Tells a modal result from an earlier window apart from the current one.
    int mWindowGeneration = 0;
    ResultCallback mOnClosed;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent mTransparentPanel;
    boost::signals2::signal<void()> mClosePressed;
};
} // namespace Brevoni::JuceBrevoniLib
