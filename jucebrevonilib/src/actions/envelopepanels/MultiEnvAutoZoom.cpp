#include "actions/envelopepanels/MultiEnvAutoZoom.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
void MultiEnvAutoZoom::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("multienvautozoom",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<MultiEnvAutoZoom> MultiEnvAutoZoom::Create(XMLNode& inElement, const std::string& inTitle,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    std::vector<DraggablePoint::Owner*> editors;
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string elementName(child->name(), child->name_size());
        const XMLAttribute* name = child->first_attribute("name");
        if (elementName != "comp" || name == nullptr)
            BREVONI_THROW("[MultiEnvAutoZoom] Unknown node " + elementName + ", or missing name attribute");
        const std::string componentName = ExpandConstants(name->value(), ioBuilder.GetContext().mStringConstants);
        DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(componentName);
        if (component == nullptr)
            BREVONI_THROW("The component " + componentName + " has not been found.");
        auto* editor = dynamic_cast<DraggablePoint::Owner*>(component);
        if (editor == nullptr)
            BREVONI_THROW("[MultiEnvAutoZoom] Node " + elementName + " is not a DraggablePoint::Owner");
        editors.push_back(editor);
    }
    return std::make_unique<MultiEnvAutoZoom>(inTitle, std::move(editors));
}

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& inTitle, std::vector<DraggablePoint::Owner*> inEditors)
    : ISmartComponentListener(inTitle)
    , mEditors(std::move(inEditors))
{
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", [this] { mSendLastPtPosition(GetLastPointPosition()); });
}

double MultiEnvAutoZoom::GetLastPointPosition() const
{
    double last = 0.0;
    for (DraggablePoint::Owner* editor : mEditors)
        if (dynamic_cast<DeclarativeUI::SmartComponent*>(editor) != nullptr)
            last = std::max(last, double(editor->GetLastPointPosition()));
    return last;
}
} // namespace Brevoni::JuceBrevoniLib
