#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// Group membership of nodes: each node is a discrete parameter whose index is the
// number of its group (0: none), shown by some components. The components of the
// nodes in the current group are highlighted; in edit mode a click on a node's
// component moves the node into the current group, or out of it. Membership lives in
// the parameters only. An action of the UI description; message thread only.
class GroupDispatcher : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Signals,
                        public DeclarativeUI::Slots
{
public:
    struct Node
    {
        std::uint32_t mParamId = 0;
        std::vector<DeclarativeUI::SmartComponent*> mComponents;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<GroupDispatcher> Create(XMLNode& inElement, const std::string& inTitle,
                                                   DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    GroupDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    std::vector<Node> inNodes);
    ~GroupDispatcher() override;
    GroupDispatcher(const GroupDispatcher&) = delete;
    GroupDispatcher& operator=(const GroupDispatcher&) = delete;

    void SetCurrentGroup(int inGroup);
    void ClearGroup();
    void SetEditMode(int inOn) { mEditMode = inOn != 0; }
    void RefreshGroup(int inNodeIndex);

    // A node's parameter changed from outside: automation, a preset, the host.
    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    static Node ReadNode(XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    static ParamIds IdsOf(const std::vector<Node>& inNodes);
    std::int32_t GroupOf(const Node& inNode);
    static void Highlight(const Node& inNode, bool inOn);
    void WriteGroup(const Node& inNode, float inValue);
    Node* FindNodeShowing(const std::string& inComponentName);

    std::vector<Node> mNodes;
    std::int32_t mCurrentGroup = 0;
    bool mEditMode = false;
    boost::signals2::signal<void(int, int)> mGroupChanged;
    boost::signals2::signal<void(int)> mSelectGroup;
};
} // namespace Brevoni::JuceBrevoniLib
