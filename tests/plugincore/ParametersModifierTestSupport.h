#pragma once

// A component of our own behind the parameters modifier, and the process-wide
// descriptor stores emptied between tests.

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamDescriptor.h"
#include "Params/ProcessorDescriptors.h"
#include "Params/IParametersModifier.h"

#include <cstdint>
#include <map>
#include <string>

namespace BrevoniTest
{
// Keeps the values the way both components do: floats by VST id, blocks by internal
// id.
class FakeComponent : public Brevoni::WrapperLib::IParametersModifier
{
public:
    float GetVstValue(std::int32_t inId) override
    {
        const auto found = mVstValues.find(inId);
        return found != mVstValues.end() ? found->second : 0.0f;
    }
    void SetVstValue(std::int32_t inId, float inValue, std::int32_t inSource) override
    {
        mVstValues[inId] = inValue;
        mLastSource = inSource;
    }
    // A value never set is the descriptor's default, as in both components.
    void GetInternalValue(std::int32_t inId, std::int32_t* outSize, const void** outData) override
    {
        const auto found = mInternalValues.find(inId);
        if (found != mInternalValues.end())
        {
            *outSize = static_cast<std::int32_t>(found->second.size());
            *outData = found->second.data();
            return;
        }
        mParamDescProxy.GetDescriptorFromParamId(static_cast<std::uint32_t>(inId)).mDefaultValue.GetData(*outData,
                                                                                                          *outSize);
    }
    void SetInternalValue(std::int32_t inId, std::int32_t inSize, const void* inData, std::int32_t inSource) override
    {
        mInternalValues[inId].assign(static_cast<const char*>(inData), static_cast<size_t>(inSize));
        mLastSource = inSource;
    }

    void SetInternalFloat(std::int32_t inId, float inValue)
    {
        mInternalValues[inId].assign(reinterpret_cast<const char*>(&inValue), sizeof(inValue));
    }

    std::map<std::int32_t, float> mVstValues;
    std::map<std::int32_t, std::string> mInternalValues;
    std::int32_t mLastSource = -1;
};

// Both stores live for the whole process; every test starts from empty ones.
inline void ResetDescriptorStores()
{
    Brevoni::WrapperLib::ProcessorDescriptors::DestroyInstance();
    Brevoni::WrapperLib::InstrumentParamDescArray::DestroyInstance();
}

inline Brevoni::WrapperLib::InstrumentParamDesc& Instrument(size_t inArrayIndex)
{
    auto* array = Brevoni::WrapperLib::InstrumentParamDescArray::GetInstance();
    array->EnsureInstrumentCount(inArrayIndex + 1);
    return array->GetAt(inArrayIndex);
}

inline Brevoni::WrapperLib::ParamDescriptor NamedParam(const std::string& inName)
{
    Brevoni::WrapperLib::ParamDescriptor descriptor;
    descriptor.mName = inName;
    return descriptor;
}

// A parameter of engine instance inInstance, sent to it under inProcessorName.
inline Brevoni::WrapperLib::ParamDescriptor EngineParam(const std::string& inName, const std::string& inProcessorName,
                                                        std::int32_t inInstance = 0)
{
    Brevoni::WrapperLib::ParamDescriptor descriptor = NamedParam(inName);
    descriptor.mProcessorParamName = inProcessorName;
    descriptor.mProcessorInstanceIndex = inInstance;
    return descriptor;
}
} // namespace BrevoniTest
