#include "Params/MappingDataReader.h"

#include "Params/DescriptionAttributes.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib::MappingDataReader
{
namespace
{
namespace Attr = DescriptionAttributes;

constexpr const char* kIndexPlaceholder = "IDX";

std::string WithIndex(std::string inText, int inLoopIndex)
{
    if (inLoopIndex != -1)
        ReplaceAll(inText, kIndexPlaceholder, std::to_string(inLoopIndex));
    return inText;
}

void ReadFloatIfPresent(const XMLNode* inElement, const char* inName, float& outValue)
{
    if (const auto text = Attr::GetOptionalText(inElement, inName))
        outValue = Attr::ReadStrictFloat(*text);
}

template <typename Visit>
void ForEachChild(const XMLNode* inElement, const char* inName, Visit inVisit)
{
    for (const XMLNode* child = inElement->first_node(inName); child != nullptr; child = child->next_sibling(inName))
        inVisit(child);
}

// A "for" element lacking a bound cannot be used: it is logged and skipped. "to" is
// read again before every round, as the file format defines.
void ForEachLoopIndex(const XMLNode* inFor, const std::function<void(int)>& inVisit)
{
    if (!Attr::Has(inFor, "from") || !Attr::Has(inFor, "to"))
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError, "[XML] Mapping : For Node bad formed (from and to are mandatory)");
        return;
    }
    for (int index = Attr::ReadStrictInt(Attr::GetRequiredText(inFor, "from"));
         index <= Attr::ReadStrictInt(Attr::GetRequiredText(inFor, "to")); ++index)
        inVisit(index);
}

bool ReadTestedValue(const XMLNode* inElement, MappingCondition& ioCondition)
{
    const std::pair<const char*, float MappingCondition::*> tested[] = {
        {"discrete_value", &MappingCondition::mDiscreteValue},
        {"not_discrete_value", &MappingCondition::mNotDiscreteValue},
        {"value", &MappingCondition::mValue},
        {"greater_than", &MappingCondition::mGreaterThan},
    };
    for (const auto& [name, field] : tested)
    {
        if (const auto text = Attr::GetOptionalText(inElement, name))
        {
            ioCondition.*field = Attr::ReadStrictFloat(*text);
            return true;
        }
    }
    ioCondition.mSampleActive = Attr::Has(inElement, "sample_active");
    return ioCondition.mSampleActive;
}

void ReadSecondaryTests(const XMLNode* inElement, MappingCondition& ioCondition, int inLoopIndex)
{
    const auto andIf = Attr::GetOptionalText(inElement, "and_if");
    if (!andIf)
        return;
    ioCondition.mAndIf = WithIndex(*andIf, inLoopIndex);
    ReadFloatIfPresent(inElement, "and_discrete_value", ioCondition.mAndDiscreteValue);
    ReadFloatIfPresent(inElement, "and_value", ioCondition.mAndValue);
    ReadFloatIfPresent(inElement, "and_not_value", ioCondition.mAndNotValue);
    ReadFloatIfPresent(inElement, "and_greater_than", ioCondition.mAndGreaterThan);
    ReadFloatIfPresent(inElement, "and_less_than", ioCondition.mAndLessThan);
    if (const auto and2If = Attr::GetOptionalText(inElement, "and2_if"))
    {
        ioCondition.mAnd2If = WithIndex(*and2If, inLoopIndex);
        ReadFloatIfPresent(inElement, "and2_discrete_value", ioCondition.mAnd2DiscreteValue);
    }
}

