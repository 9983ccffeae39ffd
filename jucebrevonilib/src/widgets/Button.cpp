#include "widgets/Button.h"

namespace Brevoni::JuceBrevoniLib
{
Button::Button(const std::string& inTitle, bool inToggle) : SmartComponent(inTitle), mToggle(inToggle) {}

void Button::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mToggle && IsEnabledWithAncestors() && contains(inEvent.getPosition()))
        SetToggleState(!mToggleState);
    SmartComponent::mouseUp(inEvent);
}

void Button::SetToggleState(bool inState)
{
    if (inState == mToggleState)
        return;
    mToggleState = inState;
    repaint();
    for (DeclarativeUI::ISmartComponentListener* listener : mListeners)
        listener->OnButtonStateChanged(this);
}
} // namespace Brevoni::JuceBrevoniLib
