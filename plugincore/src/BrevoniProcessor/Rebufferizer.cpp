#include "BrevoniProcessor/Rebufferizer.h"

#include <algorithm>
#include <iostream>

namespace Brevoni::WrapperLib
{
namespace
{
// Quarter notes per sample are tempo / 60 / sample rate, computed in float with the
// float nearest to 1/60.
constexpr float kMinutesPerSecond = 0.016666668f;

// A refused host block is reported on standard output, which the logger redirects
// into its log file once one is configured.
void PrintRefusal(const char* inWhat, std::int32_t inHostValue, const char* inRelation, std::int32_t inInitValue)
{
    std::cout << inWhat << " (" << inHostValue << ") " << inRelation << " rebufferizer init (" << inInitValue << ")"
              << std::endl;
}

// Appends one host packet to an engine block store if it falls into the part of the
// host block being gathered. Events at or past the host block's end land on the last
// sample the host block reaches; events before its start are never delivered.
template <typename PacketT>
void AppendIfInRange(const PacketT& inPacket, std::int32_t inHostOffset, std::int32_t inCount,
                     std::int32_t inHostSamples, std::int32_t inFillPosition, std::vector<PacketT>& ioStore,
                     std::int32_t& ioStoreCount)
{
    const std::int32_t offset = inPacket.mSampleOffset;
    if (offset < 0 || ioStoreCount >= static_cast<std::int32_t>(ioStore.size()))
        return;
    const bool reachesHostEnd = inHostOffset + inCount >= inHostSamples;
    std::int32_t placed = 0;
    if (offset >= inHostOffset && offset < inHostOffset + inCount)
        placed = offset - inHostOffset + inFillPosition;
    else if (reachesHostEnd && offset >= inHostSamples)
        placed = (inHostSamples - inHostOffset) + inFillPosition - 1;
    else
        return;
    PacketT& stored = ioStore[static_cast<std::size_t>(ioStoreCount++)];
    stored = inPacket;
    stored.mSampleOffset = placed;
}

template <typename PacketT>
void GatherPackets(const PacketT* inPackets, std::int32_t inPacketCount, std::int32_t inHostOffset,
                   std::int32_t inCount, std::int32_t inHostSamples, std::int32_t inFillPosition,
                   std::vector<PacketT>& ioStore, std::int32_t& ioStoreCount)
{
    if (inPackets == nullptr)
        return;
    for (std::int32_t i = 0; i < inPacketCount; ++i)
        AppendIfInRange(inPackets[i], inHostOffset, inCount, inHostSamples, inFillPosition, ioStore, ioStoreCount);
}

template <typename T>
void FreeVector(std::vector<T>& ioVector)
{
    std::vector<T>().swap(ioVector);
}
} // namespace

Rebufferizer::Rebufferizer() = default;

Rebufferizer::~Rebufferizer() = default;

bool Rebufferizer::Init(const ProcessorInfo& inInfo)
{
    if (inInfo.mOutputChannelCount < 0 || inInfo.mInputChannelCount < 0 || inInfo.mFeedbackChannelCount < 0 ||
        inInfo.mAuxInputCount < 0)
        return false;
    mInfo = inInfo;
    SizeBuffers(mOutputBuffers, mInfo.mOutputChannelCount);
    SizeBuffers(mInputBuffers, mInfo.mInputChannelCount);
    SizeBuffers(mAuxBuffers, mInfo.mAuxInputCount);
    SizeBuffers(mFeedbackBuffers, mInfo.mFeedbackChannelCount);

    mEngineInputs = PointersTo(mInputBuffers);
    mEngineAux = PointersTo(mAuxBuffers);
    mEngineOutputs.assign(mOutputBuffers.size(), nullptr);
    mEngineFeedback.assign(mFeedbackBuffers.size(), nullptr);
    mMidiStore.assign(kStoreSize, MidiPacket{});
    mParameterStore.assign(kStoreSize, ParameterPacket{});
    mDataStore.assign(kStoreSize, ParameterDataRecord{});

    mEngineBlock = BrevoniProcessData{};
    mEngineBlock.mInputs = mEngineInputs.data();
    mEngineBlock.mAuxInputs = mEngineAux.data();
    mEngineBlock.mOutputs = mEngineOutputs.data();
    mEngineBlock.mFeedback = mEngineFeedback.data();
    mEngineBlock.mMidi = mMidiStore.data();
    mEngineBlock.mParameters = mParameterStore.data();
    mEngineBlock.mData = mDataStore.data();

    mOutputSideOutputs = PointersTo(mOutputBuffers);
    mOutputSideFeedback = PointersTo(mFeedbackBuffers);
    mOutputSide = BrevoniProcessData{};
    mOutputSide.mOutputs = mOutputSideOutputs.data();
    mOutputSide.mFeedback = mOutputSideFeedback.data();

    Reset();
    mReady = true;
    return true;
}

void Rebufferizer::Reset()
{
    for (std::vector<float>& buffer : mOutputBuffers)
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    for (std::vector<float>& buffer : mFeedbackBuffers)
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    SetBlockSize(mInfo.mBlockSize);
}

void Rebufferizer::SetBlockSize(std::int32_t inBlockSize)
{
    mInfo.mBlockSize = inBlockSize;
    mFillPosition = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
}

void Rebufferizer::Release()
{
    mReady = false;
    FreeVector(mEngineInputs);
    FreeVector(mEngineAux);
    FreeVector(mEngineOutputs);
    FreeVector(mEngineFeedback);
    FreeVector(mMidiStore);
    FreeVector(mParameterStore);
    FreeVector(mDataStore);
    FreeVector(mOutputSideOutputs);
    FreeVector(mOutputSideFeedback);
    mEngineBlock = BrevoniProcessData{};
    mOutputSide = BrevoniProcessData{};
}

bool Rebufferizer::Process(BrevoniProcessData* ioHost, const EngineBlockCallback& inCallback)
{
    // A block size outside the buffers would either never complete a block or write
    // past them; the engine is told its size at set-up, which refuses such sizes.
    if (!mReady || ioHost == nullptr || mInfo.mBlockSize < 1 || mInfo.mBlockSize >= kMaxBlockSamples)
        return false;
    if (!Accepts(*ioHost))
        return false;

    const HostChannels channels = ChannelsOf(*ioHost);
    PrepareHeaders(*ioHost, channels);
    const HostTransport transport = TransportOf(*ioHost);

    bool rendered = true;
    std::int32_t remaining = std::max(ioHost->mSampleCount, 0);
    std::int32_t hostOffset = 0;
    while (remaining > 0)
    {
        if (mFillPosition == 0)
            LatchTransport(transport, hostOffset);
        const std::int32_t room = mInfo.mBlockSize - mFillPosition;
        const std::int32_t count = std::min(remaining, room);
        GatherInput(*ioHost, channels, hostOffset, count);
        GatherEvents(*ioHost, hostOffset, count);
        PlayBackOutput(*ioHost, channels, hostOffset, count);
        if (count < room)
        {
            mFillPosition += count;
            break;
        }
        rendered = RenderEngineBlock(inCallback) && rendered;
        hostOffset += room;
        remaining -= room;
    }
    return rendered;
}

void Rebufferizer::SizeBuffers(ChannelBuffers& ioBuffers, std::int32_t inCount)
{
    ioBuffers.resize(static_cast<std::size_t>(inCount));
    for (std::vector<float>& buffer : ioBuffers)
        buffer.resize(kMaxBlockSamples, 0.0f);
}

std::vector<float*> Rebufferizer::PointersTo(ChannelBuffers& ioBuffers)
{
    std::vector<float*> pointers;
    pointers.reserve(ioBuffers.size());
    for (std::vector<float>& buffer : ioBuffers)
        pointers.push_back(buffer.data());
    return pointers;
}

bool Rebufferizer::Accepts(const BrevoniProcessData& inHost) const
{
    if (inHost.mInputChannelCount > mInfo.mInputChannelCount)
    {
        PrintRefusal("Data input", inHost.mInputChannelCount, "bigger than", mInfo.mInputChannelCount);
        return false;
    }
    if (inHost.mOutputChannelCount > mInfo.mOutputChannelCount)
    {
        PrintRefusal("Data output", inHost.mOutputChannelCount, "bigger than", mInfo.mOutputChannelCount);
        return false;
    }
    if (inHost.mFeedbackChannelCount != mInfo.mFeedbackChannelCount)
    {
        PrintRefusal("Data feedback", inHost.mFeedbackChannelCount, "not equal to", mInfo.mFeedbackChannelCount);
        return false;
    }
    return true;
}

Rebufferizer::HostChannels Rebufferizer::ChannelsOf(const BrevoniProcessData& inHost) const
{
    // Counts the engine's buffers cannot hold were refused by Accepts; what is left
    // to guard are lists the host did not give and negative counts.
    HostChannels channels;
    channels.mInputs = inHost.mInputs != nullptr ? std::max(inHost.mInputChannelCount, 0) : 0;
    channels.mOutputs = std::max(inHost.mOutputChannelCount, 0);
    channels.mFeedback = std::max(inHost.mFeedbackChannelCount, 0);
    if (UsesAux() && inHost.mAuxInputs != nullptr)
        channels.mAux = std::clamp(inHost.mAuxChannelCount, 0, mInfo.mAuxInputCount);
    return channels;
}

void Rebufferizer::PrepareHeaders(const BrevoniProcessData& inHost, const HostChannels& inChannels)
{
    for (BrevoniProcessData* record : {&mEngineBlock, &mOutputSide})
    {
        record->mTransport = inHost.mTransport;
        if (UsesPosition())
        {
            record->mTransportV3 = inHost.mTransportV3;
            record->mMusicalPosition = inHost.mMusicalPosition;
        }
        record->mOutputChannelCount = inChannels.mOutputs;
        record->mFeedbackChannelCount = inChannels.mFeedback;
        record->mSampleCount = mInfo.mBlockSize;
    }
    mEngineBlock.mInputChannelCount = inChannels.mInputs;
    mEngineBlock.mAuxChannelCount = inChannels.mAux;
    // An engine that is given no input must see no input list; the list itself stays
    // allocated for the next block that has input.
    mEngineBlock.mInputs = inChannels.mInputs > 0 ? mEngineInputs.data() : nullptr;
}

Rebufferizer::HostTransport Rebufferizer::TransportOf(const BrevoniProcessData& inHost) const
{
    HostTransport transport;
    if (UsesPosition())
    {
        const TransportInfo& source = inHost.mTransportV3;
        transport.mTempo = source.mTempo;
        transport.mPlaying = source.mPlaying != 0;
        transport.mPosition = inHost.mMusicalPosition;
        if (source.mSampleRate > 0.0f)
            transport.mBeatsPerSample = kMinutesPerSecond / source.mSampleRate * source.mTempo;
    }
    else
    {
        transport.mTempo = inHost.mTransport.mTempo;
        transport.mPlaying = inHost.mTransport.mPlaying != 0;
    }
    return transport;
}

void Rebufferizer::LatchTransport(const HostTransport& inTransport, std::int32_t inHostOffset)
{
    mBlockTempo = inTransport.mTempo;
    mBlockPosition = inTransport.mPlaying
                         ? inTransport.mPosition + static_cast<float>(inHostOffset) * inTransport.mBeatsPerSample
                         : 0.0f;
    mBlockPlaying = inTransport.mPlaying;
}

void Rebufferizer::GatherInput(const BrevoniProcessData& inHost, const HostChannels& inChannels,
                               std::int32_t inHostOffset, std::int32_t inCount)
{
    const auto gather = [&](float* const* inSources, ChannelBuffers& ioBuffers, std::int32_t inChannelCount) {
        for (std::int32_t channel = 0; channel < inChannelCount; ++channel)
        {
            float* destination = ioBuffers[static_cast<std::size_t>(channel)].data() + mFillPosition;
            const float* source = inSources[channel];
            if (source != nullptr)
                std::copy_n(source + inHostOffset, inCount, destination);
            else
                std::fill_n(destination, inCount, 0.0f);
        }
    };
    gather(inHost.mInputs, mInputBuffers, inChannels.mInputs);
    gather(inHost.mAuxInputs, mAuxBuffers, inChannels.mAux);
}

void Rebufferizer::GatherEvents(const BrevoniProcessData& inHost, std::int32_t inHostOffset, std::int32_t inCount)
{
    const std::int32_t hostSamples = inHost.mSampleCount;
    GatherPackets(inHost.mParameters, inHost.mParameterCount, inHostOffset, inCount, hostSamples, mFillPosition,
                  mParameterStore, mEngineBlock.mParameterCount);
    GatherPackets(inHost.mMidi, inHost.mMidiCount, inHostOffset, inCount, hostSamples, mFillPosition, mMidiStore,
                  mEngineBlock.mMidiCount);
}

void Rebufferizer::PlayBackOutput(BrevoniProcessData& ioHost, const HostChannels& inChannels,
                                  std::int32_t inHostOffset, std::int32_t inCount)
{
    const auto playBack = [&](float** ioDestinations, float* const* inSources, std::int32_t inChannelCount) {
        if (ioDestinations == nullptr)
            return;
        for (std::int32_t channel = 0; channel < inChannelCount; ++channel)
        {
            if (ioDestinations[channel] != nullptr)
                std::copy_n(inSources[channel] + mFillPosition, inCount, ioDestinations[channel] + inHostOffset);
        }
    };
    playBack(ioHost.mOutputs, mOutputSide.mOutputs, inChannels.mOutputs);
    playBack(ioHost.mFeedback, mOutputSide.mFeedback, inChannels.mFeedback);
}

bool Rebufferizer::RenderEngineBlock(const EngineBlockCallback& inCallback)
{
    // The next engine block starts empty even when the engine throws out of this one.
    struct NextBlock
    {
        Rebufferizer& mOwner;
        ~NextBlock()
        {
            mOwner.mEngineBlock.mParameterCount = 0;
            mOwner.mEngineBlock.mMidiCount = 0;
            mOwner.mFillPosition = 0;
        }
    } nextBlock{*this};

    // The engine may have changed the lists it was given; they point at the output
    // buffers again for every block.
    std::copy(mOutputSideOutputs.begin(), mOutputSideOutputs.end(), mEngineOutputs.begin());
    std::copy(mOutputSideFeedback.begin(), mOutputSideFeedback.end(), mEngineFeedback.begin());
    mEngineBlock.mOutputs = mEngineOutputs.data();
    mEngineBlock.mFeedback = mEngineFeedback.data();

    mEngineBlock.mTransport.mTempo = mBlockTempo;
    mEngineBlock.mTransport.mPlaying = mBlockPlaying ? 1 : 0;
    if (UsesPosition())
    {
        mEngineBlock.mTransportV3.mTempo = mBlockTempo;
        mEngineBlock.mTransportV3.mPlaying = mBlockPlaying ? 1 : 0;
        mEngineBlock.mMusicalPosition = mBlockPosition;
    }

    const bool rendered = inCallback.mFunction != nullptr && inCallback.mFunction(inCallback.mUserData, &mEngineBlock);
    // A block the engine did not render must not replay what the buffers held before.
    if (!rendered)
        SilenceOutputBuffers(mInfo.mBlockSize);
    return rendered;
}

void Rebufferizer::SilenceOutputBuffers(std::int32_t inCount)
{
    for (std::vector<float>& buffer : mOutputBuffers)
        std::fill_n(buffer.begin(), inCount, 0.0f);
    for (std::vector<float>& buffer : mFeedbackBuffers)
        std::fill_n(buffer.begin(), inCount, 0.0f);
}
} // namespace Brevoni::WrapperLib
