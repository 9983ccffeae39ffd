// The parameter side of the engine handler: look-ups by name, and the scaling of
// values between the plug-in's parameters and the engine's own.

#include "BrevoniProcessor/PlugInHandler.h"

#include "basictools/CLog.h"

#include <string>

namespace Brevoni::WrapperLib
{
namespace
{
// The position a normalised value selects among inCount entries: the value times
// the count, truncated, kept inside the list. Values outside 0 ... 1 (NaN included)
// select the nearest end.
size_t SelectedPosition(size_t inCount, float inValue)
{
    const double scaled = static_cast<double>(inCount) * static_cast<double>(inValue);
    if (inCount == 0 || !(scaled > 0.0))
        return 0;
    if (scaled >= static_cast<double>(inCount))
        return inCount - 1;
    return static_cast<size_t>(scaled);
}

float PositionToNormalised(size_t inPosition, size_t inCount)
{
    if (inCount <= 1)
        return 0.0f;
    return static_cast<float>(inPosition) / static_cast<float>(inCount - 1);
}

// The engine's number of values, or the plug-in's item count when the engine gives
// none.
size_t EngineValueCount(const ParamDescriptor& inDesc, const ProcessorParamInfo& inInfo)
{
    return inInfo.mValuesNb != 0 ? static_cast<size_t>(static_cast<std::uint32_t>(inInfo.mValuesNb))
                                 : inDesc.mItemNames.size();
}
} // namespace

std::int32_t GetDiscreteProcessorValue(const ParamDescriptor& inDesc, float inValue)
{
    const std::vector<std::int32_t>& values = inDesc.mItemProcessorValues;
    if (values.empty())
        return -1;
    return values[SelectedPosition(values.size(), inValue)];
}

bool PlugInHandler::FindParamId(const std::string& inName, std::int32_t* outId) const
{
    const auto found = mParamIdsByName.find(inName);
    if (found == mParamIdsByName.end())
        return false;
    if (outId != nullptr)
        *outId = found->second;
    return true;
}

bool PlugInHandler::CreateParameterPacket(const ParamDescriptor& inDesc, float inValue, ParameterPacket* outPacket)
{
    outPacket->mId = inDesc.mEngineParamIndex;
    outPacket->mSampleOffset = 0;
    if (!mInitialized)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          " The Pluginhandler is not initialized "
                              << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        return false;
    }
    const auto info = mParamInfos.find(inDesc.mEngineParamIndex);
    if (info == mParamInfos.end())
    {
        BREVONI_LOG("internal", CLog::kError,
                    "processor param id " << inDesc.mEngineParamIndex << " (" << inDesc.mName
                                          << ") not found on audio engine");
        return false;
    }
    if (info->second.mName[0] == '\0')
    {
        BREVONI_LOG("process", CLog::kError, "error paramid unknown");
        return false;
    }
    float scaled = -1.0f;
    if (!ScaleParamValueToIProcessor(inDesc, inValue, info->second, &scaled))
    {
        BREVONI_LOG("parameters", CLog::kError, "couldnot map");
        scaled = -1.0f;
    }
    outPacket->mValue = scaled;
    return true;
}

bool PlugInHandler::ScaleParamValueToIProcessor(const ParamDescriptor& inDesc, float inValue,
                                                const ProcessorParamInfo& inInfo, float* outValue) const
{
    if (!inDesc.mIsDiscrete)
    {
        *outValue = inValue;
        return true;
    }
    const size_t itemCount = inDesc.mItemNames.size();
    const size_t position = SelectedPosition(itemCount, inValue);
    const std::vector<std::int32_t>& engineValues = inDesc.mItemProcessorValues;
    if (position >= engineValues.size())
    {
        BREVONI_LOG_PLAIN("parameters", CLog::kError,
                          "wrong value to map" << BREVONI_NAMED_VALUE(position)
                                               << BREVONI_NAMED_VALUE(engineValues.size()));
        return false;
    }
    const std::int32_t engineValue = engineValues[position];
    const size_t engineCount = EngineValueCount(inDesc, inInfo);
    // Compared unsigned: a negative engine value is as wrong as one past the end.
    if (static_cast<std::uint32_t>(engineValue) >= engineCount)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "wrong value to map" << BREVONI_NAMED_VALUE(inDesc.mName)
                                         << BREVONI_NAMED_VALUE(engineValues.size())
                                         << BREVONI_NAMED_VALUE(engineValue)
                                         << BREVONI_NAMED_VALUE(inInfo.mValuesNb));
        return false;
    }
    *outValue = PositionToNormalised(static_cast<size_t>(engineValue), engineCount);
    return true;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ParamDescriptor& inDesc, float inEngineValue) const
{
    if (!inDesc.mIsDiscrete)
        return inEngineValue;
    const auto info = mParamInfos.find(inDesc.mEngineParamIndex);
    if (info == mParamInfos.end())
    {
        BREVONI_LOG("internal", CLog::kError,
                    "processor param id " << inDesc.mEngineParamIndex << " (" << inDesc.mName
                                          << ") not found on audio engine");
        return 0.0f;
    }
    const size_t engineCount = EngineValueCount(inDesc, info->second);
    const auto engineValue = static_cast<std::int32_t>(SelectedPosition(engineCount, inEngineValue));
    const std::vector<std::int32_t>& engineValues = inDesc.mItemProcessorValues;
    for (size_t position = 0; position < engineValues.size(); ++position)
    {
        if (engineValues[position] == engineValue)
            return PositionToNormalised(position, inDesc.mItemNames.size());
    }
    BREVONI_LOG("parameters", CLog::kError,
                "wrong value to map" << BREVONI_NAMED_VALUE(inDesc.mName) << BREVONI_NAMED_VALUE(engineValues.size())
                                     << BREVONI_NAMED_VALUE(engineValue)
                                     << BREVONI_NAMED_VALUE(info->second.mValuesNb)
                                     << BREVONI_NAMED_VALUE(engineCount));
    return 0.0f;
}
} // namespace Brevoni::WrapperLib
