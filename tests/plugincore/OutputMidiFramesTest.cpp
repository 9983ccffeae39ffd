#include "HardwareTestSupport.h"

#include "MidiAssignment/JoinInts.h"
#include "MidiAssignment/SystemOutputMidiClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::Frame;
using Testing::HardwareRig;
using Testing::SysEx;

MidiOutputAction MakeAction(MidiOutputActionKind inKind, uint32_t inVersion, uint32_t inItemId,
                            std::vector<uint32_t> inItems = {}, int32_t inOnValue = MidiOutputAction::kNoOnValue)
{
    MidiOutputAction action;
    action.mKind = inKind;
    action.mVersion = inVersion;
    action.mParamId = 1;
    action.mItemId = inItemId;
    action.mItemList = std::move(inItems);
    action.mOnValue = inOnValue;
    return action;
}

ParamValue TextValue(const std::string& inText)
{
    ParamValue value;
    value.SetData(inText.data(), inText.size());
    return value;
}

Frame DisplayFrame(const std::string& inLine1, const std::string& inLine2)
{
    Frame frame = SysEx({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01});
    frame.insert(frame.end(), inLine1.begin(), inLine1.end());
    frame.insert(frame.end(), {0x00, 0x02});
    frame.insert(frame.end(), inLine2.begin(), inLine2.end());
    frame.insert(frame.end(), {0x00, 0xF7});
    return frame;
}

// A manager whose single controller is connected, with nothing sent yet.
class OutputMidiFramesTest : public ::testing::Test
{
protected:
    OutputMidiFramesTest()
    {
        mRig.mDevices->mNames = {"Out"};
        const std::string path = mFolder.Write(
            "c.prefmidi.xml",
            "<rootnode><defaultcontroller name=\"C\"/><controller name=\"C\" midiname=\"Out\"/></rootnode>");
        mRig.mManager->LoadMIDIControllersFromFile(path, MidiNameResolver());
    }

    std::vector<Frame> Run(const MidiOutputAction& inAction, const ParamValue& inValue)
    {
        mRig.Sent().clear();
        mRig.mManager->RunAction(inAction, inValue);
        return mRig.Sent();
    }

    Testing::MidiTempFolder mFolder;
    HardwareRig mRig;
};

struct FrameCase
{
    const char* mCase;
    MidiOutputAction mAction;
    float mValue;
    std::vector<Frame> mFrames;
};

