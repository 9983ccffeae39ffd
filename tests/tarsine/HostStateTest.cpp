// The host state of both components, saved and restored through the raw VST3
// interfaces as a host does when it saves and reopens a project.
#include "PluginInstance.h"
#include "ToneAnalysis.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetData.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

namespace TarsineTest
{
namespace
{
using Brevoni::JuceBrevoniLib::PresetData;

std::string GetState(IComponent& inComponent)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    EXPECT_EQ(inComponent.getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
}

std::string GetState(IEditController& inController)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    EXPECT_EQ(inController.getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
}

template <typename Component>
tresult SetState(Component& ioComponent, const std::string& inBytes)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<char*>(inBytes.data()), static_cast<TSize>(inBytes.size())));
    return ioComponent.setState(stream);
}

std::string PresetBytes(const std::map<std::string, float>& inValues)
{
    PresetData preset;
    preset.mId.mName = "Loud";
    preset.mId.mPack = "Tests";
    preset.mId.mInstrumentId = 7;
    preset.mParams = inValues;
    std::ostringstream archive;
    Brevoni::JuceBrevoniLib::WritePresetDataToStream(archive, preset);
    return archive.str();
}

// A ready instance: both components initialised, connected and processing.
struct ReadyInstance
{
    explicit ReadyInstance(PluginBundle& ioBundle) : mInstance(ioBundle)
    {
        EXPECT_EQ(mInstance.Initialize(), kResultOk);
        mInstance.Connect();
        EXPECT_EQ(mInstance.Setup(48000.0, 512), kResultOk);
    }

    // inFrames samples of the left channel, a note starting with the first block.
    std::vector<float> Play(int32 inFrames, int16 inPitch = 60)
    {
        std::vector<float> output;
        for (int32 done = 0; done < inFrames; done += 512)
        {
            if (done == 0)
                mInstance.NoteOn(0, inPitch);
            std::vector<float> left, right;
            EXPECT_EQ(mInstance.Render(512, left, right), kResultOk);
            output.insert(output.end(), left.begin(), left.end());
        }
        return output;
    }

    // One block without a note: parameter changes reach the engine.
    void Settle()
    {
        std::vector<float> left, right;
        EXPECT_EQ(mInstance.Render(512, left, right), kResultOk);
    }

    void Restore(const std::string& inComponentState, const std::string& inControllerState)
    {
        EXPECT_EQ(SetState(*mInstance.mComponent, inComponentState), kResultOk);
        EXPECT_EQ(SetConfirmedControllerState(inControllerState), kResultOk);
    }

    tresult SetConfirmedControllerState(const std::string& inBytes)
    {
        IPtr<MemoryStream> stream =
            owned(new MemoryStream(const_cast<char*>(inBytes.data()), static_cast<TSize>(inBytes.size())));
        return mInstance.SetControllerStateAndAwaitConfirmation(stream);
    }

    PluginInstance mInstance;
};

// ---------------------------------------------------------------- the probe engine: exact samples

class ProbeState : public ::testing::Test
{
protected:
    PluginBundle mBundle{PluginBundle::Content::kProbeInstrument};
};

TEST_F(ProbeState, ARestoredStateGivesTheSameBytesBackAndTheSameSound)
{
    ReadyInstance first(mBundle);
    const int64_t level = first.mInstance.FindParameter(u"Level");
    ASSERT_GE(level, 0);
    first.mInstance.mChanges.Add(static_cast<ParamID>(level), 0, 0.75);
    first.Play(512);
    const std::string componentState = GetState(*first.mInstance.mComponent);
    const std::string controllerState = GetState(*first.mInstance.mController);
    ASSERT_EQ(componentState.rfind("22 serialization::archive 10 0 7", 0), 0u) << componentState.substr(0, 60);

    ReadyInstance second(mBundle);
    second.Restore(componentState, controllerState);
    EXPECT_EQ(GetState(*second.mInstance.mComponent), componentState);
    EXPECT_EQ(GetState(*second.mInstance.mController), controllerState);
    const std::vector<float> sound = second.Play(2048);
    EXPECT_FLOAT_EQ(sound.back(), 0.75f) << mBundle.ReadLog();
}

TEST_F(ProbeState, APresetFilesBytesPlayThatPreset)
{
    ReadyInstance instance(mBundle);
    const std::string preset = PresetBytes({{"Level", 0.6f}});
    instance.Restore(preset, preset);
    EXPECT_FLOAT_EQ(instance.Play(2048).back(), 0.6f);
}

