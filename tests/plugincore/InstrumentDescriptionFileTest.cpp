// The description files as shipped: the instrument's own, bound against the built
// engine library, and the small hand-written one of these tests.
#include "DescriptionLoading.h"
#include "ParametersModifierTestSupport.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/PresetParamWrapper.h"
#include "Params/ParamIds.h"
#include "basictools/ProductVersion.h"
#include "basictools/platform/DynamicLibrary.h"
#include "processor/interface/ProcessorInterface.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;

namespace
{
const std::string kResources = TARSINE_RESOURCES_DIR;
const std::string kFixtures = std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures";

// The parameters the engine announces, by name, as the plug-in collects them, with
// the values a fresh processor reads back once its first block has run the commands
// queued while it was built: the engine's own default patch.
class EngineParameters
{
public:
    EngineParameters()
    {
        if (!mLibrary.Open(TARSINE_PROCESSOR_LIBRARY))
            throw std::runtime_error(mLibrary.GetLastError());
        const auto getFactory =
            mLibrary.GetFunction<Processor::GetProcessorFactoryFunction>(Processor::kGetProcessorFactoryName);
        Processor::IProcessorFactory* factory = getFactory();
        Processor::IProcessor* processor = factory->CreateProcessor();
        processor->Init(nullptr, false, 0);
        RunFirstBlock(*processor);
        for (int32_t index = 0; index < processor->GetParameterCount(); ++index)
        {
            Processor::ParamInfo info;
            int32_t id = -1;
            float value = -1.0f;
            if (processor->GetParameterInfo(index, &id, &info) && processor->GetParameter(index, &value))
            {
                mByName.emplace(info.mName, info);
                mValues.emplace(info.mName, value);
            }
        }
        mCount = processor->GetParameterCount();
        delete processor;
        delete factory;
    }

    int32_t GetCount() const { return mCount; }
    const std::map<std::string, Processor::ParamInfo>& GetByName() const { return mByName; }
    float GetValue(const std::string& inName) const { return mValues.at(inName); }

private:
    static void RunFirstBlock(Processor::IProcessor& ioProcessor)
    {
        auto& v4 = dynamic_cast<Processor::IProcessor_V4&>(ioProcessor);
        constexpr float kRate = 48000.0f;
        const int32_t block = v4.SetupProcessing(kRate);
        float rate = kRate;
        ioProcessor.SetSampleRate(&rate);
        std::vector<float> left(static_cast<size_t>(block));
        std::vector<float> right(static_cast<size_t>(block));
        float* channels[2] = {left.data(), right.data()};
        Processor::BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = block;
        data.mTransportV3.mSampleRate = kRate;
        ioProcessor.BeginParameterChanges();
        ioProcessor.EndParameterChanges();
        ASSERT_TRUE(v4.ProcessBlockV4(&data));
    }

    Platform::DynamicLibrary mLibrary;
    std::map<std::string, Processor::ParamInfo> mByName;
    std::map<std::string, float> mValues;
    int32_t mCount = 0;
};

class InstrumentDescriptionFile : public DescriptionTest
{
protected:
    // A private copy: the loader reads a path once per process.
    int32_t LoadCopy(const std::string& inSource, const std::string& inResources)
    {
        Resources::GetInstance()->SetResourcesFolder(inResources);
        std::ifstream source(inSource);
        std::stringstream text;
        text << source.rdbuf();
        return LoadPath(WriteFile("copy" + std::to_string(mNbFiles++) + ".xml", text.str()));
    }

    // The descriptors the file itself declares, without those the loader adds.
    static std::vector<const ParamDescriptor*> FileDescriptors()
    {
        uint32_t firstReservedVst = 0;
        uint32_t firstReservedInternal = 0;
        EXPECT_TRUE(Instrument().GetDescriptorIndexFromName("VST_ProgramChange", firstReservedVst));
        EXPECT_TRUE(Instrument().GetDescriptorIndexFromName("__Mapped__0", firstReservedInternal));
        std::vector<const ParamDescriptor*> descriptors;
        for (uint32_t index = 0; index < firstReservedVst; ++index)
            descriptors.push_back(&Instrument().GetDescriptor(index));
        for (uint32_t index = ParamIds::kInternalFlag; index < firstReservedInternal; ++index)
            descriptors.push_back(&Instrument().GetDescriptor(index));
        return descriptors;
    }
};
} // namespace