TEST_F(OutputMidiFramesTest, ValueAndLedActionsSendTheirFrames)
{
    using Kind = MidiOutputActionKind;
    const std::vector<FrameCase> cases = {
        {"v1 value full", MakeAction(Kind::kSetValue, 1, 5), 1.0f, {SysEx({0x02, 0x02, 0x03, 0x05, 0x7F, 0xF7})}},
        {"v1 value half", MakeAction(Kind::kSetValue, 1, 5), 0.5f, {SysEx({0x02, 0x02, 0x03, 0x05, 0x40, 0xF7})}},
        {"v1 value zero", MakeAction(Kind::kSetValue, 1, 5), 0.0f, {SysEx({0x02, 0x02, 0x03, 0x05, 0x00, 0xF7})}},
        {"v1 value below range",
         MakeAction(Kind::kSetValue, 1, 5),
         -0.5f,
         {SysEx({0x02, 0x02, 0x03, 0x05, 0x00, 0xF7})}},
        {"v1 value on value",
         MakeAction(Kind::kSetValue, 1, 5, {}, 100),
         0.1f,
         {SysEx({0x02, 0x02, 0x03, 0x05, 0x64, 0xF7})}},
        {"v2 value",
         MakeAction(Kind::kSetValue, 2, 5),
         1.0f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x00, 0x05, 0x7F, 0xF7})}},
        {"v1 led at one half is off",
         MakeAction(Kind::kSetLed, 1, 9),
         0.5f,
         {SysEx({0x02, 0x08, 0x03, 0x09, 0x00, 0xF7})}},
        {"v1 led above one half",
         MakeAction(Kind::kSetLed, 1, 9),
         0.51f,
         {SysEx({0x02, 0x08, 0x03, 0x09, 0x7F, 0xF7})}},
        {"v2 led on value",
         MakeAction(Kind::kSetLed, 2, 9, {}, 33),
         0.9f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x10, 0x09, 0x21, 0xF7})}},
        {"v1 led selector, empty position",
         MakeAction(Kind::kSetLed, 1, 0, {3, 0, 7}),
         0.5f,
         {SysEx({0x02, 0x08, 0x03, 0x03, 0x00, 0xF7}), SysEx({0x02, 0x08, 0x03, 0x07, 0x00, 0xF7})}},
        {"v1 led selector at 0.99",
         MakeAction(Kind::kSetLed, 1, 0, {3, 0, 7}),
         0.99f,
         {SysEx({0x02, 0x08, 0x03, 0x03, 0x00, 0xF7}), SysEx({0x02, 0x08, 0x03, 0x07, 0x00, 0xF7}),
          SysEx({0x02, 0x08, 0x03, 0x07, 0x7F, 0xF7})}},
        {"v1 led selector at 1.0 keeps the last",
         MakeAction(Kind::kSetLed, 1, 0, {3, 0, 7}),
         1.0f,
         {SysEx({0x02, 0x08, 0x03, 0x03, 0x00, 0xF7}), SysEx({0x02, 0x08, 0x03, 0x07, 0x00, 0xF7}),
          SysEx({0x02, 0x08, 0x03, 0x07, 0x7F, 0xF7})}},
        {"v2 value selector",
         MakeAction(Kind::kSetValue, 2, 0, {4, 6}, 90),
         0.2f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x00, 0x04, 0x00, 0xF7}),
          SysEx({0x7F, 0x42, 0x02, 0x00, 0x00, 0x06, 0x00, 0xF7}),
          SysEx({0x7F, 0x42, 0x02, 0x00, 0x00, 0x04, 0x5A, 0xF7})}},
        {"colour on",
         MakeAction(Kind::kSetLedColor, 2, 12, {}, 45),
         1.0f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x11, 0x0C, 0x2D, 0xF7})}},
        {"colour off",
         MakeAction(Kind::kSetLedColor, 2, 12, {}, 45),
         0.2f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x11, 0x0C, 0x00, 0xF7})}},
        {"colour list ignores the value",
         MakeAction(Kind::kSetLedColor, 2, 0, {1, 0, 2}, 45),
         0.0f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x11, 0x01, 0x2D, 0xF7}),
          SysEx({0x7F, 0x42, 0x02, 0x00, 0x11, 0x02, 0x2D, 0xF7})}},
        // Item ids beyond seven bits: layout 1 keeps the low seven, layout 2 the low byte.
        {"v1 wide item", MakeAction(Kind::kSetLed, 1, 200), 1.0f, {SysEx({0x02, 0x08, 0x03, 0x48, 0x7F, 0xF7})}},
        {"v2 wide item",
         MakeAction(Kind::kSetLed, 2, 200),
         1.0f,
         {SysEx({0x7F, 0x42, 0x02, 0x00, 0x10, 0xC8, 0x7F, 0xF7})}},
        {"no item and no list", MakeAction(Kind::kSetValue, 1, 0), 1.0f, {}},
    };
    for (const FrameCase& frameCase : cases)
    {
        SCOPED_TRACE(frameCase.mCase);
        EXPECT_EQ(Run(frameCase.mAction, ParamValue(frameCase.mValue)), frameCase.mFrames);
    }
}

TEST_F(OutputMidiFramesTest, DisplayTextsSplitIntoTwoPaddedLines)
{
    const MidiOutputAction lcd = MakeAction(MidiOutputActionKind::kLcd, 2, 0);
    const std::vector<std::pair<std::string, std::vector<Frame>>> cases = {
        {"Cutoff:\n1200 Hz", {DisplayFrame("Cutoff:", "1200 Hz         ")}},
        {"ABCDEFGHIJKLMNOPQRST", {DisplayFrame("ABCDEFGHIJKLMNOP", "QRST            ")}},
        {"ABCDEFGHIJKLMNOP\nxyz", {DisplayFrame("ABCDEFGHIJKLMNOP", "xyz             ")}},
        {"Short", {DisplayFrame("Short", std::string(16, ' '))}},
        {"\nSecond", {DisplayFrame("", "Second          ")}},
        // A line ends at the first character that loses everything to the mask.
        {"Ab\x80"
         "cd\nE\xC1z",
         {DisplayFrame("Ab", "EAz             ")}},
        {"", {}},
        {std::string(32, '\0'), {}},
    };
    for (const auto& [text, frames] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Run(lcd, TextValue(text)), frames);
    }
    EXPECT_TRUE(Run(lcd, ParamValue(0.7f)).empty());
}