TEST_F(ProbeState, TheProcessorWaitsForTheControllerWhicheverStateComesFirst)
{
    const std::string preset = PresetBytes({{"Level", 0.6f}});
    ReadyInstance waiting(mBundle);
    ASSERT_EQ(SetState(*waiting.mInstance.mComponent, preset), kResultOk);
    EXPECT_FLOAT_EQ(waiting.Play(2048).back(), 0.0f) << "silent until the controller has its state too";
    ASSERT_EQ(waiting.SetConfirmedControllerState(preset), kResultOk);
    EXPECT_FLOAT_EQ(waiting.Play(2048).back(), 0.6f);

    // The controller announces its state first and confirms once the processor has
    // applied its own.
    ReadyInstance early(mBundle);
    IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<char*>(preset.data()), static_cast<TSize>(preset.size())));
    const size_t confirmed = early.mInstance.mRelay->mConfirmed.load();
    early.mInstance.mRelay->ExpectStateAnnouncement();
    ASSERT_EQ(early.mInstance.mController->setState(stream), kResultOk);
    ASSERT_EQ(SetState(*early.mInstance.mComponent, preset), kResultOk);
    for (int attempt = 0; attempt < 1000 && early.mInstance.mRelay->mConfirmed.load() <= confirmed; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FLOAT_EQ(early.Play(2048).back(), 0.6f);
}

TEST_F(ProbeState, AStateThatIsNoPresetIsRefusedAndTheRunningStateKept)
{
    ReadyInstance instance(mBundle);
    instance.Restore(PresetBytes({{"Level", 0.6f}}), PresetBytes({{"Level", 0.6f}}));
    const std::string before = GetState(*instance.mInstance.mComponent);
    const std::string controllerBefore = GetState(*instance.mInstance.mController);

    std::string newer = before;
    newer.replace(0, std::string("22 serialization::archive 10 0 7").size(), "22 serialization::archive 10 0 10");
    const std::string refused[] = {newer, "random bytes \x01\x02\xff that are no archive", before.substr(0, before.size() / 2)};
    for (const std::string& bytes : refused)
    {
        EXPECT_EQ(SetState(*instance.mInstance.mComponent, bytes), kResultFalse) << bytes.substr(0, 40);
        EXPECT_EQ(SetState(*instance.mInstance.mController, bytes), kResultFalse) << bytes.substr(0, 40);
    }
    EXPECT_EQ(SetState(*instance.mInstance.mComponent, ""), kResultOk) << "an empty state changes nothing";
    EXPECT_EQ(instance.mInstance.mComponent->setState(nullptr), kResultOk);
    EXPECT_EQ(GetState(*instance.mInstance.mComponent), before);
    EXPECT_EQ(GetState(*instance.mInstance.mController), controllerBefore);
    EXPECT_FLOAT_EQ(instance.Play(2048).back(), 0.6f);
}

// A session whose one half does not read (cut short, overwritten): what the other half
// holds plays from the first note, with no wait for a hand-shake that cannot end, the
// host reads the session's value and the user is told. The host gives both halves as
// VST3 hosts do: the component's, the controller's copy of it, the controller's own.
TEST_F(ProbeState, AStateWhoseOneHalfDoesNotReadPlaysTheOtherHalfAtOnce)
{
    const std::string session = PresetBytes({{"Level", 0.6f}});
    const std::string damaged = "random bytes \x01\x02\xff that are no archive";
    struct Case
    {
        const char* mName;
        std::string mComponent;
        std::string mController;
    };
    const Case cases[] = {{"the component's half damaged", damaged, session},
                          {"the controller's half damaged", session, damaged}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ReadyInstance instance(mBundle);
        const int64_t level = instance.mInstance.FindParameter(u"Level");
        ASSERT_GE(level, 0);
        SetState(*instance.mInstance.mComponent, c.mComponent);
        IPtr<MemoryStream> copy =
            owned(new MemoryStream(const_cast<char*>(c.mComponent.data()), static_cast<TSize>(c.mComponent.size())));
        EXPECT_EQ(instance.mInstance.mController->setComponentState(copy), kResultOk);
        SetState(*instance.mInstance.mController, c.mController);

        // 2048 frames at 48 kHz, under 50 ms from the note on.
        const std::vector<float> sound = instance.Play(2048);
        const double peak = *std::max_element(sound.begin() + 1024, sound.end());
        EXPECT_NEAR(20.0 * std::log10(std::max(peak, 1e-9) / 0.6), 0.0, 1.0) << mBundle.ReadLog();
        EXPECT_NEAR(instance.mInstance.mController->getParamNormalized(static_cast<ParamID>(level)), 0.6, 1e-6);
        EXPECT_NE(mBundle.ReadLog().find("Some of this session's instrument settings could not be read: the sound "
                                         "saved with it is in use."),
                  std::string::npos);
    }
}