MappingDest ReadDest(const XMLNode* inDest)
{
    MappingDest dest;
    dest.mName = Attr::GetRequiredText(inDest, "name");
    if (const XMLAttribute* selectable = Attr::Find(inDest, "selectable"))
        dest.mSelectable = GetBoolAttribute(selectable, "selectable");
    dest.mDisplayName = Attr::GetOptionalText(inDest, "display_name").value_or("");

    const auto addCondition = [&dest](const XMLNode* inElement, int inLoopIndex) {
        MappingCondition condition;
        if (ReadMappingCondition(inElement, condition, inLoopIndex))
            dest.mConditions.push_back(std::move(condition));
    };
    addCondition(inDest, -1);
    ForEachChild(inDest, "condition", [&](const XMLNode* inCondition) { addCondition(inCondition, -1); });
    ForEachChild(inDest, "for", [&](const XMLNode* inFor) {
        ForEachLoopIndex(inFor, [&](int inIndex) {
            ForEachChild(inFor, "condition", [&](const XMLNode* inCondition) { addCondition(inCondition, inIndex); });
        });
    });
    ForEachChild(inDest, "layout", [&dest](const XMLNode* inLayout) {
        std::string name = Attr::GetRequiredText(inLayout, "name");
        dest.mLayouts.emplace_back(std::move(name), Attr::GetRequiredText(inLayout, "param"));
    });
    return dest;
}

void ReadLinks(const XMLNode* inElement, std::vector<MappingLink>& outLinks)
{
    outLinks.clear();
    ForEachChild(inElement, "link", [&outLinks](const XMLNode* inLink) {
        const auto name = Attr::GetOptionalText(inLink, "name");
        const auto linked = Attr::GetOptionalText(inLink, "linked_param");
        const auto value = Attr::GetOptionalText(inLink, "linked_value");
        if (!name || !linked || !value)
            return;
        MappingLink link{*name, *linked, Attr::ReadStrictFloat(*value)};
        ReadFloatIfPresent(inLink, "linked_if_value", link.mLinkedIfValue);
        const auto linked2 = Attr::GetOptionalText(inLink, "linked_param2");
        const auto value2 = Attr::GetOptionalText(inLink, "linked_value2");
        if (linked2 && value2)
        {
            link.mLinkedParam2 = *linked2;
            link.mLinkedValue2 = Attr::ReadStrictFloat(*value2);
            ReadFloatIfPresent(inLink, "linked_if_value2", link.mLinkedIfValue2);
        }
        outLinks.push_back(std::move(link));
    });
}

void ReadNames(const XMLNode* inElement, std::vector<std::pair<std::string, std::string>>& outNames)
{
    outNames.clear();
    ForEachChild(inElement, "names", [&outNames](const XMLNode* inNames) {
        const auto name = Attr::GetOptionalText(inNames, "name");
        const auto display = Attr::GetOptionalText(inNames, "display_param_name");
        if (name && display)
            outNames.emplace_back(*name, *display);
    });
}

std::optional<MappingDisplay> ReadDisplay(const XMLNode* inDisplay, int inLoopIndex)
{
    const auto param = Attr::GetOptionalText(inDisplay, "param");
    const auto name = Attr::GetOptionalText(inDisplay, "display_name");
    const auto condParam = Attr::GetOptionalText(inDisplay, "cond_param");
    const auto condValue = Attr::GetOptionalText(inDisplay, "cond_discrete_value");
    if (!param || !name || !condParam || !condValue)
        return std::nullopt;
    return MappingDisplay{WithIndex(*param, inLoopIndex), *name, WithIndex(*condParam, inLoopIndex),
                          Attr::ReadStrictInt(*condValue)};
}

void AppendDerivedDisplays(const MappingPage& inPage, std::vector<MappingDisplay>& ioDisplays)
{
    const auto append = [&ioDisplays](const std::string& inParam, const std::string& inName) {
        if (!inParam.empty() && !inName.empty())
            ioDisplays.push_back(MappingDisplay{inParam, inName, {}, -1});
    };
    for (const MappingDest& dest : inPage)
    {
        for (const MappingCondition& condition : dest.mConditions)
        {
            append(condition.mParam, condition.mDisplayName);
            append(condition.mElseParam, condition.mElseDisplayName);
        }
        append(dest.mName, dest.mDisplayName);
    }
}

void ReadDisplays(const XMLNode* inElement, const MappingPage& inPage, std::vector<MappingDisplay>& outDisplays)
{
    outDisplays.clear();
    const auto readAll = [&outDisplays](const XMLNode* inParent, int inLoopIndex) {
        ForEachChild(inParent, "display", [&](const XMLNode* inDisplay) {
            if (auto display = ReadDisplay(inDisplay, inLoopIndex))
                outDisplays.push_back(std::move(*display));
        });
    };
    readAll(inElement, -1);
    ForEachChild(inElement, "for", [&](const XMLNode* inFor) {
        ForEachLoopIndex(inFor, [&](int inIndex) { readAll(inFor, inIndex); });
    });
    AppendDerivedDisplays(inPage, outDisplays);
}

