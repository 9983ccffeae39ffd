#include "LogCapture.h"
#include "ParamTestDescriptors.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InternalParamValues.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Brevoni::WrapperLib
{
using Testing::MakeDescriptor;

// Entry 0 is a float, entry 1 a 16-byte table.
class InternalParamValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ParamDescriptor gain = MakeDescriptor("Gain");
        gain.mDefaultValue.SetFloat(0.25f);
        mInstrument.AddInternalParamDescriptor(gain);
        ParamDescriptor table = MakeDescriptor("Table");
        table.mDefaultValue.SetData(nullptr, 16);
        mInstrument.AddInternalParamDescriptor(table);
        mValues.Reset(mInstrument);
    }

    static constexpr uint32_t kGain = 0x80000000u;
    static constexpr uint32_t kTable = 0x80000001u;
    InstrumentParamDesc mInstrument;
    InternalParamValues mValues;
    Testing::LogCapture mLog;
};

TEST_F(InternalParamValuesTest, EntriesStartWithTheirDescriptorsDefaults)
{
    ASSERT_EQ(mValues.GetCount(), 2u);
    EXPECT_TRUE(mValues.GetValue(kGain).IsFloatEqual(0.25f));
    EXPECT_EQ(mValues.GetValue(kTable).GetDataSize(), 16u);

    mValues.Resize(3);
    EXPECT_TRUE(mValues.GetValue(0x80000002u).IsFloatEqual(0.0f));
}

TEST_F(InternalParamValuesTest, WritesKeepEachEntrysTypeAndSize)
{
    const float gain = 0.75f;
    EXPECT_TRUE(mValues.SetData(kGain, sizeof(gain), &gain));
    EXPECT_TRUE(mValues.GetValue(kGain).IsFloatEqual(0.75f));

    const void* before = nullptr;
    int32_t size = 0;
    mValues.GetValue(kTable).GetData(before, size);
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    EXPECT_TRUE(mValues.SetData(kTable, static_cast<int32_t>(bytes.size()), bytes.data()));
    const void* after = nullptr;
    mValues.GetValue(kTable).GetData(after, size);
    EXPECT_EQ(after, before) << "no reallocation";
    EXPECT_EQ(size, 16);
    EXPECT_EQ(static_cast<const uint8_t*>(after)[4], 5);
    EXPECT_TRUE(mLog.IsEmpty());
}

TEST_F(InternalParamValuesTest, OversizedShortAndMissingDataAreReportedAndRefused)
{
    const std::vector<uint8_t> bytes(17, 9);
    EXPECT_FALSE(mValues.SetData(kTable, 17, bytes.data()));
    EXPECT_TRUE(mLog.Contains("assert fail  => static_cast<int>(value.GetDataSize()) >= inDataByteSize"));
    EXPECT_TRUE(mLog.Contains("nbad size"));

    EXPECT_FALSE(mValues.SetData(kTable, 4, nullptr));
    EXPECT_TRUE(mLog.Contains("assert fail  => inData != nullptr"));

    const uint8_t twoBytes[2] = {0xFF, 0xFF};
    EXPECT_FALSE(mValues.SetData(kGain, 2, twoBytes));
    EXPECT_TRUE(mValues.GetValue(kGain).IsFloatEqual(0.25f)) << "fewer than 4 bytes are never read as a float";
}

TEST_F(InternalParamValuesTest, IdentifierWithoutInternalFlagIsReportedButApplied)
{
    const float gain = 0.5f;
    EXPECT_TRUE(mValues.SetData(0, sizeof(gain), &gain));
    EXPECT_TRUE(mLog.Contains("assert fail  => InternalParamIds::IsInternalParam(inParamId)"));
    EXPECT_TRUE(mLog.Contains("not internal param id"));
    EXPECT_TRUE(mValues.GetValue(kGain).IsFloatEqual(0.5f));
}

TEST_F(InternalParamValuesTest, PositionPastTheEndThrows)
{
    const float gain = 0.5f;
    EXPECT_THROW(mValues.SetData(0x80000002u, sizeof(gain), &gain), std::out_of_range);
}
} // namespace Brevoni::WrapperLib
