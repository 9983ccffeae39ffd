#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "actions/dispatch/DiscreteParamConverter.h"
#include "actions/dispatch/DiscreteSignalConverter.h"
#include "widgets/buttons/Button.h"
#include "widgets/tabs/TabbedGroup.h"
#include "widgets/tabs/TabbedGroupFactory.h"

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
    switch (HashElementName(inElementName))
    {
    case HashElementName("tabbed_group"):
        return CreateTabbedGroup(inElement, inTitle);
    case HashElementName("discrete_signal_converter"):
        return CreateDiscreteConverter(inElement, inTitle, false);
    case HashElementName("discrete_param_converter"):
        return CreateDiscreteConverter(inElement, inTitle, true);
    default:
        break;
    }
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

ISmartComponentListener* UIBuilder::CreateDiscreteConverter(XMLNode* inElement, const std::string& inTitle,
                                                            bool inParameterVariant)
{
    const std::uint32_t paramId
        = inParameterVariant ? GetParametersAttributes(*inElement, inTitle, mContext).mId : kNoParamId;
    DiscreteSignalConverter::Type type = DiscreteSignalConverter::kString;
    std::vector<DiscreteSignalConverter::Item> items;
    DiscreteSignalConverter::GetTypeAndChildrenInfo(*inElement, inTitle, mContext, type, items);
    std::unique_ptr<DiscreteSignalConverter> converter;
    if (inParameterVariant)
    {
        if (paramId == kNoParamId)
            BREVONI_THROW("No parameter attribute for node " + inTitle);
        const XMLAttribute* signal = inElement->first_attribute("signal_on_param_changed");
        const bool signalOnChange
            = signal == nullptr || GetBoolAttributeWithConstants(signal, inElement->name(), mContext.mNumericConstants);
        converter = std::make_unique<DiscreteParamConverter>(inTitle, this, paramId, type, std::move(items),
                                                             signalOnChange);
    }
    else
        converter = std::make_unique<DiscreteSignalConverter>(inTitle, type, std::move(items));

    const XMLAttribute* source = inElement->first_attribute("src");
    const XMLAttribute* signal = inElement->first_attribute("signal");
    if ((source == nullptr) != (signal == nullptr))
        BREVONI_THROW("[discrete converter] can't have attribute src without attribute signal.");
    if (source != nullptr)
    {
        const std::string sourceName = Expanded(source, mContext.mStringConstants);
        const std::string signalName = Expanded(signal, mContext.mStringConstants);
        Signals* signals = FindSignals(sourceName);
        if (signals == nullptr)
            BREVONI_THROW("Connector src (" + sourceName + ") not found on component or listener");
        if (!SignalConnector(signals, converter.get()).Connect(signalName, "Convert"))
            BREVONI_THROW("Cannot connect signal " + signalName + " from component  (" + sourceName
                          + ") to discrete converter (" + inTitle + ")");
    }
    const XMLAttribute* destination = inElement->first_attribute("dest");
    const XMLAttribute* slot = inElement->first_attribute("slot");
    if ((destination == nullptr) != (slot == nullptr))
        BREVONI_THROW("[discrete converter] can't have attribute dest without attribute slot.");
    if (destination != nullptr)
    {
        const std::string destinationName = Expanded(destination, mContext.mStringConstants);
        const std::string slotName = Expanded(slot, mContext.mStringConstants);
        Slots* slots = FindSlots(destinationName);
        if (slots == nullptr)
            BREVONI_THROW("Connector dest (" + destinationName + ") not found on component or listener");
        if (!SignalConnector(converter.get(), slots)
                 .Connect(DiscreteSignalConverter::GetSignalName(converter->GetType()), slotName))
            BREVONI_THROW("Cannot connect discrete converter (" + inTitle + ") to slot " + slotName
                          + " for component (" + destinationName + ")");
    }
    return converter.release();
}

ISmartComponentListener* UIBuilder::CreateTabbedGroup(XMLNode* inElement, const std::string& inTitle)
{
    return TabbedGroupFactory::Build(*inElement, "tabbed_group", inTitle, *this);
}

void UIBuilder::SetupTabbedGroup(ISmartComponentListener* ioAction, XMLNode* inElement, const std::string& inTitle)
{
    auto* group = dynamic_cast<TabbedGroup*>(ioAction);
    if (group == nullptr)
        return;
    XMLNode* defaultChild = inElement->first_node("default");
    ForEachChildNode(
        *inElement, mContext, "controller",
        [this, group, &inTitle](XMLNode* inController) {
            SmartComponent* control
                = GetWidgetFromAttribute(inController->first_attribute("control"), "control", inTitle, false);
            auto* button = dynamic_cast<Button*>(control);
            if (control != nullptr && button == nullptr)
                BREVONI_THROW("Controller (" + control->getName().toStdString() + ") on group " + inTitle
                              + " should be a toggle button");
            SmartComponent* page
                = GetWidgetFromAttribute(inController->first_attribute("component"), "component", inTitle, false);
            SmartComponent* pageOff = GetWidgetFromAttribute(inController->first_attribute("component_off"),
                                                             "component_off", inTitle, false);
            group->AddController(button, page, pageOff);
        },
        0);
    group->CheckAllOffIndex();
    if (defaultChild != nullptr)
    {
        if (const XMLAttribute* component = defaultChild->first_attribute("component"))
        {
            SmartComponent* page = GetWidgetFromAttribute(component, "component", inTitle, true);
            if (group->GetTabCount() == 1)
                group->SetSingleToggleState(page != group->GetOffComponent());
            else if (group->GetSetActiveOnShow())
                for (std::size_t index = 0; index < group->GetTabCount(); ++index)
                    if (group->GetPage(index) == page)
                        group->TabbedGroup::SetActive(std::int32_t(index), false);
        }
        else if (group->GetSetActiveOnShow())
        {
            const XMLAttribute* index = defaultChild->first_attribute("idx");
            group->SetActive(index != nullptr ? std::atoi(index->value()) : -1, false);
        }
    }
    if ((mFlags & 2u) != 0)
        group->CheckParameterBinding();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
