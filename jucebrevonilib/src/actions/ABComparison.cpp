#include "actions/ABComparison.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/signals/ScopedFlag.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::uint32_t kFirstInternalId = 0x80000000u;

// The id of a parameter of the instrument; kNoParamId when it has none of that name.
std::uint32_t ResolvedId(const std::string& inTitle, UIBuildContext& ioContext, const std::string& inName)
{
    if (!ioContext.mParameterResolver)
        return DeclarativeUI::kNoParamId;
    try
    {
        bool internal = false;
        // Internal ids have bit 31 set: only -1 means none.
        return std::uint32_t(ioContext.mParameterResolver(inTitle, inName, internal));
    }
    catch (const CException&)
    {
        // Strict builders refuse unknown names; the caller says what is missing.
        return DeclarativeUI::kNoParamId;
    }
}

// The id of a closing parameter when the element lists it; kNoParamId otherwise.
std::uint32_t ListedId(const DeclarativeUI::ParametersAttributes& inParameters, const std::string& inTitle,
                       UIBuildContext& ioContext, const std::string& inName)
{
    const std::uint32_t id = ResolvedId(inTitle, ioContext, inName);
    const auto& ids = inParameters.mIds;
    const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end() || inParameters.mId == id;
    return id != DeclarativeUI::kNoParamId && listed ? id : DeclarativeUI::kNoParamId;
}
} // namespace

void ABComparison::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("abcomparison",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ABComparison> ABComparison::Create(XMLNode& inElement, const std::string& inTitle,
                                                   DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    const std::uint32_t lastVst = ListedId(parameters, inTitle, context, "LastVSTParam");
    const std::uint32_t lastInternal = ListedId(parameters, inTitle, context, "LastInternalParam");
    if (lastVst == DeclarativeUI::kNoParamId || lastInternal == DeclarativeUI::kNoParamId)
        BREVONI_THROW("[AB Comparison] last VST, last Internal, and preset loading params must be defined.");
    return std::make_unique<ABComparison>(inTitle, &ioBuilder, ComparedIds(ioBuilder, lastVst, lastInternal));
}

bool ABComparison::IsCompared(DeclarativeUI::UIBuilder& ioBuilder, std::uint32_t inId)
{
    try
    {
        const std::unique_ptr<DeclarativeUI::IParameterController> parameter(
            ioBuilder.CreateParameterController(inId, nullptr, nullptr));
        return parameter != nullptr && parameter->IsPersistent() && !parameter->IsBypass();
    }
    catch (const CException& inError)
    {
        // A gap in the numbering has no parameter to compare.
        BREVONI_LOG("gui", CLog::kNotice, "No parameter " << inId << " to compare: " << inError.what());
        return false;
    }
}

ABComparison::ParamIds ABComparison::ComparedIds(DeclarativeUI::UIBuilder& ioBuilder, std::uint32_t inLastVst,
                                                 std::uint32_t inLastInternal)
{
    ParamIds ids;
    for (std::uint32_t id = 0; id <= inLastVst && id < kFirstInternalId; ++id)
        if (IsCompared(ioBuilder, id))
            ids.push_back(id);
    for (std::uint32_t id = kFirstInternalId; id <= inLastInternal && id >= kFirstInternalId; ++id)
        if (IsCompared(ioBuilder, id))
            ids.push_back(id);
    return ids;
}

ABComparison::ABComparison(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds)
    : IViewControlled(inGenerator, inIds, nullptr)
    , ISmartComponentListener(inTitle)
{
    for (const std::uint32_t id : inIds)
    {
        DeclarativeUI::IParameterController& parameter = GetParameter(id);
        if (parameter.IsDataParam())
        {
            mCurrentData[id] = Bytes(std::size_t(std::max(parameter.GetDataValue().mSize, 0)), 0);
            mOtherData[id] = mCurrentData[id];
            continue;
        }
        mCurrentValues[id] = 0.0f;
        mOtherValues[id] = parameter.GetDefaultNormalizedValue();
    }
    RegisterSlot<void()>("SwitchStates", [this] { SwitchStates(); });
    RegisterSlot<void()>("DuplicateState", [this] { DuplicateState(); });
    RegisterSignal("StartSwitchingStates", &mStartSwitchingStates);
}

ABComparison::Bytes ABComparison::CurrentBytes(std::uint32_t inId)
{
    const DeclarativeUI::ParamDataRef data = GetParameter(inId).GetDataValue();
    return data.mData != nullptr && data.mSize > 0 ? Bytes(data.mData, data.mData + data.mSize) : Bytes();
}

void ABComparison::ParamChanged(std::uint32_t inId)
{
    if (mSwitching)
        return;
    if (const auto value = mCurrentValues.find(inId); value != mCurrentValues.end())
        value->second = GetNormalizedValue(inId);
    else if (const auto data = mCurrentData.find(inId); data != mCurrentData.end())
        data->second = CurrentBytes(inId);
}

void ABComparison::InitAfterAllGUILoaded()
{
    for (const auto& [id, value] : mCurrentValues)
        ParamChanged(id);
    for (const auto& [id, bytes] : mCurrentData)
        ParamChanged(id);
    DuplicateState();
}

void ABComparison::SwitchStates()
{
    mStartSwitchingStates(1);
    {
        // What listeners of the written parameters change meanwhile stays out of the
        // current state, as the exchange's own writes do.
        const ScopedFlag switching(mSwitching);
        for (const auto& [id, value] : mOtherValues)
            if (value != mCurrentValues[id])
                SetNormalizedValue(id, value, false);
        std::swap(mCurrentValues, mOtherValues);
        SwitchData();
    }
    mStartSwitchingStates(0);
}

void ABComparison::SwitchData()
{
    for (auto& [id, current] : mCurrentData)
    {
        Bytes& other = mOtherData[id];
        // A variable-size parameter keeps its present size; a shorter state is padded.
        const std::size_t size = CurrentBytes(id).size();
        other.resize(size, 0);
        SetDataValue(id, other.data(), other.size(), false);
        std::swap(current, other);
    }
}

void ABComparison::DuplicateState()
{
    mOtherValues = mCurrentValues;
    mOtherData = mCurrentData;
}
} // namespace Brevoni::JuceBrevoniLib
