#pragma once

#include "DeclarativeUI/smart/MouseEnterGroup.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class TextBox;

namespace DeclarativeUI
{
class ComponentRegistry;
}

// A toggle whose label is renamed in place: an inline text box over the label takes
// the new name on Return. Small delete, edit and expand buttons show while the mouse
// is over the group; a drag carries a fixed description; a long label is shortened in
// the middle. Filter items and the playlist rows build on it. Message thread only.
class EditableButton : public Button,
                       public DeclarativeUI::MouseEnterGroup,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::TextEditor::Listener
{
public:
    // The characters a name may hold.
    static constexpr const char* kNameCharacters
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    EditableButton(const std::string& inName, bool inEditable);
    ~EditableButton() override;

    // What the elements "editablebutton" and "filteritem" say. Throws CException.
    struct ElementSettings
    {
        ToggleAttributes mToggle;
        bool mEditable = false;
        bool mRespectTextDisplay = false;
    };
    static ElementSettings ReadElement(const XMLNode& inNode, const UIBuildContext& inContext);
    void ApplyElement(const ElementSettings& inSettings);

    // Adds the creator of "editablebutton".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The label shown for inText when labels longer than inLimit bytes are shortened in
    // the middle; the cut never splits a character.
    static std::string ShortenLabel(const std::string& inText, std::int32_t inLimit);

    void SetEditable(bool inEditable);
    bool IsEditable() const { return mEditable; }
    void StartEditing();
    void StopEditing();
    void CreateDeleteButton(const std::string& inIconText);
    // Dresses a child button like this one and makes it a child; ownership stays with the caller.
    void SetupButton(Button* ioChild, const std::string& inIconText, const std::string& inActiveIconText,
                     float inScale);
    void SetEditButton(std::unique_ptr<Button> inButton);
    void SetExpandButton(std::unique_ptr<Button> inButton);
    // inHeight -1: the icon size.
    void SetRightElement(std::unique_ptr<DeclarativeUI::SmartComponent> inElement, std::int32_t inHeight = -1);
    virtual std::string GetDisplayedLabel() const { return ADrawable::GetText(); }

    void SetDisplayLimit(std::int32_t inLimit) { mDisplayLimit = inLimit; }
    void SetRestoreState(bool inState) { mRestoreState = inState; }
    void SetInputRestrictions(std::int32_t inMaxLength, const std::string& inAllowedCharacters);
    void SetDraggable(bool inDraggable, const std::string& inDescription);
    void SetRespectTextDisplay(bool inRespect) { mRespectTextDisplay = inRespect; }
    // -1: three quarters of the height.
    void SetIconSize(std::int32_t inSize) { mIconSize = inSize; }

    TextBox* GetTextBox() const { return mTextBox.get(); }
    Button* GetDeleteButton() const { return mDeleteButton.get(); }
    Button* GetEditButton() const { return mEditButton.get(); }
    Button* GetExpandButton() const { return mExpandButton.get(); }
    DeclarativeUI::SmartComponent* GetRightElement() const { return mRightElement.get(); }

    // juce::Component
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void UpdateChildrenBounds() override;
    // ADrawable
    void SetText(const std::string& inText) override;
    const std::string& GetText() const override;
    // MouseEnterGroup
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;
    // The text box's reports, after its own handling of the keys.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inBox) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated) override;
    // juce::TextEditor::Listener
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

protected:
    // Whether a click on an editable button opens its name editor.
    virtual bool EditsOnClick() const { return true; }
    virtual void OnEditValidated();
    virtual void OnEditAbandoned();

private:
    void CreateTextEditor();
    void ApplyEditability();
    int IconSize() const;
    int TextX() const;
    void ShowChildButtons(bool inShow);
    juce::Colour StateTextColour() const;

    std::unique_ptr<TextBox> mTextBox;
    std::unique_ptr<DeclarativeUI::SmartComponent> mRightElement;
    std::unique_ptr<Button> mDeleteButton;
    std::unique_ptr<Button> mEditButton;
    std::unique_ptr<Button> mExpandButton;
    bool mRestoreState = false;
    std::int32_t mDisplayLimit = 0;
    std::string mFullText;
    bool mSettingText = false;
    std::int32_t mMaxInputLength = 32;
    std::string mAllowedCharacters = kNameCharacters;
    bool mEditable;
    bool mDragStarted = false;
    bool mDraggable = false;
    bool mRespectTextDisplay = false;
    std::string mDragDescription;
    std::int32_t mIconSize = -1;
    std::int32_t mRightElementHeight = -1;
};
} // namespace Brevoni::JuceBrevoniLib
