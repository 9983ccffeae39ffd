#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <chrono>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kBuildActionsNodeName = "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildActionsNode";

// The host view builds these panels itself: a slot view does not wire them.
bool IsHostReplacedComponent(const std::string& inTitle)
{
    return inTitle == "Smart_preset_browser" || inTitle == "Toolbar_Preset_Lib"
           || inTitle == "Toolbar_MidiConfig_AssignOn";
}

std::string Expanded(const XMLAttribute* inAttribute, const ConstantMap& inConstants)
{
    return ExpandConstants(inAttribute->value(), inConstants);
}

std::string CannotConnectText(const std::string& inSignal, const std::string& inSource, const std::string& inSlot,
                              const std::string& inDestination)
{
    return "Cannot connect signal " + inSignal + " from component  (" + inSource + ") to slot " + inSlot
           + " for component (" + inDestination + ")";
}
} // namespace

Signals* UIBuilder::FindSignals(const std::string& inName) const
{
    if (SmartComponent* component = GetComponent(inName))
        return component;
    return dynamic_cast<Signals*>(GetAction(inName));
}

Slots* UIBuilder::FindSlots(const std::string& inName) const
{
    if (SmartComponent* component = GetComponent(inName))
        return component;
    return dynamic_cast<Slots*>(GetAction(inName));
}

SmartComponent* UIBuilder::GetWidgetFromAttribute(const XMLAttribute* inAttribute, const std::string& inAttributeName,
                                                  const std::string& inElementName, bool inRequired) const
{
    if (inAttribute == nullptr)
    {
        if (inRequired)
            ThrowIfAttributeMissing(inAttribute, __FILE__, __LINE__, inAttributeName, "");
        return nullptr;
    }
    const std::string title = Expanded(inAttribute, mContext.mStringConstants);
    SmartComponent* widget = GetComponent(title);
    if (widget == nullptr)
        BREVONI_THROW("Widget (" + title + ") not found on node " + inElementName);
    return widget;
}

bool UIBuilder::BuildActionsNode(XMLNode* inElement)
{
    ForEachChildNodeExpanded(
        *inElement, mContext, [this](XMLNode* inChild) { BuildActionChild(inChild); }, kWalkNumericAliases);
    return true;
}

void UIBuilder::BuildActionChild(XMLNode* inChild)
{
    std::string elementName = inChild->name();
    if (elementName == "actions")
    {
        BuildActionsNode(inChild);
        return;
    }
    if (mContext.mRecordUsedNames)
        mContext.mUsedNames.insert(elementName);
    const auto start = std::chrono::steady_clock::now();
    if (mContext.mSlotIndex != 0 && IsSiblingProduct() && elementName == "sliding_tabbed_group")
        elementName = "tabbed_group";
    const std::string title = GetRequiredExpandedAttribute(inChild, "title", mContext.mStringConstants);
    BREVONI_LOG("gui", CLog::kNotice, "[XML] Add actions " << elementName << " (" << title << ")");

    std::unique_ptr<ISmartComponentListener> action;
    if (elementName == "connect")
        Connect(inChild);
    else if (elementName == "multi_connect")
        MultiConnect(inChild);
    else
    {
        action.reset(CreateAction(inChild, elementName, title));
        if (action == nullptr)
            throw CException("Actions - Node not existing " + elementName + " title = " + title,
                             kBuildActionsNodeName, __LINE__);
    }
    mActionBuildTimes[elementName] += std::int32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    if (mContext.mNamedComponents.count(title) != 0)
        BREVONI_THROW("Name already used for component " + title + ".");
    if (mContext.mNamedActions.count(title) != 0)
        BREVONI_THROW("ComponentListener " + title + " already found.");
    mContext.mNamedActions.emplace(title, action.release());
}

ISmartComponentListener* UIBuilder::CreateAction(XMLNode* inElement, const std::string& inElementName,
                                                 const std::string& inTitle)
{
    if (inElementName.empty())
        return CreateCustomAction(inElement, inTitle);
    if (const ActionCreator creator = ActionRegistry::GetInstance().Find(HashElementName(inElementName)))
    {
        ActionCreation creation{*inElement, inTitle, *this};
        return creator(creation);
    }
    return CreateCustomAction(inElement, inTitle);
}

