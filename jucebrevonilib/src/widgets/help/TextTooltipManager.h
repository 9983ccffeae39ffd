#pragma once

#include "widgets/help/TooltipManager.h"

namespace Brevoni::JuceBrevoniLib
{
// Shows the "tooltip" text of the components registered with it, on the message
// manager or in a speech bubble. Message thread only.
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent>
{
public:
    using TooltipManager::TooltipManager;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { Hide(); }
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

protected:
    void ShowTooltip(DeclarativeUI::SmartComponent& inComponent) override;
};
} // namespace Brevoni::JuceBrevoniLib
