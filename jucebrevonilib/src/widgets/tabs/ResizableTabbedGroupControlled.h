#pragma once

#include "widgets/tabs/ResizableTabbedGroupBase.h"
#include "widgets/tabs/TabbedGroupControlled.h"

namespace Brevoni::JuceBrevoniLib
{
// A parameter-bound tabbed group whose base component takes the size of the page
// the parameter chooses.
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    ResizableTabbedGroupControlled(const std::string& inTitle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   std::uint32_t inParamId);

    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext) override;
    void ParamChanged(std::uint32_t inId) override;
    void OnComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
};
} // namespace Brevoni::JuceBrevoniLib