void ReadBipolarParams(const XMLNode* inElement, std::vector<std::string>& outNames)
{
    outNames.clear();
    const auto readAll = [&outNames](const XMLNode* inParent, int inLoopIndex) {
        ForEachChild(inParent, "bipolar", [&](const XMLNode* inBipolar) {
            if (const auto name = Attr::GetOptionalText(inBipolar, "name"))
                outNames.push_back(WithIndex(*name, inLoopIndex));
        });
    };
    readAll(inElement, -1);
    ForEachChild(inElement, "for", [&](const XMLNode* inFor) {
        ForEachLoopIndex(inFor, [&](int inIndex) { readAll(inFor, inIndex); });
    });
}
} // namespace

bool ReadInstrumentsMappingData(const XMLNode* inParam, std::vector<MappingPage>& ioPages,
                                InstrumentDataArray& ioInstrumentData)
{
    ioPages.resize(kNbMappingIndexes);
    for (const XMLNode* child = inParam->first_node("instrument"); child != nullptr;
         child = child->next_sibling("instrument"))
    {
        const std::string name = Attr::GetRequiredText(child, "name");
        unsigned index = JuceBrevoniLib::GetInstrumentIndexFromName(name);
        if (index == 0 || index >= kNbMappingIndexes)
            index = JuceBrevoniLib::GetInstrumentIndexFromFullName(name);
        if (index == 0 || index >= kNbMappingIndexes)
        {
            BREVONI_LOG_PLAIN("parameters", CLog::kError, "[XML] Mapping : bad instrument name found : " << name);
            return false;
        }
        if (!ReadInstrumentMappingData(child, ioPages, ioInstrumentData, index))
        {
            BREVONI_LOG_PLAIN("parameters", CLog::kError,
                              "[XML] Mapping : instrument " << JuceBrevoniLib::GetInstrumentFullName(index)
                                                            << " not found.");
            return false;
        }
    }
    return true;
}

bool ReadInstrumentMappingData(const XMLNode* inElement, std::vector<MappingPage>& ioPages,
                               InstrumentDataArray& ioInstrumentData, size_t inIndex)
{
    MappingPage& page = ioPages.at(inIndex);
    page.clear();
    ForEachChild(inElement, "dest", [&page](const XMLNode* inDest) { page.push_back(ReadDest(inDest)); });

    ParamMappingInstrumentData& data = ioInstrumentData.at(inIndex);
    ReadLinks(inElement, data.mLinks);
    ReadNames(inElement, data.mNames);
    ReadDisplays(inElement, page, data.mDisplays);
    ReadBipolarParams(inElement, data.mBipolarParams);
    return !page.empty();
}

bool ReadMappingCondition(const XMLNode* inElement, MappingCondition& outCondition, int inLoopIndex)
{
    const auto tested = Attr::GetOptionalText(inElement, "if");
    const auto param = Attr::GetOptionalText(inElement, "param");
    if (!tested || !param)
        return false;
    outCondition.mIf = WithIndex(*tested, inLoopIndex);
    outCondition.mParam = WithIndex(*param, inLoopIndex);
    if (!ReadTestedValue(inElement, outCondition))
        return false;
    outCondition.mDisplayName = Attr::GetOptionalText(inElement, "display_name").value_or("");
    ReadSecondaryTests(inElement, outCondition, inLoopIndex);
    outCondition.mElseParam = WithIndex(Attr::GetOptionalText(inElement, "else_param").value_or(""), inLoopIndex);
    if (const auto elseName = Attr::GetOptionalText(inElement, "else_display_name"))
        outCondition.mElseDisplayName = *elseName;
    else if (!outCondition.mDisplayName.empty() && !outCondition.mElseParam.empty())
        outCondition.mElseDisplayName = outCondition.mDisplayName;
    return true;
}
} // namespace Brevoni::WrapperLib::MappingDataReader
