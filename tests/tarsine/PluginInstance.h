#pragma once

// The two components of one plug-in instance, created from a bundle's factory and
// connected, with helpers to render blocks. What the audio thread allocates and frees
// inside process is counted.

#include "PluginBundle.h"
#include "common/AllocationCounter.h"
#include "VST3/BlockEventList.h"
#include "BrevoniProcessor/BlockParameterChanges.h"
#include "VST3/ControllerProcessorMessages.h"
#include "Params/IParametersModifier.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/WrapperMessage.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/smartpointer.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TarsineTest
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// Stands between the controller and the processor component, as a host's proxy may,
// and counts the controller's confirmations of a restored state.
class ControllerRelay : public IConnectionPoint
{
public:
    explicit ControllerRelay(IConnectionPoint* inProcessor) : mProcessor(inProcessor) {}

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* inMessage) override
    {
        const int step = ReadStateSyncStep(inMessage);
        // Counted once the processor has it.
        const tresult result = mProcessor->notify(inMessage);
        if (step == kAcknowledgeStep)
            ++mConfirmed;
        return result;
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
    // Owned by the instance, which outlives both connections.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The next announcement names the hand-shake's parameter: its confirmation is the
    // acknowledgement on that parameter. Call it before the controller's setState.
    void ExpectStateAnnouncement() { mLearning = true; }

    std::atomic<size_t> mConfirmed{0};

private:
    static constexpr int kAnnounceStep = 1;
    static constexpr int kAcknowledgeStep = 2;

    // The hand-shake's step when the message carries one. Other controller messages (a
    // timer's value, a link) may come in between, so counting messages cannot tell the
    // confirmation apart, and a plain value may look like a step.
    int ReadStateSyncStep(IMessage* inMessage)
    {
        IAttributeList* attributes = inMessage != nullptr ? inMessage->getAttributes() : nullptr;
        const void* binary = nullptr;
        uint32 size = 0;
        namespace Messages = Brevoni::WrapperLib::ControllerProcessorMessages;
        if (attributes == nullptr || attributes->getBinary(Messages::kInternalParamAttribute, binary, size) != kResultOk ||
            binary == nullptr || size != Messages::kHeaderSize + sizeof(float))
            return 0;
        int32 id = 0;
        float value = 0.0f;
        std::memcpy(&id, binary, sizeof(id));
        std::memcpy(&value, static_cast<const uint8*>(binary) + Messages::kHeaderSize, sizeof(value));
        if (mLearning && value == Brevoni::WrapperLib::StateSyncStepValue(kAnnounceStep))
        {
            mStateSyncId = id;
            mLearning = false;
            return kAnnounceStep;
        }
        return id == mStateSyncId && value == Brevoni::WrapperLib::StateSyncStepValue(kAcknowledgeStep) ? kAcknowledgeStep
                                                                                                        : 0;
    }

    IConnectionPoint* mProcessor;
    // The announcement goes out from the caller's thread, the confirmation from the
    // plug-in's message thread.
    std::atomic<int32> mStateSyncId{-1};
    std::atomic<bool> mLearning{false};
};

class PluginInstance
{
public:
    explicit PluginInstance(PluginBundle& ioBundle) : mFactory(owned(ioBundle.GetFactory()))
    {
        TUID processorId;
        std::memcpy(processorId, "ivorQELAZNK3Proc", sizeof(TUID));
        void* object = nullptr;
        if (mFactory->createInstance(processorId, IComponent::iid, &object) != kResultOk)
            throw std::runtime_error("no processor component");
        mComponent = owned(static_cast<IComponent*>(object));
        mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
        TUID controllerId;
        mComponent->getControllerClassId(controllerId);
        object = nullptr;
        if (mFactory->createInstance(controllerId, IEditController::iid, &object) == kResultOk)
            mController = owned(static_cast<IEditController*>(object));
    }

    ~PluginInstance()
    {
        if (mConnected)
        {
            mComponentPoint->disconnect(mControllerPoint);
            mControllerPoint->disconnect(mRelay.get());
        }
        if (mController)
            mController->terminate();
        mComponent->terminate();
    }

    tresult Initialize()
    {
        const tresult result = mComponent->initialize(nullptr);
        if (mController)
            mController->initialize(nullptr);
        return result;
    }

    void Connect()
    {
        mComponentPoint = FUnknownPtr<IConnectionPoint>(mComponent);
        mControllerPoint = FUnknownPtr<IConnectionPoint>(mController);
        mComponentPoint->connect(mControllerPoint);
        mRelay = std::make_unique<ControllerRelay>(mComponentPoint);
        mControllerPoint->connect(mRelay.get());
        mConnected = true;
    }

