#include "actions/modulation/ModulationManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/ButtonControlled.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
// Every value of an attribute the element may repeat, in document order.
std::vector<std::string> RepeatedValues(const XMLNode& inElement, const char* inName)
{
    std::vector<std::string> values;
    for (const XMLAttribute* attribute = inElement.first_attribute(inName); attribute != nullptr;
         attribute = attribute->next_attribute(inName))
        values.emplace_back(attribute->value(), attribute->value_size());
    return values;
}

std::string RequiredValue(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return {attribute->value(), attribute->value_size()};
}

// A ","-separated list of integer expressions.
std::vector<std::int32_t> GroupList(const std::string& inText, const UIBuildContext& inContext)
{
    std::vector<std::int32_t> groups;
    for (const std::string& piece : SplitString(ExpandConstants(inText, inContext.mStringConstants), ",", false))
        groups.push_back(EvaluateTruncated(piece, inContext));
    return groups;
}

// Reads the element's children into the attributes, in the numbering the
// description gives them.
class ChildReader
{
public:
    ChildReader(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder, ModulationManagerAttributes& ioOut)
        : mTitle(inTitle), mBuilder(ioBuilder), mContext(ioBuilder.GetContext()), mOut(ioOut)
    {
    }

    // The node's own children, then its style's; sources and destinations may come
    // from one of them only, or their order would be ambiguous.
    void ReadAll(XMLNode& inElement, XMLNode* inStyle)
    {
        ReadChildren(inElement);
        const bool srcInNode = mOut.mNbSources != 0;
        const bool destInNode = mOut.mNbDestinations != 0;
        if (inStyle == nullptr)
            return;
        ForEachChildNodeExpanded(
            *inStyle, mContext,
            [&](XMLNode* inChild)
            {
                const std::string name = inChild->name();
                if (name == "dest" && destInNode)
                    BREVONI_THROW(mTitle + ": can't have dest nodes in the predefined-style if there are dests in the "
                                           "modulationmanager node. (the order would be ambiguous)");
                if (name == "src" && srcInNode)
                    BREVONI_THROW(mTitle + ": can't have src nodes in the predefined-style if there are srcs in the "
                                           "modulationmanager node. (the order would be ambiguous)");
                ReadChild(*inChild);
            },
            0);
    }

private:
    void ReadChildren(XMLNode& inElement)
    {
        ForEachChildNodeExpanded(inElement, mContext, [&](XMLNode* inChild) { ReadChild(*inChild); }, 0);
    }

    void ReadChild(XMLNode& inChild)
    {
        const std::string name = inChild.name();
        if (name == "src")
            ReadSource(inChild);
        else if (name == "dest")
            ReadDestination(inChild);
        else if (name == "misc")
            ReadMisc(inChild);
    }

    SmartComponent* Find(const std::string& inName) const
    {
        return mBuilder.GetComponent(ExpandConstants(inName, mContext.mStringConstants));
    }

    ModulationBoundComponent Bound(const std::vector<std::string>& inNames, std::size_t inOccurrence,
                                   const std::string& inKind) const
    {
        if (inOccurrence >= inNames.size())
            return {};
        const std::string name = ExpandConstants(inNames[inOccurrence], mContext.mStringConstants);
        SmartComponent* component = mBuilder.GetComponent(name);
        if (component == nullptr)
            BREVONI_THROW(mTitle + ": " + inKind + " Component " + name + " not found.");
        auto* binding = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
        if (binding == nullptr)
            BREVONI_THROW(mTitle + ": " + inKind + " Component " + name + " doesn't control a parameter.");
        return {component, binding};
    }

    ButtonControlled* SelectButton(const std::vector<std::string>& inNames, std::size_t inOccurrence) const
    {
        if (inOccurrence >= inNames.size())
            return nullptr;
        const std::string name = ExpandConstants(inNames[inOccurrence], mContext.mStringConstants);
        SmartComponent* component = mBuilder.GetComponent(name);
        if (component == nullptr)
            BREVONI_THROW(mTitle + ": src: Component " + name + " not found.");
        auto* button = dynamic_cast<ButtonControlled*>(component);
        if (button == nullptr)
            BREVONI_THROW(mTitle + ": src: Component " + name + " not a buttoncontrolled.");
        return button;
    }

