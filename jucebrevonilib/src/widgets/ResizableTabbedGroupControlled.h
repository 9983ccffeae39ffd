#pragma once

#include "widgets/ResizableTabbedGroupBase.h"
#include "widgets/TabbedGroupControlled.h"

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
