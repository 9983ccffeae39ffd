#include "widgets/tabs/TabbedGroupFactory.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/tabs/ResizableTabbedGroup.h"
#include "widgets/tabs/ResizableTabbedGroupControlled.h"
#include "widgets/tabs/SlidingTabbedGroupControlled.h"
#include "widgets/tabs/TabbedGroupControlled.h"

#include "basictools/CException.h"

namespace Brevoni::JuceBrevoniLib
{
void TabbedGroupFactory::RegisterElements(DeclarativeUI::ActionRegistry& ioRegistry)
{
    for (const char* name : {"resizable_tabbed_group", "sliding_tabbed_group"})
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
    ioBuilder.SetupTabbedGroup(group.get(), &inElement, inTitle);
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
} // namespace Brevoni::JuceBrevoniLib
