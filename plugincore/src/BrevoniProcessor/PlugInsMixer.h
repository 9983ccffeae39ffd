#pragma once

#include "BrevoniProcessor/BrevoniProcessData.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>
#include <cstdint>

namespace Brevoni::WrapperLib
{
class PlugInsManager;
class ProcessDataManager;

// Renders every occupied engine slot for one host block, last slot first: the
// instruments of slots 1 and 2 render into buffers of the mixer that slot 0, the
// plug-in's own engine, receives as its inputs before it writes the host's outputs.
// Also measures how much of the block's real time rendering took and reports the
// smoothed load to the controller twice a second. Audio thread only, allocation-free.
class PlugInsMixer
{
public:
    static constexpr int32_t kCpuLoadParamId = static_cast<int32_t>(0x80000005u);

    PlugInsMixer();

    // Each is taken only while still empty.
    void SetManagers(ProcessDataManager* inDataManager, PlugInsManager* inPlugInsManager);
    void SetSampleRate(float inSampleRate) { mSampleRate = inSampleRate; }
    bool Process(Steinberg::Vst::ProcessData& ioHostData);

    float GetCpuLoad() const { return mCpuLoad; }

private:
    void FillTransport(const Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData& ioRecord,
                       unsigned inVersion) const;
    void UpdateLoad(std::uint64_t inTicks, int32_t inSampleCount);

    ProcessDataManager* mProcessDataManager = nullptr;
    PlugInsManager* mPlugInsManager = nullptr;
    std::array<std::array<float, kMaxBlockSamples>, 4> mSlotBuffers{};
    std::array<float*, 2> mOutputChannels{};
    std::array<float*, 4> mInputChannels{};
    std::array<float*, 2> mAuxChannels{};
    float mCpuLoad = 0.0f;
    float mSamplesSinceReport = 0.0f;
    double mTicksPerMicrosecond = 1.0;
    float mSampleRate = 44100.0f;
    ParameterPacket mCpuLoadPacket{kCpuLoadParamId, 0, 0.0f};
};
} // namespace Brevoni::WrapperLib
