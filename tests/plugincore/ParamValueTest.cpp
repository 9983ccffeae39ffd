#include "LogCapture.h"
#include "Params/ParamValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
std::vector<uint8_t> Pattern(size_t inSize, uint8_t inFirst = 1)
{
    std::vector<uint8_t> bytes(inSize);
    std::iota(bytes.begin(), bytes.end(), inFirst);
    return bytes;
}

std::vector<uint8_t> BytesOf(const ParamValue& inValue)
{
    const void* data = nullptr;
    int32_t size = -1;
    inValue.GetData(data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

const void* AddressOf(const ParamValue& inValue)
{
    const void* data = nullptr;
    int32_t size = 0;
    inValue.GetData(data, size);
    return data;
}

ParamValue DataValue(const std::vector<uint8_t>& inBytes)
{
    ParamValue value;
    value.SetData(inBytes.data(), inBytes.size());
    return value;
}
} // namespace

TEST(ParamValueTest, DefaultIsFloatZeroAndFloatConstructionHoldsTheFloat)
{
    const ParamValue zero;
    EXPECT_TRUE(zero.IsFloat());
    EXPECT_EQ(zero.GetDataSize(), 4u);
    EXPECT_EQ(zero.GetFloat(), 0.0f);
    EXPECT_EQ(ParamValue(0.25f).GetFloat(), 0.25f);
}

// Each step writes a block of the given size on the value left by the step before.
struct StorageStep
{
    size_t mSize;
    uint64_t mCapacity; // 0: held in place
    bool mSameBlock;    // the heap block of the step before is kept
};

void PrintTo(const StorageStep& inStep, std::ostream* outStream)
{
    *outStream << inStep.mSize << " bytes";
}

class ParamValueStorageTest : public testing::TestWithParam<std::vector<StorageStep>>
{
};

TEST_P(ParamValueStorageTest, BlocksAreKeptOrReallocatedByTheirSize)
{
    ParamValue value;
    const void* previous = nullptr;
    for (const StorageStep& step : GetParam())
    {
        const auto bytes = Pattern(step.mSize);
        value.SetData(bytes.data(), bytes.size());
        SCOPED_TRACE(step.mSize);
        EXPECT_TRUE(value.IsData());
        EXPECT_EQ(value.GetDataSize(), step.mSize);
        EXPECT_EQ(value.GetCapacity(), step.mCapacity);
        if (step.mSameBlock)
        {
            EXPECT_EQ(AddressOf(value), previous);
        }
        EXPECT_EQ(BytesOf(value), bytes);
        previous = AddressOf(value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ParamValueStorageTest,
    testing::Values(std::vector<StorageStep>{{9, 9, false}},                // float to 9 bytes: exact heap block
                    std::vector<StorageStep>{{9, 9, false}, {5, 0, false}}, // back in place
                    std::vector<StorageStep>{{20, 20, false}, {12, 20, true}}, // 12 <= 20 <= 24: kept
                    std::vector<StorageStep>{{20, 20, false}, {9, 9, false}},  // 20 > 18: reallocated
                    std::vector<StorageStep>{{20, 20, false}, {21, 21, false}}, // too small: reallocated
                    std::vector<StorageStep>{{8, 0, false}, {0, 0, false}}));

TEST(ParamValueTest, NullSourceGivesZeroFilledData)
{
    ParamValue value;
    value.SetData(nullptr, 16);
    EXPECT_TRUE(value.IsData());
    EXPECT_EQ(BytesOf(value), std::vector<uint8_t>(16, 0));
}

TEST(ParamValueTest, SetFloatOnHeapBlockReleasesItAndReportsFourBytes)
{
    ParamValue value = DataValue(Pattern(100));
    value.SetFloat(1.5f);
    EXPECT_EQ(value.GetCapacity(), 0u);
    const void* data = nullptr;
    int32_t size = 0;
    value.GetData(data, size);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(value.GetFloat(), 1.5f);
}

TEST(ParamValueTest, EqualityNeedsSameTypeSizeAndBytes)
{
    const float half = 0.5f;
    ParamValue sameBits;
    sameBits.SetData(&half, sizeof(half));
    EXPECT_FALSE(ParamValue(0.5f).IsEqual(sameBits));
    EXPECT_TRUE(ParamValue(0.5f).IsEqual(ParamValue(0.5f)));
    EXPECT_TRUE(DataValue(Pattern(12)).IsEqual(DataValue(Pattern(12))));
    EXPECT_FALSE(DataValue(Pattern(12)).IsEqual(DataValue(Pattern(12, 2))));
    EXPECT_FALSE(DataValue(Pattern(12)).IsEqual(DataValue(Pattern(13))));
}

TEST(ParamValueTest, WrongTypeReadsAreLoggedAndHarmless)
{
    Testing::LogCapture log;
    const ParamValue data = DataValue(Pattern(3));
    EXPECT_EQ(data.GetFloat(), 0.0f);
    EXPECT_TRUE(log.Contains("type is wrong"));
    EXPECT_FALSE(data.IsFloatEqual(0.0f));
    EXPECT_TRUE(log.Contains("mType == ::Brevoni::Processor::ParamInfo::kType_Float"));
}

TEST(ParamValueTest, CopiesAreIndependentAndMovesTakeTheBlock)
{
    ParamValue source = DataValue(Pattern(40));
    ParamValue copy(source);
    EXPECT_NE(AddressOf(copy), AddressOf(source));
    EXPECT_TRUE(copy.IsEqual(source));

    const void* block = AddressOf(source);
    ParamValue moved(std::move(source));
    EXPECT_EQ(AddressOf(moved), block);
    EXPECT_TRUE(source.IsFloat()); // NOLINT(bugprone-use-after-move): the moved-from state is defined

    copy = copy; // self-assignment keeps the block
    EXPECT_TRUE(copy.IsEqual(moved));
    copy = ParamValue(2.0f);
    EXPECT_EQ(copy.GetFloat(), 2.0f);
}

TEST(ParamValueTest, CopyDataKeepsTheBlockSizeAndClearsTheRest)
{
    ParamValue value = DataValue(Pattern(16));
    const void* block = AddressOf(value);
    const uint8_t source[3] = {7, 8, 9};
    EXPECT_TRUE(value.CopyData(source, ParamValue::kType_Data, 3));
    std::vector<uint8_t> expected(16, 0);
    expected[0] = 7;
    expected[1] = 8;
    expected[2] = 9;
    EXPECT_EQ(BytesOf(value), expected);
    EXPECT_EQ(AddressOf(value), block);
}

// Refused copies leave the value exactly as it was.
struct RefusedCopy
{
    const char* mName;
    bool mStartAsData;
    int32_t mType;
    int32_t mSize;
    bool mNullSource;
    const char* mLogged; // null: nothing logged
};

void PrintTo(const RefusedCopy& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamValueRefusedCopyTest : public testing::TestWithParam<RefusedCopy>
{
};

TEST_P(ParamValueRefusedCopyTest, LeavesValueUnchanged)
{
    const RefusedCopy& c = GetParam();
    Testing::LogCapture log;
    ParamValue value = c.mStartAsData ? DataValue(Pattern(16)) : ParamValue(0.75f);
    const ParamValue before(value);
    const auto source = Pattern(32, 100);

    EXPECT_FALSE(value.CopyData(c.mNullSource ? nullptr : source.data(), c.mType, c.mSize));
    EXPECT_TRUE(value.IsEqual(before));
    if (c.mLogged != nullptr)
    {
        EXPECT_TRUE(log.Contains(c.mLogged));
    }
    else
    {
        EXPECT_TRUE(log.IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamValueRefusedCopyTest,
    testing::Values(
        RefusedCopy{"BiggerThanBlock", true, ParamValue::kType_Data, 17, false,
                    "param value : data copied is bigger than the buffer size \n[LOG] ## mDataByteSize = 16\n[LOG] ## "
                    "inDataSize = 17"},
        RefusedCopy{"NegativeSize", true, ParamValue::kType_Data, -1, false, "data copied is bigger"},
        RefusedCopy{"NullSource", true, ParamValue::kType_Data, 4, true, nullptr},
        RefusedCopy{"DataIntoFloat", false, ParamValue::kType_Data, 4, false,
                    "param value : data copied but buffer not initialized "},
        RefusedCopy{"FloatFromTwoBytes", false, ParamValue::kType_Float, 2, false, "datasize should be 4"},
        RefusedCopy{"UnknownType", false, 7, 4, false, "mType = 1"}),
    [](const testing::TestParamInfo<RefusedCopy>& inInfo) { return inInfo.param.mName; });

TEST(ParamValueTest, CopyDataOfFloatTakesFirstFourBytesAndFlagsOtherSizes)
{
    Testing::LogCapture log;
    const float source[2] = {0.25f, 9.0f};
    ParamValue value;
    EXPECT_TRUE(value.CopyData(source, ParamValue::kType_Float, 4));
    EXPECT_EQ(value.GetFloat(), 0.25f);
    EXPECT_TRUE(log.IsEmpty());

    value.SetFloat(0.0f);
    EXPECT_FALSE(value.CopyData(source, ParamValue::kType_Float, 8));
    EXPECT_EQ(value.GetFloat(), 0.25f);
    EXPECT_TRUE(log.Contains("datasize should be 4"));
}
} // namespace Brevoni::WrapperLib
