#include "widgets/tabs/TabbedGroupFactory.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"
#include "widgets/tabs/ResizableTabbedGroup.h"
#include "widgets/tabs/ResizableTabbedGroupControlled.h"
#include "widgets/tabs/SlidingTabbedGroupControlled.h"
#include "widgets/tabs/TabbedGroupControlled.h"

#include "basictools/CException.h"
#include "basictools/description/StructureElements.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
void TabbedGroupFactory::RegisterElements(DeclarativeUI::ActionRegistry& ioRegistry)
{
    for (const char* name : {"tabbed_group", "resizable_tabbed_group", "sliding_tabbed_group"})
        ioRegistry.Register(name, [name](DeclarativeUI::ActionCreation& ioCreation) {
            return Build(ioCreation.mElement, name, ioCreation.mTitle, ioCreation.mBuilder);
        });
}

DeclarativeUI::ISmartComponentListener* TabbedGroupFactory::Build(XMLNode& inElement, const std::string& inElementName,
                                                                  const std::string& inTitle,
                                                                  DeclarativeUI::UIBuilder& ioBuilder)
{
    std::unique_ptr<TabbedGroup> group = Make(inElement, inElementName, inTitle, ioBuilder);
    group->ReadAttributes(inElement, ioBuilder.GetContext());
    Setup(*group, inElement, inTitle, ioBuilder);
    return group.release();
}

std::unique_ptr<TabbedGroup> TabbedGroupFactory::Make(XMLNode& inElement, const std::string& inElementName,
                                                      const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
{
    XMLNode* defaultChild = inElement.first_node("default");
    const bool bound = defaultChild != nullptr && defaultChild->first_attribute("param") != nullptr;
    const std::uint32_t paramId
        = bound ? DeclarativeUI::GetParametersAttributes(*defaultChild, inTitle, ioBuilder.GetContext()).mId
                : DeclarativeUI::kNoParamId;
    if (inElementName == "sliding_tabbed_group")
    {
        if (paramId == DeclarativeUI::kNoParamId)
            BREVONI_THROW("No parameter attribute for node " + inTitle);
        return std::make_unique<SlidingTabbedGroupControlled>(inTitle, &ioBuilder, paramId);
    }
    const bool resizable = inElementName == "resizable_tabbed_group";
    if (paramId == DeclarativeUI::kNoParamId)
        return resizable ? std::unique_ptr<TabbedGroup>(std::make_unique<ResizableTabbedGroup>(inTitle))
                         : std::make_unique<TabbedGroup>(inTitle);
    if (resizable)
        return std::make_unique<ResizableTabbedGroupControlled>(inTitle, &ioBuilder, paramId);
    return std::make_unique<TabbedGroupControlled>(inTitle, &ioBuilder, paramId);
}

void TabbedGroupFactory::Setup(TabbedGroup& ioGroup, XMLNode& inElement, const std::string& inTitle,
                               DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    XMLNode* defaultChild = inElement.first_node("default");
    ForEachChildNode(
        inElement, context, "controller",
        [&ioBuilder, &ioGroup, &inTitle](XMLNode* inController) {
            DeclarativeUI::SmartComponent* control = ioBuilder.GetWidgetFromAttribute(
                inController->first_attribute("control"), "control", inTitle, false);
            auto* button = dynamic_cast<Button*>(control);
            if (control != nullptr && button == nullptr)
                BREVONI_THROW("Controller (" + control->getName().toStdString() + ") on group " + inTitle
                              + " should be a toggle button");
            DeclarativeUI::SmartComponent* page = ioBuilder.GetWidgetFromAttribute(
                inController->first_attribute("component"), "component", inTitle, false);
            DeclarativeUI::SmartComponent* pageOff = ioBuilder.GetWidgetFromAttribute(
                inController->first_attribute("component_off"), "component_off", inTitle, false);
            ioGroup.AddController(button, page, pageOff);
        },
        0);
    ioGroup.CheckAllOffIndex();
    if (defaultChild != nullptr)
    {
        if (const XMLAttribute* component = defaultChild->first_attribute("component"))
        {
            DeclarativeUI::SmartComponent* page
                = ioBuilder.GetWidgetFromAttribute(component, "component", inTitle, true);
            if (ioGroup.GetTabCount() == 1)
                ioGroup.SetSingleToggleState(page != ioGroup.GetOffComponent());
            else if (ioGroup.GetSetActiveOnShow())
                for (std::size_t index = 0; index < ioGroup.GetTabCount(); ++index)
                    if (ioGroup.GetPage(index) == page)
                        ioGroup.TabbedGroup::SetActive(std::int32_t(index), false);
        }
        else if (ioGroup.GetSetActiveOnShow())
        {
            const XMLAttribute* index = defaultChild->first_attribute("idx");
            ioGroup.SetActive(index != nullptr ? std::atoi(index->value()) : -1, false);
        }
    }
    if ((ioBuilder.GetFlags() & 2u) != 0)
        ioGroup.CheckParameterBinding();
}
} // namespace Brevoni::JuceBrevoniLib
