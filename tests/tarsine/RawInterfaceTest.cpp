// The built module driven through its raw VST3 interfaces, as a host does.
#include "PluginInstance.h"
#include "VST3/ControllerProcessorMessages.h"
#include "VST3/WrapperMessage.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <cstring>

namespace TarsineTest
{
namespace
{
using Brevoni::WrapperLib::WrapperMessage;
namespace Messages = Brevoni::WrapperLib::ControllerProcessorMessages;

bool AllEqual(const std::vector<float>& inSamples, size_t inBegin, size_t inEnd, float inValue)
{
    return std::all_of(inSamples.begin() + static_cast<long>(inBegin), inSamples.begin() + static_cast<long>(inEnd),
                       [inValue](float inSample) { return inSample == inValue; });
}

// A "setInternalParam" binary as a peer might send it, well formed or not.
IPtr<WrapperMessage> RawParamMessage(const std::vector<uint8_t>& inBinary)
{
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    message->setMessageID(Messages::kMessageId);
    message->getAttributes()->setBinary(Messages::kInternalParamAttribute, inBinary.data(),
                                        static_cast<uint32>(inBinary.size()));
    return message;
}

std::vector<uint8_t> Binary(int32_t inId, uint32_t inStoredCount, size_t inDataBytes)
{
    std::vector<uint8_t> binary(8 + inDataBytes, 0);
    std::memcpy(binary.data(), &inId, 4);
    std::memcpy(binary.data() + 4, &inStoredCount, 4);
    return binary;
}
} // namespace

TEST(PluginFactory, RegistersTheProcessorThenTheControllerWithTheirRecords)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    IPluginFactory* factory = bundle.GetFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(bundle.GetFactory(), factory) << "a second call hands out the same factory";
    factory->release();

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Brevoni");
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    ASSERT_EQ(factory->countClasses(), 2);
    PClassInfo2 processor{};
    PClassInfo2 controller{};
    ASSERT_EQ(factory2->getClassInfo2(0, &processor), kResultOk);
    ASSERT_EQ(factory2->getClassInfo2(1, &controller), kResultOk);
    EXPECT_EQ(std::memcmp(processor.cid, "ivorQELAZNK3Proc", 16), 0);
    EXPECT_EQ(std::memcmp(controller.cid, "ivorQELAZNK3Ctrl", 16), 0);
    EXPECT_STREQ(processor.category, "Audio Module Class");
    EXPECT_STREQ(controller.category, "Component Controller Class");
    EXPECT_STREQ(processor.subCategories, "Instrument|Synth");
    EXPECT_STREQ(controller.subCategories, "");
    EXPECT_EQ(processor.classFlags, 1u);
    EXPECT_EQ(controller.classFlags, 0u);
    for (const PClassInfo2* record : {&processor, &controller})
    {
        EXPECT_EQ(record->cardinality, 0x7FFFFFFF);
        EXPECT_STREQ(record->name, "Tarsine Synth3");
        EXPECT_STREQ(record->vendor, "");
        EXPECT_STREQ(record->version, "3.4.1.2810");
        EXPECT_STREQ(record->sdkVersion, "VST 3.5.2");
    }
    void* object = nullptr;
    EXPECT_NE(factory->createInstance("0123456789abcdef", IComponent::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
    factory->release();
}

TEST(ProcessorComponent, WithoutDescriptionRefusesToInitializeAndStaysSilent)
{
    PluginBundle bundle(PluginBundle::Content::kNoDescription);
    PluginInstance instance(bundle);
    EXPECT_EQ(instance.mComponent->initialize(nullptr), kResultFalse);
    instance.Setup(48000.0, 256);
    std::vector<float> left, right;
    EXPECT_EQ(instance.Render(256, left, right), kResultOk);
    EXPECT_TRUE(AllEqual(left, 0, 256, 0.0f));
    EXPECT_TRUE(AllEqual(right, 0, 256, 0.0f));
    EXPECT_NE(bundle.ReadLog().find("[XML] File not found"), std::string::npos);
}

TEST(ProcessorComponent, OffersOnlyStereoOutAndMidiInWithOneEngineBlockOfLatency)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk) << bundle.ReadLog();
    EXPECT_EQ(instance.mComponent->getBusCount(kAudio, kInput), 0);
    ASSERT_EQ(instance.mComponent->getBusCount(kAudio, kOutput), 1);
    ASSERT_EQ(instance.mComponent->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(instance.mComponent->getBusCount(kEvent, kOutput), 0);
    BusInfo output{};
    instance.mComponent->getBusInfo(kAudio, kOutput, 0, output);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(output.name)), u"Stereo Out");
    EXPECT_EQ(output.channelCount, 2);
    BusInfo midi{};
    instance.mComponent->getBusInfo(kEvent, kInput, 0, midi);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(midi.name)), u"Midi In");
    EXPECT_EQ(instance.mProcessor->getLatencySamples(), 32u);

    // Arrangements: only stereo, and nothing at all, are accepted.
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement none = 0;
    EXPECT_EQ(instance.mProcessor->setBusArrangements(nullptr, 0, &stereo, 1), kResultOk);
    EXPECT_EQ(instance.mProcessor->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
    EXPECT_EQ(instance.mProcessor->setBusArrangements(nullptr, 0, nullptr, 0), kResultOk);
    EXPECT_EQ(instance.mProcessor->setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
    EXPECT_EQ(instance.mProcessor->setBusArrangements(nullptr, 0, &none, 1), kResultFalse);
    EXPECT_EQ(instance.mProcessor->canProcessSampleSize(kSample64), kResultFalse);
}

// Rendering, one case per row: the host's block size.
class ProbeRendering : public testing::TestWithParam<int32>
{
};

TEST_P(ProbeRendering, NotesSoundOneEngineBlockLaterAndAutomationReachesItsEngineBlock)
{
    const int32 blockSize = GetParam();
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk) << bundle.ReadLog();
    ASSERT_EQ(instance.Setup(48000.0, blockSize), kResultOk);
    const int64_t level = instance.FindParameter(u"Level");
    ASSERT_GE(level, 0);

    // 2048 samples in host blocks: a note at 0, the level raised at sample 1000.
    constexpr int32 kTotal = 2048;
    constexpr int32 kChangeAt = 1000;
    std::vector<float> output;
    for (int32 start = 0; start < kTotal; start += blockSize)
    {
        if (start == 0)
            instance.NoteOn(0, 60);
        if (kChangeAt >= start && kChangeAt < start + blockSize)
            instance.mChanges.Add(static_cast<ParamID>(level), kChangeAt - start, 0.75);
        std::vector<float> left, right;
        ASSERT_EQ(instance.Render(blockSize, left, right), kResultOk);
        EXPECT_EQ(left, right);
        output.insert(output.end(), left.begin(), left.end());
    }
    // The change belongs to the engine block [992, 1024) and is heard one block later.
    const size_t changedBlock = (kChangeAt / 32) * 32 + 32;
    EXPECT_TRUE(AllEqual(output, 0, 32, 0.0f)) << "the first engine block is the latency";
    EXPECT_TRUE(AllEqual(output, 32, changedBlock, 0.25f));
    EXPECT_TRUE(AllEqual(output, changedBlock, kTotal, 0.75f));
}

