#include "processor/mappers/ParameterMapping.h"

#include <algorithm>

#include "processor/mappers/MapperManagerListener.h"
#include "processor/mappers/ParameterMapper.h"

namespace Brevoni::Processor
{
ParameterMapping::ParameterMapping(std::int32_t inCount, MapperManagerListener* inListener)
    : mListener(inListener),
      mMappers(static_cast<std::size_t>(inCount), nullptr),
      mStoredValues(static_cast<std::size_t>(inCount), 0.0f),
      mSentDuringLoad(static_cast<std::size_t>(inCount), 0),
      mCount(inCount)
{
}

void ParameterMapping::SetLoadingPreset(bool inLoading)
{
    if (inLoading && !IsLoadingPreset())
        std::fill(mSentDuringLoad.begin(), mSentDuringLoad.end(), std::uint8_t{0});
    mLoadingPreset.store(inLoading, std::memory_order_relaxed);
}

void ParameterMapping::NoteValueSent(std::int32_t inIndex)
{
    if (IsLoadingPreset() && IsValidIndex(inIndex))
        mSentDuringLoad[static_cast<std::size_t>(inIndex)] = 1;
}

bool ParameterMapping::WasSentDuringLoad(std::int32_t inIndex) const
{
    return IsLoadingPreset() && IsValidIndex(inIndex) && mSentDuringLoad[static_cast<std::size_t>(inIndex)] != 0;
}

ParameterMapping::~ParameterMapping()
{
    for (ParameterMapper*& place : mMappers)
    {
        ParameterMapper* mapper = place;
        place = nullptr;
        if (mapper != nullptr && mapper->ReleaseReference())
            delete mapper;
    }
}

void ParameterMapping::ReapplyValue(std::int32_t inIndex)
{
    if (ParameterMapper* mapper = GetMapper(inIndex))
        mapper->SetValue(inIndex, GetStoredValue(inIndex));
}

void ParameterMapping::NotifyValueChanged(std::int32_t inIndex, float inValue)
{
    if (inValue >= 0.0f)
        SetStoredValue(inIndex, inValue);
    if (mListener != nullptr)
        mListener->ParameterValueChanged(inIndex, inValue);
}

void ParameterMapping::SetMapper(std::int32_t inIndex, ParameterMapper* inMapper)
{
    if (!IsValidIndex(inIndex) || inMapper == nullptr)
        return;
    inMapper->AddReference();
    ParameterMapper*& place = mMappers[static_cast<std::size_t>(inIndex)];
    // A mapper replaced in its place loses that reference rather than leaking.
    if (place != nullptr && place->ReleaseReference())
        delete place;
    place = inMapper;
}

ParameterMapper* ParameterMapping::GetMapper(std::int32_t inIndex) const
{
    return IsValidIndex(inIndex) ? mMappers[static_cast<std::size_t>(inIndex)] : nullptr;
}

float ParameterMapping::GetStoredValue(std::int32_t inIndex) const
{
    return IsValidIndex(inIndex) ? mStoredValues[static_cast<std::size_t>(inIndex)] : 0.0f;
}

void ParameterMapping::SetStoredValue(std::int32_t inIndex, float inValue)
{
    if (IsValidIndex(inIndex))
        mStoredValues[static_cast<std::size_t>(inIndex)] = inValue;
}
} // namespace Brevoni::Processor
