#include "BrevoniProcessor/PlugInsMixer.h"

#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "basictools/CLog.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <chrono>

namespace Brevoni::WrapperLib
{
namespace
{
using Clock = std::chrono::steady_clock;

// The clock's ticks per microsecond; the load is computed in ticks because reading the
// clock costs next to nothing on the audio thread.
double MeasureTicksPerMicrosecond()
{
    using Period = Clock::period;
    return static_cast<double>(Period::den) / (static_cast<double>(Period::num) * 1.0e6);
}

std::uint64_t Now()
{
    return static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
}
} // namespace

PlugInsMixer::PlugInsMixer()
    : mTicksPerMicrosecond(MeasureTicksPerMicrosecond())
{
}

void PlugInsMixer::SetManagers(ProcessDataManager* inDataManager, PlugInsManager* inPlugInsManager)
{
    if (mProcessDataManager == nullptr)
        mProcessDataManager = inDataManager;
    if (mPlugInsManager == nullptr)
        mPlugInsManager = inPlugInsManager;
}

bool PlugInsMixer::Process(Steinberg::Vst::ProcessData& ioHostData)
{
    const RealtimeLog::AudioThreadScope audioThread;
    const std::uint64_t start = Now();
    if (mProcessDataManager == nullptr || mPlugInsManager == nullptr)
        return false;
    if (ioHostData.numSamples > kMaxBlockSamples)
    {
        BREVONI_LOG("process", CLog::kError,
                    "PlugInsMixer : the requested buffer period is too high : " << ioHostData.numSamples);
        return false;
    }
    const auto slots = static_cast<unsigned>(std::min<size_t>(mPlugInsManager->GetNbSlots(), 3));
    const auto samples = static_cast<size_t>(std::max(ioHostData.numSamples, 0));
    for (unsigned slot = 1; slot < slots; ++slot)
    {
        std::fill_n(mSlotBuffers[2 * (slot - 1)].data(), samples, 0.0f);
        std::fill_n(mSlotBuffers[2 * (slot - 1) + 1].data(), samples, 0.0f);
    }
    for (unsigned slot = slots; slot-- > 0;)
    {
        PlugInHandler* handler = mPlugInsManager->GetPlugInHandler(slot);
        if (handler == nullptr || !handler->IsInitialized())
            continue;
        const ProcessorInfo& info = handler->GetInfo();
        const unsigned version = handler->GetInterfaceVersion();
        BrevoniProcessData record{};
        record.mOutputs = mOutputChannels.data();
        record.mOutputChannelCount = 2;
        record.mInputs = mInputChannels.data();
        record.mInputChannelCount = info.mInputChannelCount;
        if (version >= 4)
        {
            record.mAuxInputs = mAuxChannels.data();
            record.mAuxChannelCount = info.mAuxInputCount;
        }
        record.mSampleCount = ioHostData.numSamples;
        FillTransport(ioHostData, record, version);
        mProcessDataManager->SetUpBrevoniProcessData(ioHostData, &record, slot, mPlugInsManager);
        if (slot > 0)
        {
            mOutputChannels[0] = mSlotBuffers[2 * (slot - 1)].data();
            mOutputChannels[1] = mSlotBuffers[2 * (slot - 1) + 1].data();
            record.mOutputs = mOutputChannels.data();
        }
        else if (slots > 1)
        {
            record.mInputChannelCount = static_cast<int32_t>(2 * (slots - 1));
            for (unsigned channel = 0; channel < 2 * (slots - 1); ++channel)
                mInputChannels[channel] = mSlotBuffers[channel].data();
            record.mInputs = mInputChannels.data();
        }
        if (mProcessDataManager->IsReplayingHeldEvents())
            handler->ProcessValuesBeforeNotes(&record);
        else
            handler->Process(&record);
        mProcessDataManager->TearDownBrevoniProcessData(&record, slot, mPlugInsManager);
    }
    UpdateLoad(Now() - start, ioHostData.numSamples);
    return true;
}

void PlugInsMixer::FillTransport(const Steinberg::Vst::ProcessData& inHostData, BrevoniProcessData& ioRecord,
                                 unsigned inVersion) const
{
    using Steinberg::Vst::ProcessContext;
    TransportInfo& target = inVersion >= 3 ? ioRecord.mTransportV3 : ioRecord.mTransport;
    if (const ProcessContext* context = inHostData.processContext)
    {
        target.mSampleRate = static_cast<float>(context->sampleRate);
        target.mTempo = (context->state & ProcessContext::kTempoValid) != 0 ? static_cast<float>(context->tempo)
                                                                            : 120.0f;
        target.mPlaying = (context->state & ProcessContext::kPlaying) != 0 ? 1 : 0;
        if (inVersion >= 3)
            ioRecord.mMusicalPosition = static_cast<float>(context->projectTimeMusic);
    }
    target.mOffline = inHostData.processMode == Steinberg::Vst::kOffline ? 1 : 0;
    ioRecord.mTransport = target;
}

// A block of no samples took no time to render and leaves the load as it was. Only the
// panel shows the load: while it is not shown the figure is kept, not reported.
void PlugInsMixer::UpdateLoad(std::uint64_t inTicks, int32_t inSampleCount)
{
    if (inSampleCount <= 0)
        return;
    const double sampleLoad = static_cast<double>(inTicks) * 1e-6 * mSampleRate
                              / (static_cast<double>(inSampleCount) * mTicksPerMicrosecond);
    mCpuLoad = static_cast<float>(0.1 * sampleLoad + 0.9 * mCpuLoad);
    mSamplesSinceReport += static_cast<float>(inSampleCount);
    if (mSamplesSinceReport >= 0.5f * mSampleRate && mProcessDataManager->IsPanelShown())
    {
        mSamplesSinceReport = 0.0f;
        mCpuLoadPacket.mValue = mCpuLoad;
        mProcessDataManager->AddPanelValueOnOutputQueue(&mCpuLoadPacket, 0);
    }
}
} // namespace Brevoni::WrapperLib
