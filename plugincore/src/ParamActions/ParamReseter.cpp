#include "ParamActions/ParamReseter.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamActionUtils.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/ParamReseter";
constexpr const char* kCreateLocation = "Brevoni::WrapperLib::ParamReseter::Create";
constexpr const char* kNameOrRunMessage =
    "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" attributes.";

bool Has(const XMLNode& inElement, const char* inName)
{
    return inElement.first_attribute(inName) != nullptr;
}

// Leading blanks and a sign are accepted and reading stops at the first other
// character; no digits give 0.
int64_t ReadLenientCount(const XMLNode& inParam)
{
    const XMLAttribute* attribute = inParam.first_attribute("nb");
    const long long count = std::strtoll(attribute->value(), nullptr, 10);
    return std::clamp<long long>(count, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A run must stay within the list of its first parameter: identifiers past it would
// belong to no parameter, or to another slot's.
void CheckRun(const ParamNameResolver& inResolver, const std::string& inFirstName, uint32_t inFirstId,
              int64_t inCount)
{
    if (!inResolver.IsParamOfSlot(inFirstId))
        throw CException("[ParamReseter] Unknown first param of a run: " + inFirstName, kLocation, __LINE__);
    const uint64_t lastId = static_cast<uint64_t>(inFirstId) + static_cast<uint64_t>(inCount) - 1;
    if (lastId > ParamIds::kInvalidId || !inResolver.IsParamOfSlot(static_cast<uint32_t>(lastId)))
        throw CException("[ParamReseter] The run of " + std::to_string(inCount) + " params from " + inFirstName +
                             " goes past the params of its slot.",
                         kLocation, __LINE__);
}
} // namespace

ParamReseter::ParamReseter(uint32_t inSourceId, std::vector<std::string> inItemNames, std::vector<ItemGroup> inGroups,
                           ValueList inAllValues, IParamManager* inController)
    : mSourceId(inSourceId)
    , mItemNames(std::move(inItemNames))
    , mGroups(std::move(inGroups))
    , mAllValues(std::move(inAllValues))
    , mController(inController)
    , mVstPresetLoadingId(ParamIds::kInvalidId)
    , mPresetLoadingId(ParamIds::kInvalidId)
{
}

std::unique_ptr<ParamReseter> ParamReseter::Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                   IParamManager* inController, DescriptionConstants& ioContext)
{
    const uint32_t sourceId = inResolver(ExpandRequiredText(inElement, "src", &ioContext, kLocation, __LINE__));
    const ParamDescriptor source = inResolver.GetDescriptor(sourceId);
    if (!source.mIsDiscrete)
        throw CException("[ParamReseter] SrcParam must be discrete: " + source.mName, kCreateLocation, __LINE__);

    std::vector<ItemGroup> groups;
    ValueList allValues;
    ForEachChildNodeExpanded(
        inElement, ioContext,
        [&](XMLNode* inChild) {
            const std::string name = GetElementName(*inChild);
            if (name == "child")
            {
                std::string itemName = GetRequiredText(*inChild, "name", kLocation, __LINE__);
                if (std::find(source.mItemNames.begin(), source.mItemNames.end(), itemName) == source.mItemNames.end())
                    throw CException("[ParamReseter] Child name:  " + itemName + " not in params names.",
                                     kCreateLocation, __LINE__);
                groups.push_back({std::move(itemName), ReadParams(*inChild, inResolver, ioContext)});
            }
            else if (name == "all")
            {
                const ValueList values = ReadParams(*inChild, inResolver, ioContext);
                allValues.insert(allValues.end(), values.begin(), values.end());
            }
            else
            {
                throw CException("[ParamReseter] Unknown node " + name, kCreateLocation, __LINE__);
            }
        },
        kWalkNumericAliases);

    if (groups.size() != source.mItemNames.size())
        throw CException("[ParamReseter] Number of child:  " + std::to_string(groups.size()) +
                             " != Numbers of param values: " + std::to_string(source.mItemNames.size()),
                         kCreateLocation, __LINE__);

    std::unique_ptr<ParamReseter> reseter(
        new ParamReseter(sourceId, source.mItemNames, std::move(groups), std::move(allValues), inController));
    if (inController != nullptr)
    {
        reseter->mRegistrations.Register(*inController, sourceId);
        reseter->mPresetLoadingId = GetPresetLoadingParamId(*inController);
        if (reseter->mPresetLoadingId != ParamIds::kInvalidId)
            reseter->mRegistrations.Register(*inController, reseter->mPresetLoadingId);
        reseter->mVstPresetLoadingId = GetVstPresetLoadingParamId(*inController);
        if (reseter->mVstPresetLoadingId != ParamIds::kInvalidId)
            reseter->mRegistrations.Register(*inController, reseter->mVstPresetLoadingId);
    }
    return reseter;
}

