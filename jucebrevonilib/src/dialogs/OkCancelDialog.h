#pragma once

#include "dialogs/BrevoniDialog.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A dialog with the button row "Don't show this again" (hidden), "Cancel" and "Ok"
// whose "Ok" accepts only names that pass the name check in every checked editor; a
// refused name shows why in the description's place and disables "Ok" until the
// text changes. Return in an editor presses "Ok", Escape presses "Cancel"; the
// callbacks given to AddTextEditor are not called. Element "okcanceldialog".
class OkCancelDialog : public BrevoniDialog
{
public:
    static constexpr std::size_t kDismissButton = 0;
    static constexpr std::size_t kCancelButton = 1;
    static constexpr std::size_t kOkButton = 2;

    // Empty texts take the buttons' usual texts.
    OkCancelDialog(const std::string& inName, const juce::String& inDescription, ButtonCallback inOnOk,
                   const std::string& inOkText, const std::string& inCancelText, ButtonCallback inOnDismiss,
                   const std::string& inDismissText);

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void ShowError(const juce::String& inText, bool inOkEnabled) override;
    // False after showing the check's message.
    bool Validate(const std::string& inText);

    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void buttonClicked(juce::Button* inButton) override;

private:
    juce::TextButton& OkButton() const { return GetButton(kOkButton); }
};
} // namespace Brevoni::JuceBrevoniLib
