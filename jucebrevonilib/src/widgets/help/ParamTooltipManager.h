#pragma once

#include "DeclarativeUI/smart/BoundValueWatch.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "widgets/help/TooltipManager.h"

namespace Brevoni::JuceBrevoniLib
{
// Shows the name with the value or description of the parameter behind each
// registered control, on the message manager, and follows the values of the one
// whose help it shows as they arrive. With the variant that asks the processor, the
// hovered control is handed to it instead, unless the processor has no text for it.
// Message thread only.
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>,
                            private DeclarativeUI::IBoundValueWatcher
{
public:
    using TooltipManager::TooltipManager;
    ~ParamTooltipManager() override;

    // Registers a bound widget with the build's manager, when there is one and the
    // element asks for parameter help; a given popup switch is applied first.
    static void RegisterBoundWidget(UIBuildContext& ioContext, DeclarativeUI::SmartComponent& inComponent,
                                    DeclarativeUI::IViewControlled& ioBinding,
                                    const DeclarativeUI::ParametersAttributes& inRecord);

    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseMove(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

protected:
    void ShowTooltip(DeclarativeUI::IViewControlled& inBinding) override;

private:
    void OnBoundValueChanged(const DeclarativeUI::IViewControlled& inBinding) override;
    // Hands the control to the display that asks the processor.
    void HoverForProcessor(DeclarativeUI::SmartComponent* inComponent);
    bool AsksTheProcessor(DeclarativeUI::SmartComponent* inComponent) const;
    void StopAskingTheProcessor();
    DeclarativeUI::IViewControlled* FindBinding(DeclarativeUI::SmartComponent* inComponent) const;

    DeclarativeUI::ParamDisplayInfos mValues;
    DeclarativeUI::ParamDisplayInfos mDescriptions;
};
} // namespace Brevoni::JuceBrevoniLib
