#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <optional>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class MessagePopup;

// A parameter-bound button whose press waits for the user's "Ok" in the panel's
// message popup (element "confirmationbutton"): a press shows a "Warning" with the
// element's "info-text", "Cancel" drops the press and "Ok" performs it as a press and
// release of the button. It always acts on the press, so that the release of the
// click that opened the popup does nothing. Message thread only.
class ConfirmationButton : public ButtonControlled
{
public:
    ConfirmationButton(const std::string& inTitle, bool inToggle,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                       std::string inInfoText);
    ~ConfirmationButton() override;

    // Adds the creator of "confirmationbutton"; a bad description throws CException.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Throws std::runtime_error when the panel has no "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    const std::string& GetInfoText() const { return mInfoText; }

private:
    // Each step only while the button can still be used.
    void PerformPendingPress();

    std::string mInfoText;
    MessagePopup* mMessagePopup = nullptr;
    std::optional<juce::MouseEvent> mPendingPress;
};
} // namespace Brevoni::JuceBrevoniLib