    void ReadSource(const XMLNode& inChild)
    {
        const std::uint64_t index = mOut.mNbSources++;
        const std::vector<std::string> titles = RepeatedValues(inChild, "title");
        const std::vector<std::string> amounts = RepeatedValues(inChild, "amount");
        const std::vector<std::string> scAmounts = RepeatedValues(inChild, "sc-amount");
        const std::vector<std::string> sidechains = RepeatedValues(inChild, "sidechain");
        ModulationSource shared;
        shared.mIndex = index;
        if (const XMLAttribute* group = inChild.first_attribute("group"))
            shared.mGroup = EvaluateTruncated(group->value(), mContext);
        if (const XMLAttribute* entry = inChild.first_attribute("sc-amount-param-index"))
            shared.mSidechainAmountParamIndex = EvaluateTruncated(entry->value(), mContext);
        const std::size_t count
            = std::max({titles.size(), amounts.size(), scAmounts.size(), sidechains.size()});
        for (std::size_t occurrence = 0; occurrence < count; ++occurrence)
        {
            ModulationSource record = shared;
            record.mSelectButton = SelectButton(titles, occurrence);
            record.mAmount = Bound(amounts, occurrence, "Amount");
            record.mSidechainAmount = Bound(scAmounts, occurrence, "sc-amount");
            record.mSidechain = Bound(sidechains, occurrence, "sidechain");
            mOut.mSources.push_back(record);
        }
    }

    ModulationDestination DestinationComponent(const std::string& inName, std::uint64_t inIndex) const
    {
        ModulationDestination record;
        record.mIndex = inIndex;
        record.mComponent = mBuilder.GetComponent(inName);
        if (record.mComponent == nullptr)
            BREVONI_THROW(mTitle + ": Component " + inName + " not found.");
        record.mBinding = dynamic_cast<DeclarativeUI::IViewControlled*>(record.mComponent);
        if (record.mBinding == nullptr)
            BREVONI_THROW(mTitle + ": Component " + inName + " doesn't control a parameter.");
        record.mDest = dynamic_cast<DeclarativeUI::ModulationManagerDest*>(record.mComponent);
        if (record.mDest == nullptr)
            BREVONI_THROW(mTitle + ": Component " + inName + " doesn't have a parameter for modulation amount.");
        record.mDest->SetDestIndex(static_cast<std::int32_t>(inIndex));
        return record;
    }

    void ReadDestination(const XMLNode& inChild)
    {
        const std::uint64_t index = mOut.mNbDestinations++;
        std::array<std::int32_t, ModulationDestination::kMaxGroups> groups{};
        if (const XMLAttribute* group = inChild.first_attribute("group"))
        {
            const std::vector<std::int32_t> listed = GroupList(group->value(), mContext);
            if (listed.size() > groups.size())
                BREVONI_THROW(mTitle + ": dests are currently limited to " + std::to_string(groups.size())
                              + " groups maximum.");
            std::copy(listed.begin(), listed.end(), groups.begin());
        }
        bool onlyOneSrc = false;
        if (const XMLAttribute* only = inChild.first_attribute("only-one-src"))
            onlyOneSrc = GetBoolAttributeWithConstants(only, mTitle, mContext.mNumericConstants);

        std::vector<ModulationDestination> records;
        for (const std::string& title : RepeatedValues(inChild, "title"))
            for (const std::string& name :
                 SplitString(ExpandConstants(title, mContext.mStringConstants), ";", false))
                records.push_back(DestinationComponent(name, index));
        const std::vector<std::string> selects = RepeatedValues(inChild, "select");
        for (std::size_t occurrence = 0; occurrence < selects.size(); ++occurrence)
        {
            const std::string name = ExpandConstants(selects[occurrence], mContext.mStringConstants);
            SmartComponent* select = mBuilder.GetComponent(name);
            if (select == nullptr)
                BREVONI_THROW(mTitle + ": Component " + name + " not found.");
            if (occurrence == records.size())
            {
                records.emplace_back();
                records.back().mIndex = index;
            }
            records[occurrence].mSelect = select;
        }
        for (ModulationDestination& record : records)
        {
            record.mOnlyOneSrc = onlyOneSrc;
            record.mGroups = groups;
            mOut.mDestinations.push_back(record);
        }
    }