TEST_F(OutputMidiFramesTest, FramesAreLoggedAsHexBeforeTheyLeave)
{
    Testing::MidiDebugLog debug;
    Testing::LogCapture log;
    Run(MakeAction(MidiOutputActionKind::kSetValue, 1, 0, {3, 0, 7}), ParamValue(0.99f));
    const std::string id = []
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%02x %02x %02x ", kSysExManufacturerId[0], kSysExManufacturerId[1],
                      kSysExManufacturerId[2]);
        return std::string(text);
    }();
    EXPECT_TRUE(log.Contains("SetValue: set itemids [3,0,7] values to 0."));
    EXPECT_TRUE(log.Contains("SetValue: set itemid 7 value to 127"));
    EXPECT_TRUE(log.Contains("f0 " + id + "02 02 03 07 7f f7 "));
    Run(MakeAction(MidiOutputActionKind::kSetLedColor, 2, 4, {}, 9), ParamValue(1.0f));
    EXPECT_TRUE(log.Contains("SetLedColor: itemid 4, LED color9 (float val: 1)"));
}

TEST_F(OutputMidiFramesTest, DamagedActionsAreLoggedAndSendNothing)
{
    Testing::LogCapture log;
    MidiOutputAction wrongVersion = MakeAction(MidiOutputActionKind::kSetLed, 3, 1);
    EXPECT_TRUE(Run(wrongVersion, ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.Contains("OutputMidiManager: Unknown protocol version '3'"));

    MidiOutputAction wrongKind = MakeAction(static_cast<MidiOutputActionKind>(7), 1, 1);
    EXPECT_TRUE(Run(wrongKind, ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.Contains("OutputMidiManager: Unknown action"));

    MidiOutputAction lcdVersion1 = MakeAction(MidiOutputActionKind::kLcd, 1, 0);
    EXPECT_TRUE(Run(lcdVersion1, TextValue("Hi")).empty());
    EXPECT_TRUE(log.Contains("OutputMidiManager: No action lcd for protocol version 1"));
}

TEST_F(OutputMidiFramesTest, WithoutAnOpenOutputNothingIsSentOrLogged)
{
    mRig.mManager->SelectController(mRig.mManager->FindController("C"), 0);
    ASSERT_FALSE(mRig.mManager->IsOutputOpen());
    Testing::MidiDebugLog debug;
    Testing::LogCapture log;
    EXPECT_TRUE(Run(MakeAction(MidiOutputActionKind::kSetLed, 3, 1), ParamValue(1.0f)).empty());
    EXPECT_TRUE(Run(MakeAction(MidiOutputActionKind::kSetValue, 1, 5), ParamValue(1.0f)).empty());
    EXPECT_TRUE(log.IsEmpty());
}

TEST(OutputMidiHelpersTest, JoinIntsAndCounterTime)
{
    const std::vector<int32_t> values = {3, 0, -7};
    EXPECT_EQ(JoinInts(",", values), "3,0,-7");
    EXPECT_EQ(JoinInts(", ", std::vector<int32_t>{}), "");
    // A year of a 10 MHz counter: scaling the count in one product would overflow.
    const int64_t frequency = 10000000;
    const int64_t counter = frequency * 31536000 + frequency / 2;
    EXPECT_EQ(GetTimeNanoseconds(counter, frequency), 31536000500000000);
    EXPECT_EQ(GetTimeNanoseconds(3579545 * 2 + 1, 3579545), 2000000000 + 279);
}
} // namespace
} // namespace Brevoni::WrapperLib