ParamReseter::ValueList ParamReseter::ReadParams(XMLNode& inParent, const ParamNameResolver& inResolver,
                                                 DescriptionConstants& ioContext)
{
    ValueList values;
    ForEachChildNode(
        inParent, ioContext, "param",
        [&](XMLNode* inParam) { ReadParam(*inParam, inResolver, ioContext, values); }, kWalkNumericAliases);
    return values;
}

void ParamReseter::ReadParam(const XMLNode& inParam, const ParamNameResolver& inResolver,
                             const DescriptionConstants& inContext, ValueList& ioValues)
{
    const bool hasRun = Has(inParam, "first") || Has(inParam, "nb");
    if (Has(inParam, "name"))
    {
        if (hasRun)
            throw CException(kNameOrRunMessage, kLocation, __LINE__);
        const uint32_t id = inResolver(ExpandRequiredText(inParam, "name", &inContext, kLocation, __LINE__));
        ioValues.emplace_back(id, ReadValue(inParam, inResolver.GetDescriptor(id), inContext));
        return;
    }
    if (!Has(inParam, "first") || !Has(inParam, "nb"))
        throw CException(kNameOrRunMessage, kLocation, __LINE__);
    const std::string firstName = ExpandRequiredText(inParam, "first", &inContext, kLocation, __LINE__);
    const uint32_t firstId = inResolver(firstName);
    const int64_t count = ReadLenientCount(inParam);
    if (count <= 0)
        return;
    CheckRun(inResolver, firstName, firstId, count);
    for (uint32_t offset = 0; offset < count; ++offset)
        ioValues.emplace_back(firstId + offset, ReadValue(inParam, inResolver.GetDescriptor(firstId + offset), inContext));
}

float ParamReseter::ReadValue(const XMLNode& inParam, const ParamDescriptor& inDescriptor,
                              const DescriptionConstants& inContext)
{
    const bool hasNormalized = Has(inParam, "defaultvalnorm");
    const bool hasMapped = Has(inParam, "defaultvalmapped");
    const bool hasItem = Has(inParam, "default_item");
    if ((hasNormalized && (hasMapped || hasItem)) || (hasMapped && hasItem))
        throw CException("[ParamReseter] param " + inDescriptor.mName +
                             ": \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive.",
                         kLocation, __LINE__);
    if (hasNormalized)
        return static_cast<float>(*GetOptionalDoubleAttribute("defaultvalnorm", &inParam, nullptr, inContext));
    if (hasMapped)
        return inDescriptor.mMapping.PlainToNormalized(
            static_cast<float>(*GetOptionalDoubleAttribute("defaultvalmapped", &inParam, nullptr, inContext)));
    if (!hasItem)
        return inDescriptor.mResetValueNorm;

    const int32_t item = TruncateToInt32(*GetOptionalDoubleAttribute("default_item", &inParam, nullptr, inContext));
    const auto count = static_cast<int64_t>(inDescriptor.mItemNames.size());
    if (item < 0 || item >= count)
        throw CException("[ParamReseter] " + inDescriptor.mName + ": default_item " + std::to_string(item) +
                             " invalid. Parameter has " + std::to_string(count) + " discrete values.",
                         kLocation, __LINE__);
    return count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f;
}

void ParamReseter::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t)
{
    if (inParamId == mSourceId && !inValue->IsFloatEqual(mLastValue))
    {
        mLastValue = inValue->GetFloat();
        if (!IsLoading())
            WriteValues(mLastValue);
    }
    else if (inParamId == mVstPresetLoadingId)
    {
        mVstPresetLoading = inValue->GetFloat() > 0.5f;
    }
    else if (inParamId == mPresetLoadingId)
    {
        mPresetLoading = inValue->GetFloat() > 0.5f;
    }
}

void ParamReseter::WriteValues(float inSelectorValue)
{
    if (mController == nullptr)
        return;
    const auto count = static_cast<int64_t>(mItemNames.size());
    const float position = static_cast<float>(count - 1) * inSelectorValue;
    // Also false for NaN.
    if (!(position >= 0.0f && position < static_cast<float>(count)))
    {
        BREVONI_LOG("internal", CLog::kError,
                    "[ParamReseter] selector value " << inSelectorValue << " selects no item of "
                                                     << mItemNames.size() << "; nothing written");
        return;
    }
    const std::string& itemName = mItemNames[static_cast<size_t>(position)];
    const auto group = std::find_if(mGroups.begin(), mGroups.end(),
                                    [&itemName](const ItemGroup& inGroup) { return inGroup.mItemName == itemName; });
    if (group != mGroups.end())
        WriteList(group->mValues);
    WriteList(mAllValues);
}

void ParamReseter::WriteList(const ValueList& inValues)
{
    IParametersModifier& modifier = mController->GetParametersModifier();
    for (const auto& [id, value] : inValues)
        modifier.SetFloatValue(static_cast<int32_t>(id), value);
}
} // namespace Brevoni::WrapperLib
