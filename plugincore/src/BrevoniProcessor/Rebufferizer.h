#pragma once

#include "BrevoniProcessor/BrevoniProcessData.h"

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
// What the Rebufferizer calls for every complete engine block. The answer tells
// whether the engine rendered the block.
struct EngineBlockCallback
{
    using Function = bool (*)(void* inUserData, BrevoniProcessData* ioEngineBlock);

    void* mUserData = nullptr;
    Function mFunction = nullptr;
};

// Cuts host blocks of any length into the fixed blocks an engine renders. Input and
// events are gathered until an engine block is complete; the engine's output is
// played back one engine block later, so the host sees a latency of exactly one
// engine block whatever its own block length. Everything the audio thread touches
// is allocated by Init.
class Rebufferizer
{
public:
    // Packets of each kind one engine block can carry; further ones are dropped.
    static constexpr int kStoreSize = 16384;

    Rebufferizer();
    virtual ~Rebufferizer();
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    // Allocates buffers, pointer lists and stores for the engine's channel counts.
    // Refuses negative counts.
    bool Init(const ProcessorInfo& inInfo);
    // Silences the pending output and starts a new engine block.
    void Reset();
    // Takes the block size the engine answered at set-up and starts a new engine
    // block; the buffers keep their contents.
    void SetBlockSize(std::int32_t inBlockSize);
    // Gives back the stores and pointer lists; Process refuses until the next Init.
    void Release();

    // One host block. Answers false when the block was refused (nothing copied) or
    // when the engine did not render one of its blocks (those samples are silent).
    bool Process(BrevoniProcessData* ioHost, const EngineBlockCallback& inCallback);

    bool IsReady() const { return mReady; }
    std::int32_t GetBlockSize() const { return mInfo.mBlockSize; }
    // Samples gathered towards the next engine block.
    std::int32_t GetFillPosition() const { return mFillPosition; }

private:
    using ChannelBuffers = std::vector<std::vector<float>>;

    // The host block's transport as it reaches engine blocks.
    struct HostTransport
    {
        float mTempo = 0.0f;
        float mPosition = 0.0f;
        float mBeatsPerSample = 0.0f;
        bool mPlaying = false;
    };

    // Counts of the host block that are safe to use with the engine's buffers.
    struct HostChannels
    {
        std::int32_t mInputs = 0;
        std::int32_t mOutputs = 0;
        std::int32_t mFeedback = 0;
        std::int32_t mAux = 0;
    };

    static void SizeBuffers(ChannelBuffers& ioBuffers, std::int32_t inCount);
    static std::vector<float*> PointersTo(ChannelBuffers& ioBuffers);

    bool Accepts(const BrevoniProcessData& inHost) const;
    HostChannels ChannelsOf(const BrevoniProcessData& inHost) const;
    void PrepareHeaders(const BrevoniProcessData& inHost, const HostChannels& inChannels);
    HostTransport TransportOf(const BrevoniProcessData& inHost) const;
    void LatchTransport(const HostTransport& inTransport, std::int32_t inHostOffset);
    void GatherInput(const BrevoniProcessData& inHost, const HostChannels& inChannels, std::int32_t inHostOffset,
                     std::int32_t inCount);
    void GatherEvents(const BrevoniProcessData& inHost, std::int32_t inHostOffset, std::int32_t inCount);
    void PlayBackOutput(BrevoniProcessData& ioHost, const HostChannels& inChannels, std::int32_t inHostOffset,
                        std::int32_t inCount);
    bool RenderEngineBlock(const EngineBlockCallback& inCallback);
    void SilenceOutputBuffers(std::int32_t inCount);

    bool UsesPosition() const { return mInfo.mVersion >= 3; }
    bool UsesAux() const { return mInfo.mVersion >= 4; }

    ProcessorInfo mInfo;
    ChannelBuffers mOutputBuffers;
    BrevoniProcessData mOutputSide;
    ChannelBuffers mInputBuffers;
    ChannelBuffers mAuxBuffers;
    BrevoniProcessData mEngineBlock;
    ChannelBuffers mFeedbackBuffers;
    std::int32_t mFillPosition = 0;
    float mBlockTempo = 0.0f;
    float mBlockPosition = 0.0f;
    bool mBlockPlaying = false;

    // What the two records point into.
    std::vector<float*> mOutputSideOutputs;
    std::vector<float*> mOutputSideFeedback;
    std::vector<float*> mEngineInputs;
    std::vector<float*> mEngineAux;
    std::vector<float*> mEngineOutputs;
    std::vector<float*> mEngineFeedback;
    std::vector<MidiPacket> mMidiStore;
    std::vector<ParameterPacket> mParameterStore;
    std::vector<ParameterDataRecord> mDataStore;
    bool mReady = false;
};
} // namespace Brevoni::WrapperLib