TEST_F(InstrumentDescriptionFile, TheInstrumentsFileLoadsAndBindsEveryEngineParameterOnce)
{
    ASSERT_EQ(LoadCopy(kResources + "/tarsine_vst3.xml", kResources), ContentLoader::kReadOk);
    const EngineParameters engine;
    ASSERT_EQ(engine.GetCount(), 1114);
    ASSERT_EQ(engine.GetByName().size(), 1114u) << "the engine's names are unique";

    const ProcessorDescriptor& main = ProcessorDescriptors::GetInstance()->GetDescriptor(0);
    EXPECT_EQ(main.mName, "tarsineProcessor");
    EXPECT_EQ(main.mType, "./libtarsineProcessor.so");

    std::map<std::string, int> bindings;
    for (const ParamDescriptor* descriptor : FileDescriptors())
    {
        if (!descriptor->mSendToEngine)
            continue;
        const std::string& engineName = descriptor->mProcessorParamName;
        ++bindings[engineName];
        EXPECT_EQ(descriptor->mProcessorInstanceIndex, 0) << descriptor->mName;
        const auto found = engine.GetByName().find(engineName);
        ASSERT_NE(found, engine.GetByName().end()) << descriptor->mName << " binds to " << engineName;

        // The values the plug-in will send must lie within the engine's steps.
        const Processor::ParamInfo& info = found->second;
        if (info.mValuesNb > 0)
        {
            EXPECT_TRUE(descriptor->mIsDiscrete) << engineName;
            EXPECT_EQ(descriptor->mItemNames.size(), static_cast<size_t>(info.mValuesNb)) << engineName;
        }
        const size_t steps = info.mValuesNb > 0 ? static_cast<size_t>(info.mValuesNb) : descriptor->mItemNames.size();
        for (const int32_t value : descriptor->mItemProcessorValues)
            EXPECT_LT(static_cast<size_t>(value), steps) << engineName;
        EXPECT_EQ(descriptor->mDefaultValue.IsData(), info.mType == Processor::ParamInfo::kType_Data) << engineName;
    }
    EXPECT_EQ(bindings.size(), engine.GetByName().size()) << "every engine parameter is bound";
    for (const auto& [name, count] : bindings)
        EXPECT_EQ(count, 1) << name << " is bound more than once";
}

// A fresh instance must play the engine's own default patch, so what the plug-in sends
// at start-up is what the engine already holds.
TEST_F(InstrumentDescriptionFile, TheDefaultsAreWhatTheEnginesDefaultPatchReadsBack)
{
    ASSERT_EQ(LoadCopy(kResources + "/tarsine_vst3.xml", kResources), ContentLoader::kReadOk);
    const EngineParameters engine;
    // The engine converts the Y points of the first part's velocity and aftertouch
    // curves to and from its bipolar range but not the second part's, while both
    // parts share one description element, which follows the part a fresh instance
    // plays (the reason is kept beside the rows in tools/data/parameter_table.tsv).
    const std::set<std::string> kept = {"PROG2_VeloY0", "PROG2_VeloY1", "PROG2_AfterY0", "PROG2_AfterY1"};
    size_t compared = 0;
    for (const ParamDescriptor* descriptor : FileDescriptors())
    {
        const std::string& engineName = descriptor->mProcessorParamName;
        if (!descriptor->mSendToEngine || descriptor->mDefaultValue.IsData() || kept.count(engineName) != 0)
            continue;
        ASSERT_EQ(engine.GetByName().count(engineName), 1u) << engineName;
        const Processor::ParamInfo& info = engine.GetByName().at(engineName);
        const float readBack = engine.GetValue(engineName);
        const float value = descriptor->mDefaultValue.GetFloat();
        ++compared;
        if (!descriptor->mIsDiscrete)
        {
            EXPECT_NEAR(value, readBack, 1e-4f) << engineName;
            continue;
        }
        // The default item's engine value against the step the plug-in reads the
        // engine's value as (a switch reads back 0.25 or 0.75).
        const size_t items = descriptor->mItemNames.size();
        const auto steps = static_cast<double>(info.mValuesNb > 0 ? static_cast<size_t>(info.mValuesNb) : items);
        const auto position = static_cast<size_t>(std::lround(value * static_cast<float>(items - 1)));
        ASSERT_LT(position, descriptor->mItemProcessorValues.size()) << engineName;
        const double readStep = std::min(std::floor(steps * static_cast<double>(readBack)), steps - 1.0);
        EXPECT_EQ(descriptor->mItemProcessorValues[position], static_cast<int32_t>(readStep))
            << engineName << " reads back " << readBack;
    }
    const auto floats = std::count_if(engine.GetByName().begin(), engine.GetByName().end(), [](const auto& inEntry) {
        return inEntry.second.mType == Processor::ParamInfo::kType_Float;
    });
    EXPECT_EQ(compared + kept.size(), static_cast<size_t>(floats)) << "every engine value is compared or named";
}

