// The preset player's edit controller hands its processor component the address of its
// mapping manager; the host may then end the controller, and with it the manager, on a
// thread of its own while the audio thread plays blocks that read the mapping. Under
// the sanitizers no block may touch what the manager freed, whichever of the manager's
// end and the disconnection comes first.

#include "MappingTestSupport.h"
#include "ProcessDataManagerTestSupport.h"
#include "Params/LiveMappingRegistry.h"
#include "Params/ParamMappingMgr.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::IAudioMappingAccess;
using Brevoni::WrapperLib::LiveMappingRegistry;
using Brevoni::WrapperLib::ParamMappingMgr;
using Brevoni::WrapperLib::WrapperMessage;
using Brevoni::WrapperLib::Testing::MappingController;
namespace Messages = Brevoni::WrapperLib::ControllerProcessorMessages;

// The edit controller's side: its parameters and its mapping manager.
struct LinkedController
{
    MappingController mParams;
    std::unique_ptr<ParamMappingMgr> mManager = std::make_unique<ParamMappingMgr>(mParams, nullptr);
};

class ControllerMappingLinkRaceTest : public ProcessDataManagerTest
{
protected:
    void SetUp() override
    {
        ProcessDataManagerTest::SetUp();
        LoadFixtureEngine();
        for (uint32_t id : {mEngineParam, mMacro})
            mOwner.mComponent.mVstValues[static_cast<int32_t>(id)] = 0.0f;
        mAudio = std::thread([this] { Play(); });
    }
    void TearDown() override
    {
        mPlaying = false;
        mAudio.join();
        mManager.SetControllerMapping(nullptr);
        ProcessDataManagerTest::TearDown();
    }

    // What the processor component does with the controller's "ContToProc" message.
    void Link(const ParamMappingMgr& inManager)
    {
        Steinberg::IPtr<WrapperMessage> message = Steinberg::owned(new WrapperMessage());
        const IAudioMappingAccess* mapping = &inManager;
        ASSERT_TRUE(Messages::WriteControllerLink(reinterpret_cast<uintptr_t>(mapping), message));
        uint64_t address = 0;
        ASSERT_TRUE(Messages::ReadControllerLink(message, &address));
        auto audioState = LiveMappingRegistry::Share(reinterpret_cast<const IAudioMappingAccess*>(address));
        ASSERT_NE(audioState, nullptr);
        mManager.SetControllerMapping(std::move(audioState));
    }

    // Waits until the audio thread has played a few more blocks (ten seconds at most).
    void AwaitBlocks()
    {
        const uint64_t target = mBlocks.load() + 4;
        for (int attempt = 0; attempt < 10000 && mBlocks.load() < target; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(mBlocks.load(), target) << "the audio thread stopped";
    }

    // Every block moves the mappable parameter, so every block reads the mapping.
    void Play()
    {
        ParamChanges changes;
        changes.mQueues.emplace_back(mMacro, std::vector<std::pair<int32_t, double>>{{0, 0.25}, {7, 0.75}});
        Vst::ProcessData host{};
        host.numSamples = 32;
        host.inputParameterChanges = &changes;
        while (mPlaying.load())
        {
            BrevoniProcessData record{};
            mManager.SetUpBrevoniProcessData(host, &record, 0, mPlugIns.get());
            ++mBlocks;
        }
    }

    std::atomic<bool> mPlaying{true};
    std::atomic<uint64_t> mBlocks{0};
    std::thread mAudio;
};

TEST_F(ControllerMappingLinkRaceTest, BlocksReadTheMappingSafelyWhileTheHostEndsTheControllerInAnyOrder)
{
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        auto controller = std::make_unique<LinkedController>();
        Link(*controller->mManager);
        AwaitBlocks();
        const bool disconnectFirst = round % 2 == 1;
        std::thread host([&] {
            if (disconnectFirst)
                mManager.SetControllerMapping(nullptr);
            controller->mManager.reset();
            controller.reset();
        });
        host.join();
        AwaitBlocks();
        mManager.SetControllerMapping(nullptr);
    }
}
} // namespace
} // namespace BrevoniTest