bool UIBuilder::Connect(XMLNode* inElement)
{
    const std::string source = GetRequiredExpandedAttribute(inElement, "src", mContext.mStringConstants);
    Signals* signals = FindSignals(source);
    if (mContext.mSlotIndex != 0 && IsHostReplacedComponent(source))
        return true;
    if (signals == nullptr)
        BREVONI_THROW("Connector src (" + source + ") not found on component or listener");
    const std::string signal = GetRequiredExpandedAttribute(inElement, "signal", mContext.mStringConstants);
    const std::string slot = GetRequiredExpandedAttribute(inElement, "slot", mContext.mStringConstants);
    const std::string destination = GetRequiredExpandedAttribute(inElement, "dest", mContext.mStringConstants);
    const XMLAttribute* subname = inElement->first_attribute("subname");
    const bool bySubname = subname != nullptr && std::atoi(subname->value()) > 0;

    if (destination != "*" && !bySubname)
    {
        Slots* slots = FindSlots(destination);
        if (slots == nullptr)
            BREVONI_THROW("Component dest (" + destination + ") not found on component or listener");
        if (!SignalConnector(signals, slots).Connect(signal, slot))
            BREVONI_THROW(CannotConnectText(signal, source, slot, destination));
        return true;
    }
    const auto matches = [&destination](const std::string& inTitle) {
        return destination == "*" || inTitle.find(destination) != std::string::npos;
    };
    for (const auto& [title, component] : mContext.mNamedComponents)
        if (matches(title) && !SignalConnector(signals, component).Connect(signal, slot))
            BREVONI_THROW(CannotConnectText(signal, source, slot, title));
    // Actions take part only when they have the slot already: most of them have
    // nothing to do with what a wildcard is meant for.
    for (const auto& [title, action] : mContext.mNamedActions)
    {
        auto* slots = dynamic_cast<Slots*>(action);
        if (slots != nullptr && slots->HasRegisteredSlot(slot) && matches(title))
            SignalConnector(signals, slots).Connect(signal, slot);
    }
    return true;
}

bool UIBuilder::MultiConnect(XMLNode* inElement)
{
    const std::string signal = GetRequiredExpandedAttribute(inElement, "signal", mContext.mStringConstants);
    const std::string slot = GetRequiredExpandedAttribute(inElement, "slot", mContext.mStringConstants);
    const XMLAttribute* self = inElement->first_attribute("self_connection");
    const bool selfConnection
        = self == nullptr || GetBoolAttributeWithConstants(self, inElement->name(), mContext.mNumericConstants);
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        const XMLAttribute* nameAttribute = child->first_attribute("name");
        if ((name != "src" && name != "dest") || nameAttribute == nullptr)
            BREVONI_THROW("[multi_connect] Unknown node " + name + ", or missing name attribute");
        (name == "src" ? sources : destinations).push_back(Expanded(nameAttribute, mContext.mStringConstants));
    }
    if (sources.empty() || destinations.empty())
        BREVONI_THROW("[multi_connect] Missing sources or destinations");
    for (const std::string& source : sources)
        for (const std::string& destination : destinations)
        {
            if (!selfConnection && source == destination)
                continue;
            Signals* signals = FindSignals(source);
            if (mContext.mSlotIndex != 0 && IsHostReplacedComponent(source))
                return true;
            if (signals == nullptr)
                BREVONI_THROW("[multi_connect] Connector src (" + source + ") not found on component or listener");
            Slots* slots = FindSlots(destination);
            if (slots == nullptr)
                BREVONI_THROW("[multi_connect] Component dest (" + destination
                              + ") not found on component or listener");
            if (!SignalConnector(signals, slots).Connect(signal, slot))
                BREVONI_THROW("[multi_connect] " + CannotConnectText(signal, source, slot, destination));
        }
    return true;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
