#include "MidiAssignment/MidiAssignmentChangeRecord.h"
#include "MidiAssignment/MidiAssignmentConfig.h"
#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib
{
namespace
{
struct CellCase
{
    int32_t mController;
    int32_t mChannel;
    int32_t mIndex;
};

TEST(MidiAssignmentConfig, CellIndexIsChannelTimes130PlusController)
{
    const CellCase cases[] = {{0, 0, 0}, {127, 0, 127}, {128, 0, 128}, {129, 0, 129},
                              {0, 1, 130}, {128, 3, 518}, {129, 15, 2079}};
    for (const CellCase& cell : cases)
        EXPECT_EQ(GetMidiCCIndex(cell.mController, cell.mChannel), cell.mIndex)
            << "controller " << cell.mController << " channel " << cell.mChannel;
}

struct OutsideCase
{
    int32_t mController;
    int32_t mChannel;
    const char* mExpression;
    const char* mLine;
};

const OutsideCase kOutsideCases[] = {
    {130, 0, "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", "out of range CC"},
    {0, 16, "channel < MidiAssignmentConfig::kNbChannels", "out of range channel"},
    {-1, 0, "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", "out of range controller index"},
    // Inside the table as a number, but no cell of channel 1.
    {-1, 1, "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", "out of range controller index"},
    {5, -1, "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", "out of range controller index"},
};

TEST(MidiAssignmentConfig, CellOutsideTheTableIsAFailedAssertion)
{
    for (const OutsideCase& outside : kOutsideCases)
    {
        Testing::LogCapture log;
        try
        {
            GetMidiCCIndex(outside.mController, outside.mChannel);
            ADD_FAILURE() << "no assertion for controller " << outside.mController << " channel " << outside.mChannel;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), outside.mExpression);
        }
        EXPECT_TRUE(log.Contains(std::string("assert fail  => ") + outside.mExpression));
        EXPECT_TRUE(log.Contains(outside.mLine));
    }
}

TEST(MidiAssignmentConfig, CellOutsideTheTableIsNoIndexWhenAssertionsDoNotThrow)
{
    Testing::QuietAssertions quiet;
    for (const OutsideCase& outside : kOutsideCases)
        EXPECT_EQ(GetMidiCCIndex(outside.mController, outside.mChannel), -1);
}

TEST(MidiAssignmentConfig, ConstructionClearsEverything)
{
    const MidiAssignmentConfig config;
    EXPECT_EQ(config.GetName(), "");
    for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
    {
        const MidiCCAssignment& cell = config.GetCell(index);
        ASSERT_FALSE(cell.mAssigned);
        ASSERT_EQ(cell.mParamId, 0);
        ASSERT_EQ(cell.mMax, 0);
        ASSERT_EQ(cell.mTakeover, 0);
    }
}

TEST(MidiAssignmentConfig, LongNamesAreCutTo127BytesOnACharacterBoundary)
{
    MidiAssignmentConfig config(std::string(200, 'x'));
    EXPECT_EQ(config.GetName(), std::string(127, 'x'));

    // "é" would straddle byte 127: it goes whole.
    config.SetName(std::string(126, 'a') + "\xC3\xA9" + "b");
    EXPECT_EQ(config.GetName(), std::string(126, 'a'));

    config.SetName("Short");
    EXPECT_EQ(config.GetName(), "Short");
}

TEST(MidiAssignmentConfig, RangeEndsAreStoredAsRoundedBytes)
{
    const struct
    {
        float mValue;
        uint8_t mByte;
    } cases[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, 127}, {0.25f, 32}, {0.003f, 0}, {0.004f, 1},
                 {-0.2f, 0}, {1.7f, 127}, {3.0f, 127}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& range : cases)
        EXPECT_EQ(MidiCCAssignment::NormalisedToRangeByte(range.mValue), range.mByte) << range.mValue;
    EXPECT_FLOAT_EQ(MidiCCAssignment::RangeByteToNormalised(64), 0.503937f);
    EXPECT_EQ(MidiCCAssignment::RangeByteToNormalised(127), 1.0f);
}

TEST(MidiAssignmentChangeRecord, UnassignmentCarriesNoCellAndTheFullRange)
{
    const MidiAssignmentChangeRecord record = MidiAssignmentChangeRecord::ForUnassignment(42, true);
    EXPECT_EQ(record.mParamId, 42);
    EXPECT_EQ(record.mController, -1);
    EXPECT_EQ(record.mChannel, -1);
    EXPECT_EQ(record.mMin, 0.0f);
    EXPECT_EQ(record.mMax, 1.0f);
    EXPECT_EQ(record.mRelative, 0);
    EXPECT_EQ(record.mControllerSet, 1);
}

TEST(MidiAssignmentChangeRecord, ReadsExactlyTwentyFourBytes)
{
    MidiAssignmentChangeRecord sent = MidiAssignmentChangeRecord::ForUnassignment(7, false);
    sent.mController = 129;
    sent.mChannel = 15;
    unsigned char bytes[MidiAssignmentChangeRecord::kSize + 1] = {};
    std::memcpy(bytes, &sent, sizeof(sent));

    MidiAssignmentChangeRecord received = MidiAssignmentChangeRecord::ForUnassignment(0, true);
    EXPECT_FALSE(MidiAssignmentChangeRecord::FromBytes(bytes, sizeof(bytes), received));
    EXPECT_FALSE(MidiAssignmentChangeRecord::FromBytes(bytes, 20, received));
    EXPECT_EQ(received.mParamId, 0);
    ASSERT_TRUE(MidiAssignmentChangeRecord::FromBytes(bytes, MidiAssignmentChangeRecord::kSize, received));
    EXPECT_EQ(received.mParamId, 7);
    EXPECT_EQ(received.mController, 129);
    EXPECT_EQ(received.mChannel, 15);
    EXPECT_EQ(received.mControllerSet, 0);
}

TEST(MidiAssignmentChangeRecord, AnnouncedCellIsRebuiltByTheOtherSide)
{
    auto controller = std::make_unique<Testing::UserEditingManager>();
    controller->SetMIDICCAssigned(31, 74, 2, false);
    controller->SetMIDICCRelative(true, 74, 2, false);
    controller->SetMIDICCRange(0.5f, 0.75f, 74, 2, false);

    auto processor = std::make_unique<MidiConfigManager>();
    processor->SetMIDIConfig("Default", MidiAssignmentConfig("Default"), false);
    processor->SetCurrentMIDIConfig("Default");
    const MidiCCAssignment& sentCell = Testing::CellOf(controller->GetCurrentMIDIConfig(false), 74, 2);
    processor->ApplyChangeRecord(MidiAssignmentChangeRecord::ForCell(74, 2, sentCell, false));

    const MidiCCAssignment& cell = Testing::CellOf(processor->GetCurrentMIDIConfig(false), 74, 2);
    EXPECT_TRUE(cell.HoldsParam(31));
    EXPECT_EQ(cell.mRelative, 1);
    EXPECT_EQ(cell.mMin, 64);
    EXPECT_EQ(cell.mMax, 95);

    processor->ApplyChangeRecord(MidiAssignmentChangeRecord::ForUnassignment(31, false));
    EXPECT_FALSE(Testing::CellOf(processor->GetCurrentMIDIConfig(false), 74, 2).mAssigned);
    EXPECT_EQ(Testing::CountBoundCells(processor->GetCurrentMIDIConfig(false)), 0);
}
} // namespace
} // namespace Brevoni::WrapperLib
