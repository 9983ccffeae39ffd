#include "ParamActions/ParamInfoModifier.h"

#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamActionUtils.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cstdlib>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/ParamInfoModifier";
constexpr const char* kCreateLocation = "Brevoni::WrapperLib::ParamInfoModifier::Create";
constexpr float kDefaultValue = 0.5f;

std::string GetOptionalText(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
} // namespace

ParamInfoModifier::ParamInfoModifier(uint32_t inSourceId, uint32_t inDestinationId, std::vector<ItemRecord> inRecords,
                                     IParamManager* inController)
    : mSourceId(inSourceId)
    , mDestinationId(inDestinationId)
    , mRecords(std::move(inRecords))
    , mController(inController)
{
}

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                             IParamManager* inController,
                                                             const DescriptionConstants& inContext)
{
    const uint32_t sourceId = inResolver(ExpandRequiredText(inElement, "src", &inContext, kLocation, __LINE__));
    const uint32_t destinationId = inResolver(ExpandRequiredText(inElement, "dest", &inContext, kLocation, __LINE__));
    std::vector<ItemRecord> records;
    for (const XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = GetElementName(*child);
        if (name != "child")
            throw CException("[DISCRETE PARAM CONVERTER] Unknown node " + name, kCreateLocation, __LINE__);
        records.push_back(ReadRecord(*child, inContext));
    }

    std::unique_ptr<ParamInfoModifier> modifier(
        new ParamInfoModifier(sourceId, destinationId, std::move(records), inController));
    if (inController != nullptr)
        modifier->mRegistrations.Register(*inController, sourceId);
    return modifier;
}

ParamInfoModifier::ItemRecord ParamInfoModifier::ReadRecord(const XMLNode& inChild,
                                                            const DescriptionConstants& inContext)
{
    ItemRecord record;
    record.mTitle = ExpandRequiredText(inChild, "name", &inContext, kLocation, __LINE__);
    const XMLAttribute* value = inChild.first_attribute("defaultvalmapped");
    // A plain number of the destination's range, stored without conversion.
    record.mValue = value != nullptr ? static_cast<float>(std::strtod(value->value(), nullptr)) : kDefaultValue;
    record.mResetOnChange = inChild.first_attribute("reset_on_change") != nullptr;
    record.mUnit = GetOptionalText(inChild, "unit");
    return record;
}

void ParamInfoModifier::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t)
{
    if (inParamId != mSourceId || mController == nullptr)
        return;
    const auto nbItems = static_cast<int64_t>(mController->GetParamInterface(mSourceId).GetNbItems());
    const float position = static_cast<float>(nbItems - 1) * inValue->GetFloat();
    // Also false for NaN: a value outside 0 ... 1, or fewer records than items.
    if (!(position >= 0.0f && position < static_cast<float>(mRecords.size())))
    {
        BREVONI_LOG("internal", CLog::kError,
                    "[ParamInfoModifier] selector value " << inValue->GetFloat() << " selects none of the "
                                                          << mRecords.size() << " records; nothing changed");
        return;
    }
    Apply(mRecords[static_cast<size_t>(position)]);
}

void ParamInfoModifier::Apply(const ItemRecord& inRecord)
{
    mController->SetParamTitle(mDestinationId, inRecord.mTitle);
    mController->SetParamNormalizedValue(mDestinationId, inRecord.mValue);
    mController->SetParamUnit(mDestinationId, inRecord.mUnit);
    if (inRecord.mResetOnChange)
        mController->GetParametersModifier().SetFloatValue(static_cast<int32_t>(mDestinationId), inRecord.mValue);
}
} // namespace Brevoni::WrapperLib
