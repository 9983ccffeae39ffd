#pragma once

#include "look/AColour.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// What a text box is told at construction, read from a description or filled by the
// widgets that own a text box.
struct TextBoxAttributes
{
    enum DataType : int
    {
        kString = 0,
        kFilename = 1,
        kLimitedString = 2,
        kDec = 3,
        kHex = 4
    };

    int mDataType = kString;
    bool mEditable = false;
    // Only effective when multi-line.
    bool mShowScrollbar = false;
    bool mMultiline = false;
    bool mReturnStartsNewLine = false;
    // Every keystroke is applied to the box at once.
    bool mImmediateTextUpdate = true;
    // 0: none.
    char16_t mPasswordChar = 0;
    // 0: unlimited.
    int mMaxLength = 0;
    juce::Colour mHighlightColour{kUnsetColour};
    juce::Colour mHighlightedTextColour{kUnsetColour};
    // Border and caret while the editor is open.
    juce::Colour mFocusedBorderColour{kUnsetColour};
    // Placeholder of an empty editor.
    std::string mEmptyText;
    // Used by the parameter-bound box: the number shown for value index 0.
    int mDiscreteOffset = 0;
    bool mEllipsize = false;
    // A closed, non-empty box shows its text through its drawable.
    bool mHideEditorIfNotFocused = false;
    bool mDontEditOnSimpleClick = false;
};

// A text field: an inline editor types into it, a data type filters what it accepts,
// and the last applied text is its drawable text. It reports the end of an edit,
// validated or cancelled, to its listeners and through its signals, and a press
// anywhere else in our windows ends the edit. Message thread only.
class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener
{
public:
    TextBox(const std::string& inName, const TextBoxAttributes& inAttributes);
    ~TextBox() override;

    // Adds the creator of "textbox".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a bad description.
    static TextBoxAttributes GetTextBoxAttribute(const XMLNode& inNode, const UIBuildContext& inContext);

    void OpenEditor(bool inOpen);
    void ApplyText(const std::string& inText);
    void CommitEditorText();
    // Applies the text and puts the caret at the start of its line.
    void SetTextBoxText(const std::string& inText);
    std::string FilterInputText(const std::string& inText, int inDataType);
    // A signed 32-bit integer read as std::stoi reads it; none (logged) when there is no
    // number, -1 (logged) when it does not fit.
    static std::optional<std::int32_t> ParseInteger(const std::string& inText, bool inHex);
    // Decimal, or "0x" and lower-case hexadecimal of the 32-bit pattern.
    static std::string FormatInteger(std::int32_t inValue, bool inHex);
    void SetInputRestrictions(int inMaxLength, const juce::String& inAllowedCharacters);
    void SetEmptyText(const std::string& inText);
    void SetTextActive(bool inActive);
    void MoveCaretToEnd();
    void NotifyEditionEnded(bool inValidated);

    juce::TextEditor& GetEditor() { return mEditor; }
    bool IsEditorOpen() const { return mEditorOpen; }
    bool IsEditable() const { return mEditable; }
    // An editable box opens its editor on a click; a box that is not only shows text.
    void SetEditable(bool inEditable);
    int GetDataType() const { return mDataType; }
    int GetDiscreteOffset() const { return mDiscreteOffset; }
    // Owners that keep the focus themselves clear it.
    void SetTakesKeyboardFocus(bool inTakes) { mTakesKeyboardFocus = inTakes; }
    // The "ellipsize" attribute: a text wider than the editor is shown cut, with "...".
    bool IsEllipsizing() const { return mEllipsizeText; }
    // Whether the editor shows the text cut short at this moment.
    bool IsShowingShortenedText() const;

    // juce::Component
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void enablementChanged() override;
    void focusGained(FocusChangeType inCause) override;
    void focusOfChildComponentChanged(FocusChangeType inCause) override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    bool RegisterSignalByName(const std::string& inName) override;
    bool RegisterSlotByName(const std::string& inName) override;
    void SetTextColour(juce::Colour inColour) override;
    void SetFont(const juce::Font& inFont) override;
    // After the box's text changed, and after Escape.
    virtual void OnTextChanged();

    // juce::TextEditor::Listener
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

protected:
    // The hide-editor rule for a closed box: the editor stands in for an empty text
    // (with its placeholder), the drawable shows any other.
    void ShowTextWhileClosed(const std::string& inText);
    void ShowInEditor(const std::string& inText);

private:
    // Ends an edit when the user presses anywhere outside the box.
    class GlobalMouseHandler : public juce::MouseListener
    {
    public:
        explicit GlobalMouseHandler(TextBox& inBox) : mBox(inBox) {}
        void mouseDown(const juce::MouseEvent& inEvent) override;

    private:
        TextBox& mBox;
    };

    void LayoutEditor();
    juce::Font EditorFont() const;
    std::string Ellipsize(const std::string& inText);
    void InstallRestriction(int inMaxLength);
    bool EditorHasFocus() const;
    // Listens for presses outside the box while its editor has the focus.
    void FollowEditorFocus();
    void FocusBox();

    int mDataType;
    juce::TextEditor mEditor;
    bool mEditable = false;
    bool mShowScrollbar = false;
    bool mWheelGuard = false;
    std::string mEmptyText;
    bool mImmediateTextUpdate = true;
    bool mTakesKeyboardFocus = true;
    int mDiscreteOffset = 0;
    bool mEllipsizeText = false;
    bool mHideEditorIfNotFocused = false;
    bool mDontEditOnSimpleClick = false;
    bool mEditorOpen = false;
    bool mClosedByOutsideClick = false;
    juce::Colour mFocusedBorderColour{kUnsetColour};
    juce::Colour mNormalBorderColour{kUnsetColour};
    juce::Colour mSavedBackgroundColour;
    GlobalMouseHandler mGlobalMouseHandler{*this};
    std::unique_ptr<boost::signals2::signal<void()>> mReturnKeyPressed;
    std::unique_ptr<boost::signals2::signal<void()>> mEscapeKeyPressed;
};
} // namespace Brevoni::JuceBrevoniLib
