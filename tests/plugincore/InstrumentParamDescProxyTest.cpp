#include "LogCapture.h"
#include "ParamTestDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/InstrumentParamDescProxy.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Brevoni::WrapperLib
{
using Testing::MakeDescriptor;

// Slot 0 shows the plug-in's own instrument (array index 0), slot 2 the instrument
// of array index 1; slot 1 is empty.
class InstrumentParamDescProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InstrumentParamDescArray::DestroyInstance();
        auto* array = InstrumentParamDescArray::GetInstance();
        array->EnsureInstrumentCount(2);
        InstrumentParamDesc& own = array->GetAt(0);
        own.AddVstParamDescriptor(MakeDescriptor("Cutoff"));
        own.AddVstParamDescriptor(MakeDescriptor("Resonance"));
        own.AddInternalParamDescriptor(MakeDescriptor("PresetLoading"));
        own.SetFirstMIDICCHelperVstIndex(1);
        own.LinkParamToSteinbergId("Resonance", 71, true);
        InstrumentParamDesc& hosted = array->GetAt(1);
        for (const char* name : {"A", "B", "C", "D"})
            hosted.AddVstParamDescriptor(MakeDescriptor(name));
        hosted.AddInternalParamDescriptor(MakeDescriptor("Table"));
        hosted.SetDescriptorPlugInsBinding(ParamIds::kInternalFlag, 12);
        hosted.SetDescriptorPlugInsBinding(3, 13);

        ASSERT_TRUE(mProxy.SetInstrumentIndexForSlot(0, 0));
        ASSERT_TRUE(mProxy.SetInstrumentIndexForSlot(2, 1));
    }
    void TearDown() override { InstrumentParamDescArray::DestroyInstance(); }

    Testing::LogCapture mLog;
    InstrumentParamDescProxy mProxy;
};

TEST_F(InstrumentParamDescProxyTest, IdentifiersReachTheirSlotsDescriptors)
{
    EXPECT_EQ(mProxy.GetDescriptorFromParamId(1).mName, "Resonance");
    EXPECT_EQ(mProxy.GetDescriptorFromParamId(0x80000000u).mName, "PresetLoading");
    EXPECT_EQ(mProxy.GetDescriptorFromParamId(120003u).mName, "D");
    EXPECT_EQ(mProxy.GetDescriptorFromParamId(0x80000000u + 120000u).mName, "Table");
}

TEST_F(InstrumentParamDescProxyTest, IdentifiersOutsideTheirListsAnswerTheFallback)
{
    EXPECT_TRUE(mProxy.GetDescriptorFromParamId(2).mName.empty());
    EXPECT_TRUE(mLog.Contains("InstrumentParamDescProxy: out of range vst param index \n[LOG] ## inSlotParamIdx = 2"));
    EXPECT_TRUE(mProxy.GetDescriptorFromParamId(0x80000000u + 120001u).mName.empty());
    EXPECT_TRUE(mLog.Contains("InstrumentParamDescProxy: out of range internal param index "));
    EXPECT_TRUE(mProxy.GetDescriptorFromParamId(60000u).mName.empty()) << "slot 1 is empty";
}

TEST_F(InstrumentParamDescProxyTest, SlotThreeIsOutOfRange)
{
    uint32_t slot = 0;
    EXPECT_FALSE(mProxy.GetSlotIdFromParamId(180000u, slot));
    EXPECT_EQ(slot, 3u);
    EXPECT_TRUE(mLog.Contains("[ Brevoni::WrapperLib::InstrumentParamDescProxy::GetSlotIdFromParamId ] out of range "
                              "slot id \n[LOG] ## outSlotId = 3\n[LOG] ## mSlotToDescriptorsIndex.size() = 3"));
    EXPECT_TRUE(mProxy.GetDescriptorFromParamId(180000u).mName.empty());

    EXPECT_FALSE(mProxy.SetInstrumentIndexForSlot(3, 0));
    try
    {
        mProxy.GetInstrumentParamDesc(3);
        FAIL();
    }
    catch (const std::out_of_range& inError)
    {
        EXPECT_STREQ(inError.what(), "out of range slot id");
    }
}

