#include "HardwareTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::FakeParams;
using Testing::Frame;
using Testing::HardwareRig;
using Testing::SysEx;

// A value the panel set, which the hardware follows.
constexpr int32_t kSourcePanel = kSourceInternal;

Frame KnobFrame(uint8_t inValue)
{
    return SysEx({0x02, 0x02, 0x03, 0x05, inValue, 0xF7});
}

// One connected controller: a knob (item 5) following "Knob" normally, LED 8
// echoing "Echo" even from the controller, LED 9 following "Only" only from it, and
// a button "Refresh" that sends every current value.
class OutputMidiEchoGuardTest : public ::testing::Test
{
protected:
    OutputMidiEchoGuardTest()
    {
        mParams.Add("Knob", 1, 0.5f);
        mParams.Add("Echo", 2, 1.0f);
        mParams.Add("Only", 3, 0.0f);
        mParams.Add("Refresh", 4, 0.0f);
        mParams.Add("Name", 5, 0.0f);
        mRig.mDevices->mNames = {"Out"};
        const std::string path =
            mFolder.Write("c.prefmidi.xml",
                          "<rootnode><defaultcontroller name=\"C\"/><controller name=\"C\" midiname=\"Out\">"
                          "<action type=\"set_value\" version=\"1\" param=\"Knob\" itemid=\"5\"/>"
                          "<action type=\"set_led\" version=\"1\" param=\"Echo\" itemid=\"8\" transmitfromcc=\"1\"/>"
                          "<action type=\"set_led\" version=\"1\" param=\"Only\" itemid=\"9\" onlyfromcc=\"1\"/>"
                          "<action type=\"send_current_values\" param=\"Refresh\"/>"
                          "<action type=\"lcd\" version=\"2\" param=\"Name\"/>"
                          "<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"1\"/>"
                          "</controller></rootnode>");
        EXPECT_TRUE(mRig.mManager->LoadMIDIControllersFromFile(path, mParams.Resolver()));
        mRig.Sent().clear();
    }

    std::vector<Frame> Change(const std::string& inName, float inValue, int32_t inSource)
    {
        mRig.Sent().clear();
        const ParamValue value(inValue);
        mRig.mManager->ParamChangedNotification(mParams.IdOf(inName), &value, inSource);
        return mRig.Sent();
    }

    Testing::MidiTempFolder mFolder;
    FakeParams mParams;
    HardwareRig mRig{mParams.Lookup()};
};

TEST_F(OutputMidiEchoGuardTest, ControllerChangesHoldBackPanelEchoesFor50Milliseconds)
{
    EXPECT_EQ(Change("Knob", 1.0f, kSourcePanel), std::vector<Frame>{KnobFrame(0x7F)});

    EXPECT_TRUE(Change("Knob", 0.25f, kSourceMidiApplied).empty());
    mRig.mClock->Advance(30);
    EXPECT_TRUE(Change("Knob", 0.5f, kSourcePanel).empty());
    // Exactly 50 ms is still inside the guard.
    mRig.mClock->Advance(20);
    EXPECT_TRUE(Change("Knob", 0.5f, kSourcePanel).empty());
    mRig.mClock->Advance(10);
    EXPECT_EQ(Change("Knob", 0.5f, kSourcePanel), std::vector<Frame>{KnobFrame(0x40)});
}

TEST_F(OutputMidiEchoGuardTest, HostAutomationAndControllerReportsNeverReachTheHardware)
{
    for (const int32_t source : {kSourceHost, kSourceMidiShown})
    {
        SCOPED_TRACE(source);
        EXPECT_TRUE(Change("Knob", 1.0f, source).empty());
        EXPECT_TRUE(Change("Echo", 1.0f, source).empty());
        EXPECT_TRUE(Change("Only", 1.0f, source).empty());
    }
    EXPECT_EQ(mRig.mClock->mPauses, 0);
}