INSTANTIATE_TEST_SUITE_P(HostBlockSizes, ProbeRendering, testing::Values(32, 64, 256, 512, 1024));

TEST(ProcessorComponent, BlocksOfNoSamplesOrTooManyAreHarmless)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk);
    ASSERT_EQ(instance.Setup(44100.0, 8192), kResultOk);
    instance.NoteOn(0, 60);
    std::vector<float> left, right;
    EXPECT_EQ(instance.Render(0, left, right), kResultOk);
    // The note stays queued for the next real block; a block beyond the engines'
    // limit of 4096 samples is silenced whole.
    instance.NoteOn(0, 62);
    EXPECT_EQ(instance.Render(8192, left, right), kResultOk);
    EXPECT_TRUE(AllEqual(left, 0, 8192, 0.0f));
    EXPECT_TRUE(AllEqual(right, 0, 8192, 0.0f));
}

TEST(ProcessorComponent, RefusesMalformedOrUnknownValuesFromItsPeer)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk);
    FUnknownPtr<IConnectionPoint> processor(instance.mComponent);
    const int64_t level = instance.FindParameter(u"Level");
    ASSERT_GE(level, 0);

    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBinary;
        tresult mExpected;
    };
    std::vector<uint8_t> levelValue = Binary(static_cast<int32_t>(level), 4, 4);
    const float half = 0.5f;
    std::memcpy(levelValue.data() + 8, &half, 4);
    const Case cases[] = {
        {"a float for a VST parameter", levelValue, kResultOk},
        {"shorter than its header", {1, 2, 3}, kResultFalse},
        {"size field larger than the data", Binary(static_cast<int32_t>(level), 8, 4), kResultFalse},
        {"size field smaller than the data", Binary(static_cast<int32_t>(level), 2, 4), kResultFalse},
        {"8 bytes for a VST parameter", Binary(static_cast<int32_t>(level), 8, 8), kResultFalse},
        // A VST value is taken as handled; the unknown id is logged on the way.
        {"unknown VST id", Binary(55000, 4, 4), kResultOk},
        {"unknown internal id", Binary(static_cast<int32_t>(0x8000EA60u - 1), 4, 4), kResultFalse},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(processor->notify(RawParamMessage(entry.mBinary)), entry.mExpected) << entry.mName;

    const std::string log = bundle.ReadLog();
    EXPECT_NE(log.find("incoherent data sizes"), std::string::npos);
    EXPECT_NE(log.find("could not process the paramdata (id:"), std::string::npos);
    EXPECT_NE(log.find("descriptor is not initialized"), std::string::npos);

    IPtr<WrapperMessage> foreign = owned(new WrapperMessage());
    foreign->setMessageID("somethingelse");
    EXPECT_EQ(processor->notify(foreign), kResultFalse);
    EXPECT_EQ(processor->notify(nullptr), kResultFalse);
}

