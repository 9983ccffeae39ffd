// The parameters the loader adds to every instrument, and the check of the internal
// parameters a description must declare.
#include "DescriptionLoading.h"
#include "Params/ParamIds.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using Flag = ParamDescriptor::StorageFlag;
using testing::ElementsAre;

namespace
{
std::string Params(const std::string& inPrefix, int inCount, const std::string& inAttributes = {})
{
    std::string text;
    for (int index = 1; index <= inCount; ++index)
        text += "<param name=\"" + inPrefix + std::to_string(index) + "\" " + inAttributes + "/>";
    return text;
}

const std::string kOffEngine = "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"";

class ContentLoaderReservedParams : public DescriptionTest
{
protected:
    const ParamDescriptor& Vst(uint32_t inIndex, uint32_t inSlot = 0) const
    {
        return Instrument(inSlot).GetVstParamDescriptors().at(inIndex);
    }
};
} // namespace

TEST_F(ContentLoaderReservedParams, Slot0GetsTheReservedParametersAndTheMidiControllerHelpers)
{
    Description description;
    description.mVst = Params("P", 30);
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);

    const InstrumentParamDesc& instrument = Instrument();
    ASSERT_EQ(instrument.GetNbVstParams(), 30u + 17u + 2080u);
    EXPECT_EQ(Vst(30).mName, "VST_ProgramChange");
    EXPECT_EQ(Vst(31).mName, "VST_PresetLoading");
    EXPECT_EQ(Vst(46).mName, "Oct Plus");
    EXPECT_EQ(Vst(47).mName, "MIDI CC helper 0 [1]");
    EXPECT_EQ(Vst(2126).mName, "MIDI CC helper 129 [16]");
    EXPECT_EQ(instrument.GetFirstMIDICCHelperVstIndex(), 47u);
    EXPECT_EQ(Vst(ParamIds::GetMidiCCHelperIndex(47, 2, 64)).mName, "MIDI CC helper 64 [3]");
}

TEST_F(ContentLoaderReservedParams, FurtherSlotsGetNoHelpers)
{
    ASSERT_EQ(Load(Description{}), ContentLoader::kReadOk);
    Description slot1;
    slot1.mVst = Params("P", 30);
    ASSERT_EQ(Load(slot1, 1), ContentLoader::kReadOk);
    EXPECT_EQ(Instrument(1).GetNbVstParams(), 47u);
    EXPECT_FALSE(Instrument(1).HasMIDICCHelpers());
}

TEST_F(ContentLoaderReservedParams, ReservedVstParametersHaveTheirFixedAttributes)
{
    ASSERT_EQ(Load(Description{}), ContentLoader::kReadOk);
    const ParamDescriptor& programChange = Named("VST_ProgramChange");
    EXPECT_EQ(programChange.mVstFlags, ParamDescriptor::kVstProgramChange);
    EXPECT_EQ(programChange.mStorageFlags.to_ulong(), 1u << Flag::kIgnoredOnPresetLoad);
    ASSERT_EQ(programChange.mItemNames.size(), 128u);
    EXPECT_EQ(programChange.mItemNames[127], "127");
    EXPECT_FALSE(programChange.mSendToEngine);

    const ParamDescriptor& presetLoading = Named("VST_PresetLoading");
    EXPECT_EQ(presetLoading.mVstFlags, 0);
    EXPECT_EQ(presetLoading.mResetValueNorm, -1.0f);
    EXPECT_EQ(presetLoading.mStorageFlags.to_ulong(),
              (1u << Flag::kTransmittedToProcessor) | (1u << Flag::kIgnoredOnPresetLoad));
    EXPECT_EQ(presetLoading.mProcessorParamName, "DONT_TRANSMIT_TO_ENGINE");

    EXPECT_FLOAT_EQ(Named("Browse Preset").mDefaultValue.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(Named("Next Preset").mDefaultValue.GetFloat(), 0.0f);
    EXPECT_EQ(Named("Next Preset").mVstFlags, ParamDescriptor::kVstReadOnly);
    EXPECT_EQ(Named("Next Preset").mDisplayName, "Next Preset");

    const ParamDescriptor& helper = Named("MIDI CC helper 1 [1]");
    EXPECT_EQ(helper.mVstFlags, 16);
    EXPECT_TRUE(helper.mStorageFlags.none());
    EXPECT_FLOAT_EQ(helper.mDefaultValue.GetFloat(), -1.0f);
}

TEST_F(ContentLoaderReservedParams, AFileMayNotUseAReservedName)
{
    Description description;
    description.mVst = "<param name=\"Next Preset\"/>";
    ExpectFailure(description, "Next Preset: duplicate parameter name.");
}

TEST_F(ContentLoaderReservedParams, InternalMandatoryParametersFollowTheFileList)
{
    Description description;
    description.mInternal = Params("I", 4, kOffEngine); // with the six mandatory ones: 10
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);
    const auto& internals = Instrument().GetInternalParamDescriptors();
    ASSERT_EQ(internals.size(), 57u);
    EXPECT_EQ(internals[10].mName, "__Mapped__0");
    EXPECT_EQ(internals[49].mName, "__HW_Mapped__19");
    EXPECT_EQ(internals.back().mName, "GUI Visible");

    int sentToEngine = 0;
    for (size_t index = 10; index < internals.size(); ++index)
    {
        if (!internals[index].mProcessorParamName.empty() &&
            internals[index].mProcessorParamName != "DONT_TRANSMIT_TO_ENGINE")
            ++sentToEngine;
    }
    EXPECT_EQ(sentToEngine, 1) << "only \"GUI Visible\" names an engine parameter";
    EXPECT_TRUE(internals.back().mSendToEngine);

    const ParamDescriptor& mapped = internals[10];
    EXPECT_TRUE(mapped.mIsMappingParam);
    EXPECT_EQ(mapped.mDefaultValue.GetDataSize(), 4u);
    EXPECT_FALSE(mapped.mMidiAssignable);
    EXPECT_EQ(Named("Hardware TactalSeries2 Filter Display").mItemNames.size(), 10u);
    EXPECT_THAT(Named("ShowLegacy").mItemNames, ElementsAre("Off", "On"));
}