// Whatever compares the whole instrument walks each list up to its closing parameter:
// it must stay the last the file declares (the loader's own parameters follow), and
// it is no sound setting of its own.
TEST_F(InstrumentDescriptionFile, EachListEndsWithItsClosingParameterThatIsNeverStored)
{
    ASSERT_EQ(LoadCopy(kResources + "/tarsine_vst3.xml", kResources), ContentLoader::kReadOk);
    const std::pair<std::string, std::string> closings[] = {{"LastVSTParam", "VST_ProgramChange"},
                                                            {"LastInternalParam", "__Mapped__0"}};
    for (const auto& [name, firstAdded] : closings)
    {
        uint32_t closing = 0;
        uint32_t added = 0;
        ASSERT_TRUE(Instrument().GetDescriptorIndexFromName(name, closing)) << name;
        ASSERT_TRUE(Instrument().GetDescriptorIndexFromName(firstAdded, added)) << firstAdded;
        EXPECT_EQ(closing + 1, added) << name;
        const ParamDescriptor& last = Named(name);
        EXPECT_TRUE(last.mStorageFlags.test(ParamDescriptor::kDoesNotModifyPreset)) << name;
        EXPECT_FALSE(last.mStorageFlags.test(ParamDescriptor::kSavedInHostState)) << name;
        EXPECT_FALSE(last.mStorageFlags.test(ParamDescriptor::kSavedInPreset)) << name;
        EXPECT_FALSE(last.mSendToEngine) << name;
    }
}

TEST_F(InstrumentDescriptionFile, TheInstrumentsFileDeclaresEveryWellKnownParameter)
{
    ASSERT_EQ(LoadCopy(kResources + "/tarsine_vst3.xml", kResources), ContentLoader::kReadOk);
    const char* const wellKnown[] = {"KeyboardNote1",
                                     "NoteColor1",
                                     "SlotChoice1",
                                     "ControllerTabSelect1",
                                     "PresetLoading",
                                     "BuildNumber",
                                     "PresetMode",
                                     "EngineLoading",
                                     "StateSynchronisation",
                                     "GUI Size",
                                     "Anti-aliasing",
                                     "FrameLimiter",
                                     "Mono",
                                     "MapAssignModeOn",
                                     "MapControllerTab",
                                     "MapFilterMode",
                                     "Macro Edited",
                                     "MacroAssignIndex",
                                     "CurrentMapAssignTargetParamId",
                                     "FirstPlayableNote",
                                     "MIDITakeOverMode",
                                     "MIDIAccelerationMode",
                                     "Split Mode",
                                     "Split Point",
                                     "Bass On/Off",
                                     "Grey Keys",
                                     "Lower Split",
                                     "Upper Split",
                                     "MIDI Mode",
                                     "Slot1_LowNote",
                                     "Slot1_HighNote",
                                     "Slot1_MidiChannel",
                                     "Slot1_Transpose",
                                     "Slot1_TransposeOctave",
                                     "Slot2_LowNote",
                                     "Slot2_HighNote",
                                     "Slot2_MidiChannel",
                                     "Slot2_Transpose",
                                     "Slot2_TransposeOctave"};
    for (const char* name : wellKnown)
        EXPECT_NO_THROW(Named(name)) << name;
    EXPECT_EQ(Named("KeyboardNote128").mDisplayName, "Keyboard Note 128");
    EXPECT_EQ(Named("PresetLoading").mProcessorParamName, "PresetLoading");

    uint32_t index = 0;
    ASSERT_EQ(Instrument().GetIndexFromSteinbergId(129, index), InstrumentParamDesc::kResultOk);
    EXPECT_EQ(Instrument().GetDescriptor(index).mName, "VST3_PitchBend");
    EXPECT_EQ(Instrument().GetDescriptor(index).mProcessorParamName, "PWheel");
    EXPECT_EQ(Named("PROG2_Ef1Typ").mDisplayName, "Lower Effect 1 Type");
    EXPECT_EQ(Named("FX2DW").mDisplayName, "FX 2 Dry/Wet");
    EXPECT_FLOAT_EQ(Named("MasTune").mMapping.NormalizedToPlain(Named("MasTune").mDefaultValue.GetFloat()), 440.0f);
}