TEST(ProcessorComponent, TakesTheControllerLinkOnlyWhileConnected)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk);
    FUnknownPtr<IConnectionPoint> processor(instance.mComponent);
    const auto link = [] {
        IPtr<WrapperMessage> message = owned(new WrapperMessage());
        Messages::WriteControllerLink(0, message);
        return message;
    };
    EXPECT_EQ(processor->notify(link()), kResultFalse) << "no controller is connected yet";
    instance.Connect();
    EXPECT_EQ(processor->notify(link()), kResultOk);
    instance.mComponentPoint->disconnect(instance.mControllerPoint);
    EXPECT_EQ(processor->notify(link()), kResultFalse) << "the link ends with the connection";
    instance.mComponentPoint->connect(instance.mControllerPoint);
}

TEST(ControllerProcessorMessages, AValueTravelsFromControllerToProcessorAndBack)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk);
    instance.Connect();
    const int64_t level = instance.FindParameter(u"Level");
    ASSERT_GE(level, 0);
    // The processor reports a value to the controller through the same codec.
    IPtr<WrapperMessage> message = owned(new WrapperMessage());
    IPtr<Brevoni::WrapperLib::MessageAttributeList> scratch = owned(new Brevoni::WrapperLib::MessageAttributeList());
    const float value = 0.625f;
    ASSERT_TRUE(Messages::SendInternalParamMessage(static_cast<int32_t>(level), &value, 4, message, scratch));
    EXPECT_EQ(instance.mControllerPoint->notify(message), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(instance.mController->getParamNormalized(static_cast<ParamID>(level))), value);
}

TEST(ControllerMidiMapping, TheHostFindsAHelperPerControllerAndAutomationIsKept)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_EQ(instance.Initialize(), kResultOk);
    FUnknownPtr<IMidiMapping> mapping(instance.mController);
    ASSERT_TRUE(mapping);
    ParamID id = 0;
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 2, 20, id), kResultOk);
    EXPECT_EQ(static_cast<int64_t>(id), instance.FindParameter(u"MIDI CC helper 20 [3]"));
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 16, 1, id), kResultFalse);
    EXPECT_TRUE(FUnknownPtr<IUnitInfo>(instance.mController));

    const int64_t level = instance.FindParameter(u"Level");
    ASSERT_GE(level, 0);
    EXPECT_EQ(instance.mController->setParamNormalized(static_cast<ParamID>(level), 0.25), kResultOk);
    EXPECT_DOUBLE_EQ(instance.mController->getParamNormalized(static_cast<ParamID>(level)), 0.25);
    EXPECT_EQ(instance.mController->setParamNormalized(static_cast<ParamID>(level), 1.5), kResultFalse);
    EXPECT_EQ(instance.mController->setParamNormalized(static_cast<ParamID>(level), -1.0), kResultOk);
    EXPECT_DOUBLE_EQ(instance.mController->getParamNormalized(static_cast<ParamID>(level)), 0.25);
}
} // namespace TarsineTest