    // Sets the controller's state. With the instrument's hand-shake it is confirmed
    // later, on the plug-in's own message thread, once the processor reports its side
    // applied: waits for that confirmation (five seconds at most).
    tresult SetControllerStateAndAwaitConfirmation(IBStream* inState)
    {
        const size_t expected = mRelay->mConfirmed.load() + 1;
        mRelay->ExpectStateAnnouncement();
        const tresult result = mController->setState(inState);
        for (int attempt = 0; attempt < 1000 && mRelay->mConfirmed.load() < expected; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(mRelay->mConfirmed.load(), expected) << "the controller never confirmed its state";
        return result;
    }

    tresult Setup(double inSampleRate, int32 inMaxBlock)
    {
        mSampleRate = inSampleRate;
        ProcessSetup setup{kRealtime, kSample32, inMaxBlock, inSampleRate};
        const tresult result = mProcessor->setupProcessing(setup);
        mComponent->setActive(true);
        mProcessor->setProcessing(true);
        return result;
    }

    // The VST id of the controller's parameter with that title; -1 when none.
    int64_t FindParameter(const std::u16string& inTitle) const
    {
        for (int32 i = 0; i < mController->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            mController->getParameterInfo(i, info);
            if (std::u16string(reinterpret_cast<const char16_t*>(info.title)) == inTitle)
                return info.id;
        }
        return -1;
    }

    // One block of inFrames stereo samples, pre-filled with inFill so that untouched
    // samples show.
    tresult Render(int32 inFrames, std::vector<float>& outLeft, std::vector<float>& outRight, float inFill = 7.0f)
    {
        outLeft.assign(static_cast<size_t>(std::max(inFrames, 0)), inFill);
        outRight.assign(static_cast<size_t>(std::max(inFrames, 0)), inFill);
        float* channels[2] = {outLeft.data(), outRight.data()};
        AudioBusBuffers outputs{};
        outputs.numChannels = 2;
        outputs.channelBuffers32 = channels;
        ProcessContext context{};
        context.sampleRate = mSampleRate;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = inFrames;
        data.numOutputs = 1;
        data.outputs = &outputs;
        data.inputParameterChanges = &mChanges;
        data.inputEvents = &mEvents;
        data.processContext = &context;
        tresult result = kResultFalse;
        mAudioAllocations += BrevoniTest::CountAllocations([&] { result = mProcessor->process(data); });
        mSilenceFlags = outputs.silenceFlags;
        mChanges.Clear();
        mEvents.Clear();
        return result;
    }

    // An internal parameter's value (its index in the internal list) as the controller
    // sends it to the processor component.
    void SendInternal(uint32_t inIndex, float inValue)
    {
        namespace Messages = Brevoni::WrapperLib::ControllerProcessorMessages;
        IPtr<Brevoni::WrapperLib::WrapperMessage> message = owned(new Brevoni::WrapperLib::WrapperMessage());
        IPtr<Brevoni::WrapperLib::MessageAttributeList> scratch = owned(new Brevoni::WrapperLib::MessageAttributeList());
        const auto id = static_cast<int32_t>(0x80000000u | inIndex);
        ASSERT_TRUE(Messages::SendInternalParamMessage(id, &inValue, sizeof(inValue), message, scratch));
        EXPECT_EQ(FUnknownPtr<IConnectionPoint>(mComponent)->notify(message), kResultOk);
    }

    void NoteOn(int32 inOffset, int16 inPitch)
    {
        Event event{};
        event.type = Event::kNoteOnEvent;
        event.sampleOffset = inOffset;
        event.noteOn = {0, inPitch, 0.0f, 0.8f, 0, -1};
        mEvents.addEvent(event);
    }

    void NoteOff(int32 inOffset, int16 inPitch)
    {
        Event event{};
        event.type = Event::kNoteOffEvent;
        event.sampleOffset = inOffset;
        event.noteOff = {0, inPitch, 0.0f, -1, 0.0f};
        mEvents.addEvent(event);
    }

    IPtr<IPluginFactory> mFactory;
    IPtr<IComponent> mComponent;
    IPtr<IAudioProcessor> mProcessor;
    IPtr<IEditController> mController;
    IPtr<IConnectionPoint> mComponentPoint;
    IPtr<IConnectionPoint> mControllerPoint;
    std::unique_ptr<ControllerRelay> mRelay;
    bool mConnected = false;
    double mSampleRate = 48000.0;
    BrevoniTest::AllocationCount mAudioAllocations;
    // The output bus's silence flags after the last block.
    uint64 mSilenceFlags = 0;
    Brevoni::WrapperLib::BlockEventList mEvents;
    Brevoni::WrapperLib::BlockParameterChanges mChanges;
};
} // namespace TarsineTest