TEST_F(ContentLoaderReservedParams, MidiControllerItemsAreTheKnownHardwareControllers)
{
    ASSERT_EQ(Load(Description{}, 0, {"Tactal 49", "Tactal 61"}), ContentLoader::kReadOk);
    EXPECT_THAT(Named("MIDI Controller").mItemNames, ElementsAre("Tactal 49", "Tactal 61"));

    ASSERT_EQ(Load(Description{}, 1), ContentLoader::kReadOk);
    EXPECT_THAT(Named("MIDI Controller", 1).mItemNames, ElementsAre("None"));
}

TEST_F(ContentLoaderReservedParams, TheMandatoryCheckCompletesAttributesEvenWhenItFails)
{
    Description description;
    description.mMandatory = MandatoryInternals(16);
    ExpectFailure(description,
                  "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]");
    const ParamDescriptor& changed = Named("ParamIdMidiAssignmentChanged");
    EXPECT_TRUE(changed.mStorageFlags.test(Flag::kTransmittedToProcessor));
    EXPECT_TRUE(changed.mStorageFlags.test(Flag::kDoesNotModifyPreset));
    EXPECT_EQ(changed.mDefaultValue.GetDataSize(), 24u);
    EXPECT_TRUE(Named("MIDI Channel").mStorageFlags.test(Flag::kTransmittedToProcessor));
}

TEST_F(ContentLoaderReservedParams, AMisnamedMandatoryParameterIsReportedOnce)
{
    Description description;
    description.mMandatory =
        ReplaceAllOccurrences(MandatoryInternals(), "CurrentParamIdSelectedForMidiCCAssignment", "Selected");
    ExpectFailure(description,
                  "[XML] Internal Params Mandatory (2147483650) shoud be CurrentParamIdSelectedForMidiCCAssignment but "
                  "is Selected");
    EXPECT_EQ(std::count_if(mLog.GetLines().begin(), mLog.GetLines().end(),
                            [](const std::string& inLine)
                            { return inLine.find("[XML] Internal Params Mandatory (") != std::string::npos; }),
              1);
    EXPECT_TRUE(Named("MIDI Channel").mStorageFlags.test(Flag::kTransmittedToProcessor)) << "later steps still ran";
}

TEST_F(ContentLoaderReservedParams, EveryMandatoryParameterMustBeDeclared)
{
    Description description;
    description.mMandatory = ReplaceAllOccurrences(
        MandatoryInternals(), "<param name=\"CPU\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>", "");
    ExpectFailure(description, "[XML] Internal Params Mandatory (2147483653) shoud be CPU but is __Mapped__0");

    InstrumentParamDescArray::GetInstance()->EnsureInstrumentCount(2);
    ContentLoader emptySlot(1, {});
    EXPECT_FALSE(emptySlot.CheckInternalBrevoniMandatoryParameterDescriptors());
    EXPECT_TRUE(mLog.Contains("[XML] Missing Internal Params mandatory"));
}

TEST_F(ContentLoaderReservedParams, KeyboardNotesAreOneBlockOf128TransmittedParameters)
{
    Description description;
    description.mInternal = Params("KeyboardNote", 128, kOffEngine);
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);

    description.mInternal = Params("KeyboardNote", 127, kOffEngine) + "<param name=\"Other\" " + kOffEngine + "/>";
    ExpectFailure(description, "[XML] One parameter KeyboardNote is defined - 128 need to be defined");

    description.mInternal =
        Params("KeyboardNote", 127, kOffEngine) + "<param name=\"KeyboardNote128\" transmittedtoprocessor=\"0\"/>";
    ExpectFailure(description, "[XML] Internal Params KeyboardNote128 shoud be transmitted to the processor");
}

TEST_F(ContentLoaderReservedParams, NoteColoursAreOneBlockOf128)
{
    Description description;
    description.mInternal = Params("NoteColor", 128);
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);

    description.mInternal = Params("NoteColor", 100);
    ExpectFailure(description, "NoteColor is defined - 128 need to be defined");
}
} // namespace Brevoni::WrapperLib::Testing
