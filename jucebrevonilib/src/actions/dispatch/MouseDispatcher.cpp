#include "actions/dispatch/MouseDispatcher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
void MouseDispatcher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("mouse_dispatcher",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<MouseDispatcher> MouseDispatcher::Create(XMLNode& inElement, const std::string& inTitle,
                                                         DeclarativeUI::UIBuilder& ioBuilder)
{
    const std::string maskName = DeclarativeUI::GetRequiredExpandedAttribute(&inElement, "mask-name", ioBuilder.GetContext().mStringConstants);
    DeclarativeUI::SmartComponent* mask = ioBuilder.GetComponent(maskName);
    if (mask == nullptr)
        BREVONI_THROW("Maskcomponent " + maskName + " not found for MouseDispatcher " + inTitle);
    auto dispatcher = std::make_unique<MouseDispatcher>(inTitle, *mask);
    dispatcher->GetDispatcherTargets(inElement, ioBuilder);
    return dispatcher;
}

MouseDispatcher::MouseDispatcher(const std::string& inTitle, DeclarativeUI::SmartComponent& ioMask)
    : ISmartComponentListener(inTitle)
    , mMask(&ioMask)
{
    mMask->AddListener(this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMask != nullptr)
        mMask->RemoveListener(this);
}

void MouseDispatcher::GetDispatcherTargets(XMLNode& inElement, DeclarativeUI::UIBuilder& ioBuilder)
{
    const ConstantMap& constants = ioBuilder.GetContext().mStringConstants;
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (std::string(child->name()) != "smartcomponent")
            BREVONI_THROW("[MOUSE DISPATCHER] Unknown node " + std::string(child->name()));
        const std::string title = DeclarativeUI::GetRequiredExpandedAttribute(child, "title", constants);
        const XMLAttribute* eventType = child->first_attribute("event_type");
        ThrowIfAttributeMissing(eventType, __FILE__, __LINE__, "event_type", "");
        DeclarativeUI::SmartComponent* target = ioBuilder.GetComponent(title);
        if (target == nullptr)
            BREVONI_THROW("The MouseDispatcher target component " + title + " has not been found.");
        mTargets.push_back({target, std::string(eventType->value()) == "right_click"});
    }
}

void MouseDispatcher::onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, Gesture::Press);
}

void MouseDispatcher::OnComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, Gesture::Release);
}

void MouseDispatcher::OnComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, Gesture::Drag);
}

void MouseDispatcher::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != mMask)
        return;
    mMask = nullptr;
    mTargets.clear();
}

void MouseDispatcher::Dispatch(const juce::MouseEvent& inEvent, Gesture inGesture)
{
    // Right-button targets are served first, each set in document order. A target's
    // reaction may end the mask and its list: walk a copy.
    const std::vector<Target> targets = mTargets;
    for (const bool right : {true, false})
    {
        if (right ? !inEvent.mods.isRightButtonDown() : !inEvent.mods.isLeftButtonDown())
            continue;
        for (const Target& target : targets)
            if (target.mRightButton == right && target.mComponent != nullptr)
                Send(*target.mComponent, inEvent, inGesture);
    }
}

void MouseDispatcher::Send(DeclarativeUI::SmartComponent& ioTarget, const juce::MouseEvent& inEvent, Gesture inGesture)
{
    switch (inGesture)
    {
    case Gesture::Press:
        ioTarget.mouseDown(inEvent);
        break;
    case Gesture::Release:
        ioTarget.mouseUp(inEvent);
        break;
    case Gesture::Drag:
        ioTarget.toFront(true);
        ioTarget.mouseDrag(inEvent);
        if (mMask != nullptr)
            mMask->toFront(true);
        break;
    }
}
} // namespace Brevoni::JuceBrevoniLib
