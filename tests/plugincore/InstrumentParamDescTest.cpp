#include "LogCapture.h"
#include "ParamTestDescriptors.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib
{
using Testing::MakeDescriptor;

class InstrumentParamDescTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Cutoff", "Resonance", "ModWheel", "OnlySlot1_ModWheel", "OnlySlot2_ModWheel"})
            mInstrument.AddVstParamDescriptor(MakeDescriptor(name));
        mInstrument.AddInternalParamDescriptor(MakeDescriptor("PresetLoading"));
        mInstrument.AddInternalParamDescriptor(MakeDescriptor("SamplePath"));
    }
    void TearDown() override { InstrumentTable::SetCurrentInstrumentIndex(0); }

    static constexpr uint32_t kInternal = ParamIds::kInternalFlag;
    InstrumentParamDesc mInstrument;
    Testing::LogCapture mLog;
};

TEST_F(InstrumentParamDescTest, NamesMapToListPositions)
{
    uint32_t index = 0;
    ASSERT_TRUE(mInstrument.GetDescriptorIndexFromName("Resonance", index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(mInstrument.GetDescriptorIndexFromName("SamplePath", index));
    EXPECT_EQ(index, kInternal | 1u);
    EXPECT_EQ(mInstrument.GetDescriptor(index).mName, "SamplePath");
    EXPECT_FALSE(mInstrument.GetDescriptorIndexFromName("Missing", index));
}

TEST_F(InstrumentParamDescTest, OutOfRangeIndicesAnswerTheFallbackAndLog)
{
    EXPECT_TRUE(mInstrument.GetDescriptor(kInternal | 2u).mName.empty());
    EXPECT_TRUE(mLog.Contains("out of range internal param idx \n[LOG] ## param_idx = 2\n[LOG] ## "
                              "mInternalParamDescriptors.size() = 2"));
    EXPECT_TRUE(mInstrument.GetDescriptor(5).mName.empty());
    EXPECT_TRUE(mLog.Contains("out of range vst param id "));
    EXPECT_TRUE(mLog.Contains("[ Brevoni::WrapperLib::InstrumentParamDesc::GetDescriptor ] "));
}

TEST_F(InstrumentParamDescTest, MandatoryLookupThrowsForAnythingButAnInternalIndexInRange)
{
    EXPECT_EQ(mInstrument.GetDescriptorForInternalBrevoniMandatoryParameter(kInternal).mName, "PresetLoading");
    EXPECT_THROW(mInstrument.GetDescriptorForInternalBrevoniMandatoryParameter(0), CException);
    EXPECT_THROW(mInstrument.GetDescriptorForInternalBrevoniMandatoryParameter(kInternal | 2u), CException);
}

TEST_F(InstrumentParamDescTest, EngineBindingKeepsTheLastDescriptorPerEngineIndex)
{
    EXPECT_TRUE(mInstrument.SetDescriptorPlugInsBinding(0, 42));
    EXPECT_TRUE(mInstrument.SetDescriptorPlugInsBinding(kInternal | 1u, 42));
    EXPECT_EQ(mInstrument.GetDescriptor(0).mEngineParamIndex, 42);
    EXPECT_EQ(mInstrument.GetDescriptor(kInternal | 1u).mEngineParamIndex, 42);
    uint32_t index = 0;
    ASSERT_TRUE(mInstrument.GetDescriptorIndexFromEngineIndex(42, index));
    EXPECT_EQ(index, kInternal | 1u);
    EXPECT_FALSE(mInstrument.GetDescriptorIndexFromEngineIndex(43, index));
}

TEST_F(InstrumentParamDescTest, EngineBindingRejectsIndicesOutOfRange)
{
    EXPECT_FALSE(mInstrument.SetDescriptorPlugInsBinding(kInternal | 9u, 1));
    EXPECT_TRUE(mLog.Contains("out of range internal param index \n[LOG] ## param_index = 9"));
    EXPECT_FALSE(mInstrument.SetShouldBeSentToEngine(9));
    EXPECT_TRUE(mLog.Contains("out of range vst param index \n[LOG] ## inParamId = 9"));

    EXPECT_TRUE(mInstrument.SetShouldBeSentToEngine(1));
    EXPECT_FALSE(mInstrument.GetDescriptor(1).mSendToEngine);
}

TEST_F(InstrumentParamDescTest, CollectsEngineListenersAndStreamsFromBothLists)
{
    ParamDescriptor listener = MakeDescriptor("Meter");
    listener.mEngineListener = true;
    const uint32_t meter = mInstrument.AddVstParamDescriptor(listener);
    ParamDescriptor streamed = MakeDescriptor("Scope");
    streamed.mHasStream = true;
    const uint32_t scope = mInstrument.AddInternalParamDescriptor(streamed);

    mInstrument.CollectEngineListenersAndStreams();
    EXPECT_EQ(mInstrument.GetEngineListeners(), std::set<uint32_t>{meter});
    EXPECT_EQ(mInstrument.GetStreams(), std::set<uint32_t>{scope});
}

TEST_F(InstrumentParamDescTest, FirstMidiHelperAskedTooEarlyIsReported)
{
    EXPECT_EQ(mInstrument.GetFirstMIDICCHelperVstIndex(), 0xFFFFFFFFu);
    EXPECT_TRUE(mLog.Contains("assert fail  => mFirstMIDIHelper != static_cast<uint32_t>(~0)"));
    EXPECT_TRUE(mLog.Contains("First midi helper index is not initialized "));

    mLog.Clear();
    mInstrument.SetFirstMIDICCHelperVstIndex(3);
    EXPECT_EQ(mInstrument.GetFirstMIDICCHelperVstIndex(), 3u);
    EXPECT_TRUE(mLog.IsEmpty());
}

TEST_F(InstrumentParamDescTest, LinkedControllersTakeTheParameterAwayFromAutomation)
{
    mInstrument.LinkParamToSteinbergId("ModWheel", 1, true);
    mInstrument.LinkParamToSteinbergId("ModWheel", 11, true);
    mInstrument.LinkParamToSteinbergId("Unknown", 7, true);

    uint32_t index = 99;
    EXPECT_EQ(mInstrument.GetIndexFromSteinbergId(1, index), InstrumentParamDesc::kResultOk);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(mInstrument.GetDescriptor(2).mVstFlags, 0);
    EXPECT_FALSE(mInstrument.GetDescriptor(2).mMidiAssignable);
    EXPECT_EQ(mInstrument.GetDescriptor(3).mVstFlags, 1) << "the slot copies stay automatable";

    index = 99;
    EXPECT_EQ(mInstrument.GetIndexFromSteinbergId(7, index), InstrumentParamDesc::kResultFalse);
    EXPECT_EQ(index, 99u);

    int32_t steinbergId = -1;
    EXPECT_EQ(mInstrument.GetSteinbergIdFromIndex(2, steinbergId), InstrumentParamDesc::kResultOk);
    EXPECT_EQ(steinbergId, 1) << "the lowest controller number wins";
    EXPECT_EQ(mInstrument.GetSteinbergIdFromIndex(0, steinbergId), InstrumentParamDesc::kResultFalse);
}

TEST_F(InstrumentParamDescTest, PresetPlayerNeedsBothSlotCopiesOfALinkedParameter)
{
    InstrumentTable::SetCurrentInstrumentIndex(InstrumentTable::kPresetPlayerIndex);
    mInstrument.SetGeneratedVersion("1.0.0");

    mInstrument.LinkParamToSteinbergId("ModWheel", 1, true);
    uint32_t index = 0;
    ASSERT_EQ(mInstrument.GetIndexFromSteinbergId(1, index), InstrumentParamDesc::kResultOk);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(mInstrument.GetDescriptor(4).mVstFlags, 0) << "the second slot's copy is taken from automation";
    EXPECT_EQ(mInstrument.GetDescriptor(2).mVstFlags, 1);

    try
    {
        mInstrument.LinkParamToSteinbergId("Cutoff", 74, true);
        FAIL() << "missing slot copies must fail the load";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what())
                      .find("The parameter OnlySlot1_Cutoff has not been found. All VST3 should be defined in Patchdeck."),
                  std::string::npos);
    }
    EXPECT_THROW(mInstrument.LinkParamToSteinbergId("Unknown", 2, true), CException);
    EXPECT_NO_THROW(mInstrument.LinkParamToSteinbergId("Unknown", 2, false)) << "not slot 0: no preset player rules";
}
} // namespace Brevoni::WrapperLib