TEST_F(InstrumentDescriptionFile, TheTestInstrumentLoadsWithItsIncludedFile)
{
    ASSERT_EQ(LoadCopy(kFixtures + "/small_instrument.xml", kFixtures), ContentLoader::kReadOk);
    EXPECT_EQ(Instrument().GetVersion().mMajor, 2);
    EXPECT_EQ(Instrument().GetGeneratedVersion(), "2.1.0-test");
    EXPECT_EQ(ProcessorDescriptors::GetInstance()->GetDescriptor(0).mType, "x64/libsmallsynth.so");

    std::vector<std::string> names;
    for (uint32_t index = 0; index < 11; ++index)
        names.push_back(Instrument().GetDescriptor(index).mName);
    EXPECT_THAT(names, ElementsAre("Volume", "Osc1_Wave", "Osc1_Tune", "Osc2_Wave", "Osc2_Tune", "Cutoff", "Mode",
                                   "Env_Attack", "Env_Release", "Level Meter", "VST_ProgramChange"));
    EXPECT_EQ(Named("Osc2_Tune").mDisplayName, "Oscillator 2 Tune");
    EXPECT_EQ(Named("Env_Attack").mDisplayName, "Envelope Attack");
    EXPECT_FLOAT_EQ(Named("Osc1_Tune").mDefaultValue.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(Named("Env_Release").mDefaultValue.GetFloat(), 0.1f);

    const ParamDescriptor& wave = Named("Osc1_Wave");
    EXPECT_THAT(wave.mItemNames, ElementsAre("Saw", "Square", "Sine", "Noise"));
    ASSERT_EQ(wave.mVersionedEntries.size(), 2u);
    EXPECT_EQ(wave.mVersionedEntries[0].mVersion.mMajor, 1);
    EXPECT_FLOAT_EQ(wave.mDefaultValue.GetFloat(), 2.0f / 3.0f);

    EXPECT_THAT(Named("Mode").mItemProcessorValues, ElementsAre(0, 4));
    EXPECT_EQ(Named("Mode").mProcessorParamName, "PlayMode");
    EXPECT_EQ(Named("Level Meter").mVstFlags, 34);
    EXPECT_THAT(Named("GUI Size").mItemNames, ElementsAre("1x", "1.5x", "2x"));
    EXPECT_TRUE(Named("GUI Size").mStorageFlags.test(ParamDescriptor::kSavedInPreferences));
    EXPECT_EQ(Named("Wavetable").mDefaultValue.GetDataSize(), 16u);
    EXPECT_EQ(Named("MIDI Channel").mItemNames.size(), 17u);
}

// The factory "Default" preset ships with the instrument: it must hold exactly what a
// preset saved from the description's defaults holds. Run with
// TARSINE_WRITE_DEFAULT_PRESET=1 to write it again after the description changed.
TEST_F(InstrumentDescriptionFile, TheShippedDefaultPresetHoldsTheDescriptionsDefaults)
{
    ASSERT_EQ(LoadCopy(kResources + "/tarsine_vst3.xml", kResources), ContentLoader::kReadOk);
    BrevoniTest::FakeComponent component;
    component.mParamDescProxy.SetInstrumentIndexForSlot(0, 0);
    const auto& vst = Instrument().GetVstParamDescriptors();
    for (uint32_t index = 0; index < vst.size(); ++index)
        component.mVstValues[static_cast<int32_t>(index)] = vst[index].mDefaultValue.GetFloat();
    PresetManager manager(&component, nullptr);
    manager.GetPresetParamWrapper().BeginSave();
    JuceBrevoniLib::PresetData preset = manager.GetPresetParamWrapper().GetPresetData(0);
    preset.mId.mName = "Default";
    preset.mId.mPack = "Factory";
    preset.mId.mIsFactory = true;
    preset.mId.mType = "Init";
    preset.mId.mSoundDesigner = "Brevoni";
    preset.mId.mVersion = Brevoni::ProductVersion();

    const std::string shipped = kResources + "/preset/Tarsine Synth3/Factory/Factory/Default";
    if (std::getenv("TARSINE_WRITE_DEFAULT_PRESET") != nullptr)
        ASSERT_TRUE(JuceBrevoniLib::PresetData::WritePresetFile(shipped, preset));
    JuceBrevoniLib::PresetData stored;
    ASSERT_TRUE(JuceBrevoniLib::PresetData::ReadPresetFile(shipped, stored, false, false)) << shipped;
    EXPECT_EQ(stored.mId.mName, "Default");
    EXPECT_TRUE(stored.mId.mIsFactory);
    EXPECT_GT(stored.mParams.size(), 100u);
    EXPECT_TRUE(JuceBrevoniLib::ParamMapsEqual(stored.mParams, preset.mParams));
    EXPECT_EQ(stored.mStringParams, preset.mStringParams);
}
} // namespace Brevoni::WrapperLib::Testing
