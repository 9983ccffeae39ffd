#pragma once

#include "widgets/windows/ATopLevelComponent.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// The panel's message box over a darkened parent: a title, a message whose height
// follows its text, up to three buttons and an optional check box, all children of
// its description named after the popup's prefix ("<prefix>MessagePopup Title",
// "... Message", "... Buttons 1" to "... Buttons 3", "... Checkbox", "... Checkbox
// Text"). Owners drive it the same way every time: Reset, then title, message,
// buttons and possibly the check box, then SwitchToVisible. A button click runs its
// callback, then the check box's when the box is ticked and tied to that button, then
// closes; a click on the darkened panel closes without callbacks; Escape does not
// close. Element "message-popup"; message thread only.
class MessagePopup : public ATopLevelComponent
{
public:
    using Callback = std::function<void()>;
    static constexpr int kButtonCount = 3;
    // U+E90E of the panel's icon font.
    static constexpr const char* kInfoIcon = "\xEE\xA4\x8E";

    // Throws CException when the name holds no "MessagePopup".
    MessagePopup(const std::string& inName, bool inDarkening);
    ~MessagePopup() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when the title or the message is missing.
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // Title "Info" with its icon, no message, one button "Ok" that only closes, no check box.
    void Reset();
    void SetTitle(const std::string& inText);
    void SetMessage(const std::string& inText);
    // Throws std::out_of_range outside 0..2; an absent button drops the call.
    void SetButton(int inIndex, const std::string& inText, Callback inCallback, bool inVisible);
    // The callback runs after the button's own when one of the listed buttons is
    // clicked with the box ticked.
    void SetCheckbox(const std::string& inText, Callback inCallback, std::vector<int> inButtons);
    // The message takes the height of its text and the popup grows or shrinks with
    // it, its buttons keeping their distance from the bottom.
    void ResizeToMessage(const std::string& inText);

    const std::string& GetPrefix() const { return mPrefix; }
    Button* GetTitle() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetMessage() const { return mMessage; }
    Button* GetButton(int inIndex) const { return mButtons.at(std::size_t(inIndex)).mButton; }
    Button* GetCheckbox() const { return mCheckbox; }
    DeclarativeUI::SmartComponent* GetCheckboxText() const { return mCheckboxText; }

private:
    struct ButtonEntry
    {
        Button* mButton = nullptr;
        Callback mCallback;
        bool mClosesAfterClick = true;
    };

    Button* FindButton(const std::string& inSuffix) const;
    float MeasureMessage(const std::string& inText) const;
    static void RecordBounds(DeclarativeUI::SmartComponent& ioChild);

    std::string mPrefix;
    Button* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    std::array<ButtonEntry, kButtonCount> mButtons;
    bool mCheckboxShown = false;
    Button* mCheckbox = nullptr;
    DeclarativeUI::SmartComponent* mCheckboxText = nullptr;
    Callback mCheckboxCallback;
    std::vector<int> mCheckboxButtons;
    bool mResizing = false;
    int mChromeHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib
