// The instrument of a part slot, chosen by the controller: the processor component
// loads it (engine and parameters) and tells the controller the engines are loaded,
// and a choice naming no instrument empties the slot at once. Driven through the raw
// VST3 interfaces with the probe as the main engine, which mixes in what the parts
// play, and this product's own processor library as the part's engine.
#include "PluginInstance.h"
#include "ToneAnalysis.h"
#include "VST3/ControllerProcessorMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace TarsineTest
{
namespace
{
namespace Messages = Brevoni::WrapperLib::ControllerProcessorMessages;

// The product's own row of the instrument table, a row whose instrument has neither
// an engine nor a description here, and a row that names no instrument.
constexpr const char* kPartInstrumentName = "Tarsine Synth3";
constexpr int kPartInstrument = 7;
constexpr int kInstrumentWithoutEngine = 1;
constexpr int kUnnamedInstrument = 20;

// Internal parameters of the probe (Level's id is the controller's).
constexpr uint32_t kPresetLoading = 7;
constexpr uint32_t kEngineLoading = 8;
constexpr uint32_t kSlotChoice1 = 9;
constexpr uint32_t kSlotChoice2 = 10;

// The items of both slot choices; their texts are the base names of their rows.
struct SlotItem
{
    const char* mText;
    int mInstrument;
};
constexpr SlotItem kSlotItems[] = {
    {"", 0}, {"Tarsine", kPartInstrument}, {"Patchdeck", kInstrumentWithoutEngine}, {"", kUnnamedInstrument}};

// The value the controller sends for an item of the slot choice.
float ChoiceOf(int inInstrument)
{
    const auto count = static_cast<float>(std::size(kSlotItems));
    for (size_t item = 0; item < std::size(kSlotItems); ++item)
    {
        if (kSlotItems[item].mInstrument == inInstrument)
            return (static_cast<float>(item) + 0.5f) / count;
    }
    throw std::invalid_argument("no such item");
}

std::string SlotChoice(const std::string& inName)
{
    std::string items;
    for (const SlotItem& item : kSlotItems)
        items += "<item text=\"" + std::string(item.mText) + "\" processorvalue=\"" + std::to_string(item.mInstrument) + "\"/>";
    return "<param name=\"" + inName + "\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\">" + items + "</param>";
}

// The probe instrument, its engine mixing in its parts, whose parts may be this
// product: its engine in a folder named after it, where the instrument's library path
// says, and its description beside the probe's.
void AddPartInstrument(PluginBundle& ioBundle)
{
    namespace fs = std::filesystem;
    const fs::path module = ioBundle.GetModuleFolder();
    // Listed before the probe: a look-up by an empty name, which every library path
    // contains, would find this engine, and be heard.
    const std::string part = std::string("<processor instance=\"tarsineProcessor\" libname=\"tarsineProcessor\" libpath=\"") +
                             kPartInstrumentName + "\" libpath64=\"" + kPartInstrumentName + "\" is_main=\"0\"/>";
    std::ofstream(module / "resources" / "tarsine_vst3.xml")
        << ProbeDescription(part, SlotChoice("SlotChoice1") + SlotChoice("SlotChoice2"));
    fs::copy_file(TARSINE_PROBE_MIXER, module / "libprobeengine.so", fs::copy_options::overwrite_existing);
    fs::create_directories(module / kPartInstrumentName);
    fs::copy_file(TARSINE_PROCESSOR_LIBRARY, module / kPartInstrumentName / "libtarsineProcessor.so");
    fs::copy_file(fs::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources" / "tarsine_vst3.xml",
                  module / "resources" / (std::string(kPartInstrumentName) + ".xml"));
    std::ofstream(module / "resources" / "log.conf", std::ios::app) << "audio_engine debug\nprocess debug\n";
}

// Stands between the processor component and the controller and keeps the float
// values of the internal parameters the processor sends.
class ProcessorTap : public IConnectionPoint
{
public:
    explicit ProcessorTap(IConnectionPoint* inController) : mController(inController) {}

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* inMessage) override
    {
        int32_t id = 0;
        const void* data = nullptr;
        uint64_t size = 0;
        if (Messages::ReadInternalParamMessage(inMessage, &id, &data, &size) && size == sizeof(float))
        {
            float value = 0.0f;
            std::memcpy(&value, data, sizeof(value));
            const std::lock_guard<std::mutex> lock(mMutex);
            mValues.emplace_back(id, value);
        }
        return mController->notify(inMessage);
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    size_t Count(uint32_t inIndex, float inValue)
    {
        const auto id = static_cast<int32_t>(0x80000000u | inIndex);
        const std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<size_t>(std::count(mValues.begin(), mValues.end(), std::make_pair(id, inValue)));
    }

private:
    IConnectionPoint* mController;
    std::mutex mMutex;
    std::vector<std::pair<int32_t, float>> mValues;
};

class PartInstrumentSlot : public ::testing::Test
{
protected:
    static constexpr double kRate = 48000.0;
    static constexpr int32 kBlock = 480;
    static constexpr float kMainLevel = 0.5f;

    PartInstrumentSlot()
    {
        AddPartInstrument(mBundle);
        mBundle.Load();
        mInstance = std::make_unique<PluginInstance>(mBundle);
        EXPECT_EQ(mInstance->Initialize(), kResultOk) << mBundle.ReadLog();
        mComponentPoint = FUnknownPtr<IConnectionPoint>(mInstance->mComponent);
        mControllerPoint = FUnknownPtr<IConnectionPoint>(mInstance->mController);
        mTap = std::make_unique<ProcessorTap>(mControllerPoint);
        mComponentPoint->connect(mTap.get());
        mControllerPoint->connect(mComponentPoint);
        EXPECT_EQ(mInstance->Setup(kRate, kBlock), kResultOk);
        // The main engine plays a constant while a key is held: what a part adds shows.
        const int64_t level = mInstance->FindParameter(u"Level");
        EXPECT_GE(level, 0);
        mInstance->mChanges.Add(static_cast<ParamID>(level), 0, kMainLevel);
        Render(kBlock);
    }

    ~PartInstrumentSlot() override
    {
        mComponentPoint->disconnect(mTap.get());
        mControllerPoint->disconnect(mComponentPoint);
        mComponentPoint = nullptr;
        mControllerPoint = nullptr;
        mInstance.reset();
    }

    // What the controller does to change a part's instrument: it announces one engine
    // load (the processor holds its blocks from then on), chooses, waits for the
    // processor to report the engines loaded, and ends the load. The processor reports
    // on its message thread's timer.
    void ChooseInstrument(uint32_t inSlotChoice, int inInstrument)
    {
        const size_t reported = mTap->Count(kEngineLoading, 0.0f);
        mInstance->SendInternal(kEngineLoading, 1.0f);
        mInstance->SendInternal(inSlotChoice, ChoiceOf(inInstrument));
        for (int waited = 0; waited < 5000 && mTap->Count(kEngineLoading, 0.0f) == reported; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(mTap->Count(kEngineLoading, 0.0f), reported + 1) << "the controller never heard the engines loaded";
        mInstance->SendInternal(kPresetLoading, 0.0f);
    }

    // The left channel of inFrames samples; a key held from inNoteAt on.
    std::vector<float> Render(size_t inFrames, long inNoteAt = -1)
    {
        std::vector<float> output;
        std::vector<float> left, right;
        for (size_t start = 0; start < inFrames; start += kBlock)
        {
            if (inNoteAt >= 0 && static_cast<size_t>(inNoteAt) >= start && static_cast<size_t>(inNoteAt) < start + kBlock)
                mInstance->NoteOn(static_cast<int32>(static_cast<size_t>(inNoteAt) - start), 60);
            EXPECT_EQ(mInstance->Render(kBlock, left, right), kResultOk);
            output.insert(output.end(), left.begin(), left.end());
        }
        return output;
    }

    void ReleaseKey()
    {
        mInstance->NoteOff(0, 60);
        Render(kBlock);
    }

    PluginBundle mBundle{PluginBundle::Content::kProbeInstrument, false};
    // Goes after the instance: the processor's message-thread timer may still be in a
    // send to the tap when the test disconnects it.
    std::unique_ptr<ProcessorTap> mTap;
    std::unique_ptr<PluginInstance> mInstance;
    IPtr<IConnectionPoint> mComponentPoint;
    IPtr<IConnectionPoint> mControllerPoint;
};

// What the part plays, without the main engine's constant.
std::vector<float> PartOnly(std::vector<float> inOutput, float inMainLevel)
{
    for (float& sample : inOutput)
        sample -= inMainLevel;
    return inOutput;
}

TEST_F(PartInstrumentSlot, AChosenInstrumentLoadsItsEngineAndTheNextNoteSoundsOnIt)
{
    ChooseInstrument(kSlotChoice1, kPartInstrument);
    const std::string log = mBundle.ReadLog();
    EXPECT_NE(log.find(std::string("[Processor] Loading Params and Engine on slot 1 instrument id = ") + kPartInstrumentName),
              std::string::npos)
        << log;

    const Tone tone = MeasureTone(PartOnly(Render(kToneStart + kToneLength, kNoteStart), kMainLevel), kRate);
    EXPECT_GT(RmsDecibels(tone), -40.0) << "the part is silent";
    const double strongest = StrongestPartial(tone);
    // The default patch may sit an octave below the key it plays.
    const double fundamental = std::fabs(strongest - kMiddleC / 2.0) < kMiddleC / 2.0 * 0.01 ? kMiddleC / 2.0 : kMiddleC;
    EXPECT_NEAR(strongest, fundamental, fundamental * 0.01);

    // Chosen again, it is already there: the engine keeps playing the held key.
    ChooseInstrument(kSlotChoice1, kPartInstrument);
    EXPECT_NE(mBundle.ReadLog().find(std::string("[Processor] ") + kPartInstrumentName + " already loaded on slot 1"),
              std::string::npos);
    const Tone again = MeasureTone(PartOnly(Render(kToneStart + kToneLength), kMainLevel), kRate);
    EXPECT_NEAR(RmsDecibels(again), RmsDecibels(tone), 3.0) << "the held note was lost";
    EXPECT_EQ(mInstance->mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(mInstance->mAudioAllocations.mFrees, 0u);
}

TEST_F(PartInstrumentSlot, AChoiceOfNoInstrumentEmptiesTheSlotAndTheMainEngineGoesOnAtOnce)
{
    struct Case
    {
        const char* mName;
        int mInstrument;
    };
    const Case cases[] = {{"no instrument", 0}, {"an id whose row names no instrument", kUnnamedInstrument}};
    // The instrument without an engine runs on the main engine's library: a probe
    // whose level is 0 on slot 2. It keeps the multi sounding, since a multi whose
    // parts are all empty is silent.
    ChooseInstrument(kSlotChoice2, kInstrumentWithoutEngine);
    for (const Case& row : cases)
    {
        ChooseInstrument(kSlotChoice1, kPartInstrument);
        const std::vector<float> loaded = PartOnly(Render(kToneStart, kNoteStart), kMainLevel);
        EXPECT_GT(*std::max_element(loaded.begin(), loaded.end()), 0.01f) << row.mName << ": the part plays";

        // The key is still held: the emptied slot stops playing it in the next block.
        ChooseInstrument(kSlotChoice1, row.mInstrument);
        const std::vector<float> emptied = Render(kToneStart);
        constexpr size_t kLatency = 2 * 32;
        EXPECT_TRUE(std::all_of(emptied.begin() + kLatency, emptied.end(), [](float inSample) { return inSample == kMainLevel; }))
            << row.mName << ": only the main engine's constant is heard";
        ReleaseKey();
    }
    EXPECT_EQ(mInstance->mAudioAllocations.mAllocations, 0u);
    EXPECT_EQ(mInstance->mAudioAllocations.mFrees, 0u);
}
} // namespace
} // namespace TarsineTest
