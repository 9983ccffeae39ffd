#include "actions/dispatch/MultiComponentListener.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/ArrayConstructs.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
void MultiComponentListener::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("multicomponentlistener",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<MultiComponentListener> MultiComponentListener::Create(XMLNode& inElement, const std::string& inTitle,
                                                                       DeclarativeUI::UIBuilder& ioBuilder)
{
    auto listener = std::make_unique<MultiComponentListener>(inTitle);
    const UIBuildContext& context = ioBuilder.GetContext();
    for (const AliasedNode& duplicate : ReplaceNodeGetListOfAliasMap(inElement, context))
    {
        // The aliases hold for this duplicate's names only.
        ConstantMap constants = context.mStringConstants;
        ApplyAliasConstants(duplicate.mAliases, constants);
        for (XMLNode* child = duplicate.mTarget->first_node(); child != nullptr; child = child->next_sibling())
        {
            const std::string name = child->name();
            if (child->type() != rapidxml::node_element || name == "replace" || name == "group")
                continue;
            if (name != "smartcomponent")
                BREVONI_THROW("[MultiComponentListener] Unknown node " + name);
            const XMLAttribute* title = child->first_attribute("title");
            ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", "");
            const std::string componentName = ExpandConstants(title->value(), constants);
            DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(componentName);
            if (component == nullptr)
                BREVONI_THROW("The component " + componentName + " has not been found.");
            listener->Listen(*component);
        }
    }
    return listener;
}

MultiComponentListener::MultiComponentListener(const std::string& inTitle)
    : ISmartComponentListener(inTitle)
{
    RegisterSignal("sendfirstvisible", &mSendFirstVisible);
}

MultiComponentListener::~MultiComponentListener()
{
    StopListening();
}

void MultiComponentListener::Listen(DeclarativeUI::SmartComponent& ioComponent)
{
    ioComponent.AddListener(this);
    mComponents.push_back(&ioComponent);
}

void MultiComponentListener::StopListening()
{
    for (DeclarativeUI::SmartComponent* component : mComponents)
        component->RemoveListener(this);
    mComponents.clear();
}

void MultiComponentListener::OnComponentShowingChanged(DeclarativeUI::SmartComponent*, bool)
{
    for (std::size_t index = 0; index < mComponents.size(); ++index)
        if (mComponents[index]->isVisible())
        {
            mSendFirstVisible(int(index));
            return;
        }
}

void MultiComponentListener::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // The list is given up as a whole, but the components left must not keep a
    // listener that may die before them.
    std::erase(mComponents, inComponent);
    StopListening();
}
} // namespace Brevoni::JuceBrevoniLib