// ---------------------------------------------------------------- the real instrument: pitch and level

struct SoundMeasure
{
    double mRms = 0.0;
    // Upward zero crossings per second: the pitch of a simple tone.
    double mCrossingRate = 0.0;
};

SoundMeasure Measure(const std::vector<float>& inSamples, size_t inBegin)
{
    SoundMeasure measure;
    size_t crossings = 0;
    for (size_t i = inBegin; i < inSamples.size(); ++i)
    {
        measure.mRms += double(inSamples[i]) * inSamples[i];
        if (i > inBegin && inSamples[i - 1] < 0.0f && inSamples[i] >= 0.0f)
            ++crossings;
    }
    const double count = static_cast<double>(inSamples.size() - inBegin);
    measure.mRms = std::sqrt(measure.mRms / count);
    measure.mCrossingRate = crossings * 48000.0 / count;
    return measure;
}

class InstrumentState : public ::testing::Test
{
protected:
    PluginBundle mBundle{PluginBundle::Content::kBuiltInstrument};
};

TEST_F(InstrumentState, AStateWithChangedParametersComesBackWithItsValuesAndItsSound)
{
    constexpr int32 kFrames = 48000 / 2;
    constexpr size_t kSettled = 4800;
    // A preset file's bytes given as the state: the octave and filter of both parts.
    ReadyInstance edited(mBundle);
    const std::string preset = PresetBytes({{"Volume", 0.3f}, {"PROG1_Osc1Rng", 1.0f}, {"PROG2_Osc1Rng", 1.0f},
                                            {"PROG1_LpfCut", 0.4f}, {"PROG2_LpfCut", 0.4f}});
    edited.Restore(preset, preset);
    edited.Settle();
    const SoundMeasure changed = Measure(edited.Play(kFrames), kSettled);
    const std::string componentState = GetState(*edited.mInstance.mComponent);
    const std::string controllerState = GetState(*edited.mInstance.mController);

    ReadyInstance restored(mBundle);
    restored.Restore(componentState, controllerState);
    EXPECT_EQ(GetState(*restored.mInstance.mComponent), componentState);
    restored.Settle();
    const SoundMeasure again = Measure(restored.Play(kFrames), kSettled);
    PresetData stored;
    std::istringstream archive(componentState);
    Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(stored, archive);
    EXPECT_NEAR(stored.mParams.at("Volume"), 0.3f, 1e-6f);
    EXPECT_NEAR(stored.mParams.at("PROG1_LpfCut"), 0.4f, 1e-6f);
    // Volume 0.3 and a closed filter leave a quiet but clearly sounding note.
    EXPECT_GT(again.mRms, 0.002);
    // Oscillators start at a phase taken from the clock: level and pitch, not samples.
    // Over half a second the crossings of two slightly detuned oscillators move with
    // those phases by several percent; the octave the state changed is a factor of two.
    EXPECT_NEAR(again.mRms, changed.mRms, changed.mRms * 0.1);
    EXPECT_NEAR(again.mCrossingRate, changed.mCrossingRate, changed.mCrossingRate * 0.15);
}