    void ReadMisc(const XMLNode& inChild)
    {
        const std::string name = ExpandConstants(RequiredValue(inChild, "title"), mContext.mStringConstants);
        const std::int32_t group = EvaluateTruncated(RequiredValue(inChild, "group"), mContext);
        SmartComponent* component = mBuilder.GetComponent(name);
        if (component == nullptr)
            BREVONI_THROW(mTitle + ": misc Component " + name + " not found for ModulationManager " + mTitle + ".");
        mOut.mMiscComponents.push_back({component, group});
    }

    const std::string& mTitle;
    DeclarativeUI::UIBuilder& mBuilder;
    UIBuildContext& mContext;
    ModulationManagerAttributes& mOut;
};

juce::Colour ReadColour(const char* inName, const XMLNode& inElement, const XMLNode* inStyle,
                        const std::string& inTitle, const UIBuildContext& inContext, bool& ioSet)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    if (attribute == nullptr)
        return juce::Colour(kUnsetColour);
    const juce::Colour colour = GetColourFromAttribute(attribute, inContext);
    // Transparent white is how an unset colour reads, so it cannot be asked for.
    if (IsUnsetColour(colour))
        BREVONI_THROW("Cannot use transparentwhite colour for attribute " + std::string(inName) + " on component "
                      + inTitle + "as it is the default value");
    ioSet = true;
    return colour;
}

void ReadGroupForwarding(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                         ModulationManager& ioAction)
{
    ForEachChildNodeExpanded(
        inElement, ioContext,
        [&](XMLNode* inChild)
        {
            const std::string name = inChild->name();
            if (name == "slot")
            {
                const std::string title = RequiredValue(*inChild, "title");
                const std::vector<std::int32_t> groups
                    = GroupList(RequiredValue(*inChild, "transfer-to-group"), ioContext);
                const std::string slot = RequiredValue(*inChild, "slot");
                const std::string type = RequiredValue(*inChild, "type");
                if (type != "void" && type != "int" && type != "string")
                    BREVONI_THROW(inTitle + ": slot \"type\" must be \"string\", \"int\" or \"void\".");
                ioAction.AddGroupSlot(title, groups, slot, type);
            }
            else if (name == "signal")
            {
                const std::string title = RequiredValue(*inChild, "title");
                const std::vector<std::int32_t> groups = GroupList(RequiredValue(*inChild, "from-group"), ioContext);
                const std::string signal = RequiredValue(*inChild, "signal");
                if (RequiredValue(*inChild, "type") != "int")
                    BREVONI_THROW(inTitle + ": signal \"type\" only supports \"int\".");
                const std::string combine = RequiredValue(*inChild, "combine");
                if (combine != "Or" && combine != "And")
                    BREVONI_THROW(inTitle + ": signal \"combine\" method must be \"Or\" or \"And\".");
                ioAction.AddGroupSignal(title, groups, signal, combine);
            }
        },
        0);
}
} // namespace

void ModulationManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("modulationmanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ModulationManager> ModulationManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                             DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"), context.mPredefinedStyles,
                                            context.mStringConstants);
    DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    if (parameters.mIds.size() < 2)
        BREVONI_THROW(inTitle + ": ModulationManager requires at least 2 parameters: first mod amount and current mod "
                                "src");

    ModulationManagerAttributes attributes;
    attributes.mSrcColourAssigned
        = ReadColour("src-color-assigned", inElement, style, inTitle, context, attributes.mColoursSet);
    attributes.mSrcColourDefault
        = ReadColour("src-color-default", inElement, style, inTitle, context, attributes.mColoursSet);
    attributes.mHoverOnSrc = GetBoolAttributeOrDefault("hover-on-src", &inElement, style, false, context);
    attributes.mSignalAssignedToDst
        = GetBoolAttributeOrDefault("signal-assigned-to-dst", &inElement, style, false, context);
    attributes.mAllowRemovePopup = GetBoolAttributeOrDefault("allow-rm-popup", &inElement, style, false, context);
    ChildReader(inTitle, ioBuilder, attributes).ReadAll(inElement, style);

    auto action = std::make_unique<ModulationManager>(inTitle, &ioBuilder,
                                                      DeclarativeUI::ParamList(std::move(parameters)),
                                                      std::move(attributes));
    ReadGroupForwarding(inElement, inTitle, context, *action);
    return action;
}
} // namespace Brevoni::JuceBrevoniLib