TEST_F(OutputMidiEchoGuardTest, TransmitModesChooseWhichSourcesAreSent)
{
    const std::vector<Frame> echoOn = {SysEx({0x02, 0x08, 0x03, 0x08, 0x7F, 0xF7})};
    EXPECT_EQ(Change("Echo", 1.0f, kSourceMidiApplied), echoOn);
    EXPECT_EQ(Change("Echo", 1.0f, kSourcePanel), echoOn);

    const std::vector<Frame> onlyOn = {SysEx({0x02, 0x08, 0x03, 0x09, 0x7F, 0xF7})};
    EXPECT_TRUE(Change("Only", 1.0f, kSourcePanel).empty());
    EXPECT_EQ(Change("Only", 1.0f, kSourceMidiApplied), onlyOn);
    // A controller change does not arm the guard of actions that send it anyway.
    EXPECT_EQ(Change("Echo", 1.0f, kSourcePanel), echoOn);
}

TEST_F(OutputMidiEchoGuardTest, EverySentActionIsFollowedByOnePause)
{
    Change("Knob", 1.0f, kSourcePanel);
    Change("Echo", 1.0f, kSourcePanel);
    EXPECT_EQ(mRig.mClock->mPauses, 2);
    Change("Knob", 1.0f, kSourceMidiApplied);
    Change("Knob", 1.0f, kSourcePanel);
    Change("Only", 1.0f, kSourcePanel);
    EXPECT_EQ(mRig.mClock->mPauses, 2);
}

TEST_F(OutputMidiEchoGuardTest, CurrentValuesGoOutWithoutGuardOrTransmitModes)
{
    mParams.Add("Knob", 1, 0.25f);
    mParams.Add("Only", 3, 1.0f);
    Change("Knob", 1.0f, kSourceMidiApplied);
    mRig.mClock->mPauses = 0;

    mRig.Sent().clear();
    mRig.mManager->SendAllCurrentValues();
    const std::vector<Frame> all = {KnobFrame(0x20), SysEx({0x02, 0x08, 0x03, 0x08, 0x7F, 0xF7}),
                                    SysEx({0x02, 0x08, 0x03, 0x09, 0x7F, 0xF7})};
    EXPECT_EQ(mRig.Sent(), all);
    EXPECT_EQ(mRig.mClock->mPauses, 3);

    // The button that asks for them: its own action, then its pause.
    EXPECT_EQ(Change("Refresh", 1.0f, kSourcePanel), all);
    EXPECT_EQ(mRig.mClock->mPauses, 7);
}

TEST_F(OutputMidiEchoGuardTest, WithoutParameterObjectsNoCurrentValuesAreSent)
{
    HardwareRig processorSide;
    processorSide.mDevices->mNames = {"Out"};
    ASSERT_TRUE(
        processorSide.mManager->LoadMIDIControllersFromFile(mFolder.Path("c.prefmidi.xml"), mParams.Resolver()));
    // The init action went out when the output opened, without a pause.
    EXPECT_EQ(processorSide.Sent(), std::vector<Frame>{SysEx({0x02, 0x02, 0x03, 0x01, 0x7F, 0xF7})});
    EXPECT_EQ(processorSide.mClock->mPauses, 0);
    processorSide.Sent().clear();
    processorSide.mManager->SendAllCurrentValues();
    EXPECT_TRUE(processorSide.Sent().empty());
}

TEST_F(OutputMidiEchoGuardTest, DisplayTextsFollowTheirParameter)
{
    ParamValue text;
    text.SetData("Hi", 2);
    mRig.Sent().clear();
    mRig.mManager->ParamChangedNotification(mParams.IdOf("Name"), &text, kSourcePanel);
    ASSERT_EQ(mRig.Sent().size(), 1u);
    EXPECT_EQ(mRig.Sent()[0][8], 0x60);
    // A parameter no action names.
    const ParamValue value(1.0f);
    mRig.Sent().clear();
    mRig.mManager->ParamChangedNotification(999, &value, kSourcePanel);
    EXPECT_TRUE(mRig.Sent().empty());
}
} // namespace
} // namespace Brevoni::WrapperLib
