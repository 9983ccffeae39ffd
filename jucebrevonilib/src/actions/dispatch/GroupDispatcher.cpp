#include "actions/dispatch/GroupDispatcher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
std::string ExpandedName(const XMLNode& inElement, DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* name = inElement.first_attribute("name");
    return name != nullptr ? ExpandConstants(std::string(name->value(), name->value_size()),
                                             ioBuilder.GetContext().mStringConstants)
                           : std::string();
}
} // namespace

void GroupDispatcher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("group_dispatcher",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

GroupDispatcher::Node GroupDispatcher::ReadNode(XMLNode& inElement, const std::string& inTitle,
                                                DeclarativeUI::UIBuilder& ioBuilder)
{
    const std::string nodeName = ExpandedName(inElement, ioBuilder);
    const std::string prefix = "[Group Dispatcher] " + inTitle;
    Node node;
    node.mParamId = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext()).mId;
    if (node.mParamId == DeclarativeUI::kNoParamId)
        BREVONI_THROW(prefix + " : The node " + nodeName + " does not have a parameter ");
    for (XMLNode* child = inElement.first_node("component"); child != nullptr; child = child->next_sibling("component"))
    {
        const std::string componentName = ExpandedName(*child, ioBuilder);
        SmartComponent* component = ioBuilder.GetComponent(componentName);
        if (component == nullptr)
            BREVONI_THROW(prefix + " : Child component " + componentName + " of node " + nodeName
                          + " does not exist.");
        node.mComponents.push_back(component);
    }
    return node;
}

std::unique_ptr<GroupDispatcher> GroupDispatcher::Create(XMLNode& inElement, const std::string& inTitle,
                                                         DeclarativeUI::UIBuilder& ioBuilder)
{
    std::vector<Node> nodes;
    for (XMLNode* child = inElement.first_node("node"); child != nullptr; child = child->next_sibling("node"))
        nodes.push_back(ReadNode(*child, inTitle, ioBuilder));
    return std::make_unique<GroupDispatcher>(inTitle, &ioBuilder, std::move(nodes));
}

DeclarativeUI::IViewControlled::ParamIds GroupDispatcher::IdsOf(const std::vector<Node>& inNodes)
{
    ParamIds ids;
    for (const Node& node : inNodes)
        ids.push_back(node.mParamId);
    return ids;
}

GroupDispatcher::GroupDispatcher(const std::string& inTitle,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::vector<Node> inNodes)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, IdsOf(inNodes), nullptr)
    , mNodes(std::move(inNodes))
{
    RegisterSignal("GroupChanged", &mGroupChanged);
    RegisterSignal("SelectGroup", &mSelectGroup);
    RegisterSlot<void(int)>("CurrentGroupNumberChanged", [this](int inGroup) { SetCurrentGroup(inGroup); });
    RegisterSlot<void()>("ClearGroup", [this] { ClearGroup(); });
    RegisterSlot<void(int)>("EditModeChanged", [this](int inOn) { SetEditMode(inOn); });
    RegisterSlot<void(int)>("RefreshGroup", [this](int inIndex) { RefreshGroup(inIndex); });
    for (const Node& node : mNodes)
        for (SmartComponent* component : node.mComponents)
            component->AddListener(this);
}

GroupDispatcher::~GroupDispatcher()
{
    for (const Node& node : mNodes)
        for (SmartComponent* component : node.mComponents)
            component->RemoveListener(this);
}

std::int32_t GroupDispatcher::GroupOf(const Node& inNode)
{
    return GetParameter(inNode.mParamId).GetDiscreteIndex();
}

void GroupDispatcher::Highlight(const Node& inNode, bool inOn)
{
    for (SmartComponent* component : inNode.mComponents)
    {
        component->SetHighlighted(inOn);
        component->repaint();
    }
}

void GroupDispatcher::SetCurrentGroup(int inGroup)
{
    mCurrentGroup = inGroup;
    for (const Node& node : mNodes)
        Highlight(node, inGroup != 0 && GroupOf(node) == inGroup);
}

void GroupDispatcher::WriteGroup(const Node& inNode, float inValue)
{
    // Each write is one gesture, so that the host records it as one edit.
    DeclarativeUI::IParameterController& parameter = GetParameter(inNode.mParamId);
    parameter.BeginGesture();
    SetNormalizedValue(inNode.mParamId, inValue, true);
    parameter.EndGesture();
}

void GroupDispatcher::ClearGroup()
{
    for (const Node& node : mNodes)
        if (GroupOf(node) == mCurrentGroup)
            WriteGroup(node, 0.0f);
    mSelectGroup(0);
}

void GroupDispatcher::RefreshGroup(int inNodeIndex)
{
    if (inNodeIndex < 0 || inNodeIndex >= int(mNodes.size()))
        return;
    mGroupChanged(inNodeIndex, GroupOf(mNodes[std::size_t(inNodeIndex)]));
}

void GroupDispatcher::ParamChanged(std::uint32_t inId)
{
    const auto node = std::find_if(mNodes.begin(), mNodes.end(), [inId](const Node& inNode)
                                   { return inNode.mParamId == inId; });
    if (node != mNodes.end())
        mGroupChanged(int(node - mNodes.begin()), GroupOf(*node));
}

GroupDispatcher::Node* GroupDispatcher::FindNodeShowing(const std::string& inComponentName)
{
    for (Node& node : mNodes)
        for (const SmartComponent* component : node.mComponents)
            if (component->getName().toStdString() == inComponentName)
                return &node;
    return nullptr;
}

void GroupDispatcher::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (!mEditMode || inComponent == nullptr)
        return;
    Node* node = FindNodeShowing(inComponent->getName().toStdString());
    if (node == nullptr)
        return;
    if (GroupOf(*node) == mCurrentGroup)
    {
        Highlight(*node, false);
        WriteGroup(*node, 0.0f);
        return;
    }
    const std::int32_t count = GetParameter(node->mParamId).GetItemCount();
    Highlight(*node, true);
    WriteGroup(*node, count > 1 ? float(mCurrentGroup) / float(count - 1) : 0.0f);
}

void GroupDispatcher::OnComponentDeleted(SmartComponent* inComponent)
{
    // The panel may take a component down before the action: forget it, so that
    // neither a repaint nor the destructor reaches it.
    for (Node& node : mNodes)
        node.mComponents.erase(std::remove(node.mComponents.begin(), node.mComponents.end(), inComponent),
                               node.mComponents.end());
}
} // namespace Brevoni::JuceBrevoniLib