// Effect kinds other than the defaults with settings of their own, the line's and the
// unit's settings apart from their types' starting values: a reopened project, whose
// state gives the settings before the types, must bring back every one of them and the
// same sound, into an instance that has not played yet and into one that has.
TEST_F(InstrumentState, EffectSettingsComeBackWithTheirTypesAndTheSound)
{
    const auto kFrames = static_cast<int32>(kToneSeconds * 48000.0);
    const std::map<std::string, float> effects = {
        {"PROG1_Ef1Typ", 0.4f}, {"PROG1_Ef1DW", 0.8f}, {"PROG1_Ef1Pr1", 0.9f}, {"PROG1_Ef1Pr2", 0.2f},
        {"PROG1_Ef1Out", 0.6f}, {"FX1Typ", 0.5f},      {"FX1DW", 0.35f},       {"FX1P1", 0.3f},
        {"FX1P4", 0.2f},        {"FX1Out", 0.5f}};
    std::map<std::string, float> values = effects;
    values["Volume"] = 0.5f;
    const std::string preset = PresetBytes(values);
    const auto expectEffects = [&effects](const std::string& inState, const char* inWhose) {
        PresetData stored;
        std::istringstream archive(inState);
        Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(stored, archive);
        for (const auto& [name, value] : effects)
        {
            ASSERT_EQ(stored.mParams.count(name), 1u) << inWhose << ": " << name;
            EXPECT_NEAR(stored.mParams.at(name), value, 1e-4f) << inWhose << ": " << name;
        }
    };

    ReadyInstance edited(mBundle);
    edited.Restore(preset, preset);
    edited.Settle();
    const Tone changed = MeasureTone(edited.Play(kFrames), 48000.0);
    const std::string componentState = GetState(*edited.mInstance.mComponent);
    const std::string controllerState = GetState(*edited.mInstance.mController);
    expectEffects(componentState, "the processor");
    expectEffects(controllerState, "the controller");
    EXPECT_GT(RmsDecibels(changed), -70.0);

    for (const bool playedBefore : {false, true})
    {
        SCOPED_TRACE(playedBefore ? "an instance that has played" : "a fresh instance");
        ReadyInstance restored(mBundle);
        if (playedBefore)
            restored.Settle();
        restored.Restore(componentState, controllerState);
        restored.Settle();
        const Tone again = MeasureTone(restored.Play(kFrames), 48000.0);
        EXPECT_EQ(GetState(*restored.mInstance.mComponent), componentState);
        expectEffects(GetState(*restored.mInstance.mController), "the restored controller");
        EXPECT_GT(RmsDecibels(again), -70.0) << "not silent after the state";
        ExpectSameSound(changed, again);
    }
}

// A session an earlier version saved with the lower line's dry/wet and output at zero,
// a legal setting: it comes back with them at zero, in both components, and saved
// again it keeps them. A restored state never gets a type's starting values.
TEST_F(InstrumentState, ALowerEffectLineSavedAtZerosComesBackAtZeros)
{
    const std::map<std::string, float> zeros = {
        {"MultiMod", 1.0f}, {"PROG2_Ef1Typ", 0.2f}, {"PROG2_Ef1DW", 0.0f}, {"PROG2_Ef1Out", 0.0f}};
    const std::string preset = PresetBytes(zeros);
    ReadyInstance restored(mBundle);
    restored.Restore(preset, preset);
    restored.Settle();
    restored.Play(48000 / 4, 48);
    for (const auto& [whose, state] : {std::pair{"the processor", GetState(*restored.mInstance.mComponent)},
                                       std::pair{"the controller", GetState(*restored.mInstance.mController)}})
    {
        PresetData stored;
        std::istringstream archive(state);
        Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(stored, archive);
        for (const auto& [name, value] : zeros)
        {
            ASSERT_EQ(stored.mParams.count(name), 1u) << whose << ": " << name;
            EXPECT_NEAR(stored.mParams.at(name), value, 1e-4f) << whose << ": " << name;
        }
    }
}

TEST_F(InstrumentState, TheFactoryDefaultPresetSoundsAsAFreshInstance)
{
    const auto kFrames = static_cast<int32>(kToneSeconds * 48000.0);
    std::ifstream file(std::string(TARSINE_TEST_SOURCE_DIR) + "/../../resources/preset/Tarsine Synth3/Factory/Factory/Default",
                       std::ios::binary);
    const std::string preset{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(preset.rfind("22 serialization::archive", 0), 0u) << "the factory Default preset ships in resources";

    ReadyInstance fresh(mBundle);
    fresh.Settle();
    const Tone freshTone = MeasureTone(fresh.Play(kFrames), 48000.0);
    ReadyInstance loaded(mBundle);
    loaded.Restore(preset, preset);
    loaded.Settle();
    ExpectSameSound(freshTone, MeasureTone(loaded.Play(kFrames), 48000.0));
}
} // namespace
} // namespace TarsineTest