TEST_F(InstrumentParamDescProxyTest, EmptySlotAnswersNothingAndThrowsOnlyForDirectLookups)
{
    EXPECT_EQ(mProxy.GetNbVstParams(1), 0u);
    EXPECT_EQ(mProxy.GetNbInternalParams(1), 0u);
    EXPECT_EQ(&mProxy.GetDescriptor(1, 0), &mProxy.GetFallbackDescriptor());
    EXPECT_TRUE(mProxy.IsIndexOutOfRange(1, 0, true));
    uint32_t index = 0;
    EXPECT_FALSE(mProxy.GetDescriptorIndexFromName(1, "A", index));
    try
    {
        mProxy.GetInstrumentParamDesc(1);
        FAIL();
    }
    catch (const std::out_of_range& inError)
    {
        EXPECT_STREQ(inError.what(), "empty slot");
    }
    EXPECT_TRUE(mLog.Contains("slot 1 is not mapped to an InstrumentParamDesc"));
}

TEST_F(InstrumentParamDescProxyTest, SlotPastTheStoreThrowsOutOfRange)
{
    ASSERT_TRUE(mProxy.SetInstrumentIndexForSlot(1, 7));
    EXPECT_THROW(mProxy.GetInstrumentParamDesc(1), std::out_of_range);
    EXPECT_EQ(mProxy.GetNbVstParams(1), 0u);
}

TEST_F(InstrumentParamDescProxyTest, EngineIndicesMapBackToSlotIdentifiers)
{
    uint32_t id = 0;
    ASSERT_TRUE(mProxy.GetParamIdFromEngineIndex(2, 12, id));
    EXPECT_EQ(id, 0x80000000u + 120000u);
    ASSERT_TRUE(mProxy.GetParamIdFromEngineIndex(2, 13, id));
    EXPECT_EQ(id, 120003u);
    EXPECT_FALSE(mProxy.GetParamIdFromEngineIndex(2, 14, id));
    EXPECT_FALSE(mProxy.GetParamIdFromEngineIndex(1, 12, id));
    EXPECT_FALSE(mProxy.GetParamIdFromEngineIndex(5, 12, id));
}

TEST_F(InstrumentParamDescProxyTest, SlotZeroServesControllerLinksAndMidiHelpers)
{
    uint32_t index = 0;
    EXPECT_EQ(mProxy.GetIndexFromSteinbergId(71, index), InstrumentParamDesc::kResultOk);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(mProxy.GetFirstMIDICCHelperVstIndexOfSlot0(), 1u);

    ASSERT_TRUE(mProxy.SetInstrumentIndexForSlot(0, InstrumentParamDescProxy::kEmptySlot));
    EXPECT_EQ(mProxy.GetIndexFromSteinbergId(71, index), InstrumentParamDesc::kResultFalse);
    EXPECT_EQ(mProxy.GetFirstMIDICCHelperVstIndexOfSlot0(), 0xFFFFFFFFu);
}

TEST(InstrumentParamDescArrayTest, GrowsWithoutMovingInstrumentsAndNeverShrinks)
{
    InstrumentParamDescArray::DestroyInstance();
    auto* array = InstrumentParamDescArray::GetInstance();
    array->EnsureInstrumentCount(2);
    InstrumentParamDesc* hosted = array->GetInstrumentParamDescAt(1);
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(array->GetInstrumentParamDescAt(0), nullptr) << "the plug-in's own instrument is not handed out";
    EXPECT_EQ(array->GetInstrumentParamDescAt(2), nullptr);

    array->EnsureInstrumentCount(InstrumentParamDescArray::kCapacity);
    EXPECT_EQ(array->GetInstrumentParamDescAt(1), hosted);
    array->EnsureInstrumentCount(1);
    EXPECT_EQ(array->GetCount(), InstrumentParamDescArray::kCapacity);
    EXPECT_THROW(array->EnsureInstrumentCount(InstrumentParamDescArray::kCapacity + 1), CException);
    EXPECT_THROW(array->GetAt(InstrumentParamDescArray::kCapacity), std::out_of_range);
    InstrumentParamDescArray::DestroyInstance();
}
} // namespace Brevoni::WrapperLib
