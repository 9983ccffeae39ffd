// The edit controller of the built module, through its raw VST3 interfaces.
#include "PluginInstance.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace TarsineTest
{
namespace
{
std::u16string Text(const TChar* inText)
{
    return std::u16string(reinterpret_cast<const char16_t*>(inText));
}

// A host's connection proxy: it holds its end by a plain pointer, as the host owns
// both components, and passes messages on only on the thread that made it, as hosts
// pass them on their interface thread.
class HostConnectionProxy : public IConnectionPoint
{
public:
    explicit HostConnectionProxy(IConnectionPoint* inEnd) : mEnd(inEnd) {}

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* inMessage) override
    {
        IConnectionPoint* end = mEnd.load();
        return end != nullptr && std::this_thread::get_id() == mThread ? end->notify(inMessage) : kResultFalse;
    }
    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (FUnknownPrivate::iidEqual(inIid, IConnectionPoint::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
        {
            *outObject = static_cast<IConnectionPoint*>(this);
            return kResultOk;
        }
        *outObject = nullptr;
        return kNoInterface;
    }
    // Owned by the test, which outlives both connections.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The host lets go of the end it is about to destroy.
    void Cut() { mEnd = nullptr; }

private:
    std::atomic<IConnectionPoint*> mEnd;
    const std::thread::id mThread = std::this_thread::get_id();
};

// The orders in which a host may end a controller while its processor component plays on.
enum class ControllerEnd
{
    kControllerDisconnectedFirst,
    kComponentDisconnectedFirst,
    kControllerTerminatedWhileConnected,
};

// The processor component of the built instrument, playing on an audio thread of its
// own and moving a mappable parameter in every block, so that every block reads the
// mapping manager of the controller it is connected to.
class PlayingComponent
{
public:
    explicit PlayingComponent(PluginBundle& ioBundle) : mInstance(ioBundle)
    {
        EXPECT_EQ(mInstance.mComponent->initialize(nullptr), kResultOk) << ioBundle.ReadLog();
        EXPECT_EQ(mInstance.mController->initialize(nullptr), kResultOk);
        mMacro = mInstance.FindParameter(u"Macro 1");
        EXPECT_GE(mMacro, 0) << "no mappable parameter to move";
        mInstance.mController->terminate();
        mInstance.mController = nullptr;
        EXPECT_EQ(mInstance.Setup(48000.0, kBlock), kResultOk);
        mInstance.mComponent->getControllerClassId(mControllerId);
        mPoint = FUnknownPtr<IConnectionPoint>(mInstance.mComponent);
        mAudio = std::thread([this] { Play(); });
    }
    ~PlayingComponent()
    {
        mPlaying = false;
        mAudio.join();
    }

    // Waits until the audio thread has played a few more blocks (ten seconds at most).
    void AwaitBlocks()
    {
        const uint64_t target = mBlocks.load() + 8;
        for (int attempt = 0; attempt < 2000 && mBlocks.load() < target; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(mBlocks.load(), target) << "the audio thread stopped";
    }

    IPtr<IEditController> MakeController()
    {
        void* object = nullptr;
        EXPECT_EQ(mInstance.mFactory->createInstance(mControllerId, IEditController::iid, &object), kResultOk);
        return owned(static_cast<IEditController*>(object));
    }

    IConnectionPoint* Point() { return mPoint; }
    uint64_t FailedBlocks() const { return mFailedBlocks.load(); }

private:
    static constexpr int32 kBlock = 64;

    void Play()
    {
        std::vector<float> left, right;
        for (uint64_t block = 0; mPlaying.load(); ++block)
        {
            mInstance.mChanges.Add(static_cast<ParamID>(mMacro), 0, block % 2 == 0 ? 0.25 : 0.75);
            if (mInstance.Render(kBlock, left, right) != kResultOk)
                ++mFailedBlocks;
            ++mBlocks;
        }
    }

    PluginInstance mInstance;
    int64_t mMacro = -1;
    TUID mControllerId{};
    IPtr<IConnectionPoint> mPoint;
    std::atomic<bool> mPlaying{true};
    std::atomic<uint64_t> mBlocks{0};
    std::atomic<uint64_t> mFailedBlocks{0};
    std::thread mAudio;
};
} // namespace

TEST(EditController, InitializesOnceWithTheRootUnitAndItsProgramList)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultOk) << bundle.ReadLog();

    FUnknownPtr<IUnitInfo> units(instance.mController);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 0);
    EXPECT_EQ(Text(unit.name), u"Root");
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(Text(list.name), u"ProgramList");
    String128 program{};
    ASSERT_EQ(units->getProgramName(0, 0, program), kResultOk);
    EXPECT_EQ(Text(program), u"ProgramChange");

    EXPECT_EQ(instance.mController->initialize(nullptr), kResultFalse) << "a second initialize is refused";
    EXPECT_GT(instance.mController->getParameterCount(), 0);
    EXPECT_EQ(instance.mController->terminate(), kResultOk);
    EXPECT_EQ(instance.mController->getParameterCount(), 0);
    EXPECT_EQ(units->getUnitCount(), 0);
}

TEST(EditController, AFailedInitializeStillTerminatesAndGoes)
{
    PluginBundle bundle(PluginBundle::Content::kNoDescription);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultFalse);
    EXPECT_EQ(instance.mController->terminate(), kResultOk);
}

TEST(EditController, TheBuiltInstrumentInitializesWithItsActionsAndHardwareControllers)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultOk);
    EXPECT_GT(instance.mController->getParameterCount(), 900);
}

// The processor's audio thread reads the mapping manager of the controller it is
// connected to. The host ends that controller from a thread of its own, in one order or
// another, with its proxies passing nothing from there, while blocks go on; under the
// sanitizers no block may touch what the controller freed.
TEST(EditController, AProcessorPlaysOnWhileTheHostEndsItsControllerInAnyOrder)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    PlayingComponent component(bundle);
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round)
    {
        for (const ControllerEnd end : {ControllerEnd::kControllerDisconnectedFirst,
                                        ControllerEnd::kComponentDisconnectedFirst,
                                        ControllerEnd::kControllerTerminatedWhileConnected})
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", end " << static_cast<int>(end));
            IPtr<IEditController> controller = component.MakeController();
            ASSERT_TRUE(controller);
            ASSERT_EQ(controller->initialize(nullptr), kResultOk);
            IPtr<IConnectionPoint> controllerPoint = FUnknownPtr<IConnectionPoint>(controller);
            HostConnectionProxy toController(controllerPoint);
            HostConnectionProxy toComponent(component.Point());
            ASSERT_EQ(component.Point()->connect(&toController), kResultOk);
            ASSERT_EQ(controllerPoint->connect(&toComponent), kResultOk);
            component.AwaitBlocks();

            std::thread host([&] {
                if (end == ControllerEnd::kComponentDisconnectedFirst)
                    component.Point()->disconnect(&toController);
                if (end != ControllerEnd::kControllerTerminatedWhileConnected)
                    controllerPoint->disconnect(&toComponent);
                controller->terminate();
                toController.Cut();
                controllerPoint = nullptr;
                controller = nullptr;
            });
            host.join();
            component.AwaitBlocks();
            component.Point()->disconnect(&toController);
        }
    }
    EXPECT_EQ(component.FailedBlocks(), 0u);
}
} // namespace TarsineTest
