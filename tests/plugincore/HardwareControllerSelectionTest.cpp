#include "HardwareTestSupport.h"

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

// "Keys" may appear as output A or B (inputs A-in and B-in) and turns LED 4 on when
// its output opens; "Pads" is on device P.
constexpr const char* kControllers =
    "<rootnode><defaultcontroller name=\"Keys\"/>"
    "<controller name=\"Keys\" midiname=\"A\" midiname=\"B\" inputname=\"A-in\" inputname=\"B-in\">"
    "<action type=\"set_led\" version=\"1\" init=\"1\" itemid=\"4\"/>"
    "<action type=\"set_led\" version=\"2\" init=\"1\" itemid=\"6\" onvalue=\"3\"/></controller>"
    "<controller name=\"Pads\" midiname=\"P\"/>"
    "<controller name=\"Silent\" midiname=\"S\" openoutput=\"0\"/>"
    "</rootnode>";

const std::vector<Frame> kKeysInitFrames = {SysEx({0x02, 0x08, 0x03, 0x04, 0x7F, 0xF7}),
                                            SysEx({0x7F, 0x42, 0x02, 0x00, 0x10, 0x06, 0x03, 0xF7})};

class HardwareControllerSelectionTest : public ::testing::Test
{
protected:
    bool Load(const std::vector<std::string>& inDevices)
    {
        mRig.mDevices->mNames = inDevices;
        return mRig.mManager->LoadMIDIControllersFromFile(mFolder.Write("keys.prefmidi.xml", kControllers),
                                                          MidiNameResolver());
    }
    void Select(const std::string& inName, int32_t inNameIndex)
    {
        OutputMidiManager& manager = *mRig.mManager;
        manager.SelectController(manager.FindController(inName), inNameIndex);
    }
    const MidiControllerDesc& Keys() const { return mRig.mManager->GetControllers().front(); }

    Testing::MidiTempFolder mFolder;
    HardwareRig mRig;
};

TEST_F(HardwareControllerSelectionTest, TheFirstOutputNameWithADeviceOpensItsPosition)
{
    ASSERT_TRUE(Load({"Other", "B", "Pads"}));
    ASSERT_TRUE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(mRig.mDevices->mOpenedPositions, std::vector<int>{1});
    EXPECT_EQ(Keys().mMatchedNameIndex, 1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "B-in");
    // Init actions go out back to back.
    EXPECT_EQ(mRig.Sent(), kKeysInitFrames);
    EXPECT_EQ(mRig.mClock->mPauses, 0);

    // Both present: file order of the names decides, not device order.
    mRig.mDevices->mNames = {"B", "A"};
    Select("Keys", -1);
    EXPECT_EQ(mRig.mDevices->mOpenedPositions.back(), 1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "A-in");
}

TEST_F(HardwareControllerSelectionTest, NoDevicePresentOpensNothing)
{
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "Keys");
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(Keys().mMatchedNameIndex, -1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "A-in");
    EXPECT_TRUE(mRig.Sent().empty());
}

TEST_F(HardwareControllerSelectionTest, DeviceNamesMatchOnlyWhole)
{
    for (const std::string& device : {"b", "B 2", " B", "A-in", "AB", ""})
    {
        SCOPED_TRACE(device);
        ASSERT_TRUE(Load({device}));
        EXPECT_FALSE(mRig.mManager->IsOutputOpen());
        EXPECT_EQ(mRig.mManager->DetectConnectedController(), "");
    }
}

TEST_F(HardwareControllerSelectionTest, ASelectionThatFindsNothingKeepsTheLastMatch)
{
    ASSERT_TRUE(Load({"B"}));
    mRig.mDevices->mNames.clear();
    Select("Keys", -1);
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(Keys().mMatchedNameIndex, 1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "B-in");
}

TEST_F(HardwareControllerSelectionTest, ANameIndexOnlyRecordsTheChoice)
{
    ASSERT_TRUE(Load({"A", "P"}));
    ASSERT_TRUE(mRig.mManager->IsOutputOpen());
    mRig.Sent().clear();

    Select("Pads", 0);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "Pads");
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    Select("Pads", -1);
    EXPECT_TRUE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(mRig.mDevices->mOpenedPositions.back(), 1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "P");
    EXPECT_TRUE(mRig.Sent().empty());
}

TEST_F(HardwareControllerSelectionTest, ControllersThatOpenNoOutputStayClosed)
{
    ASSERT_TRUE(Load({"S", "A"}));
    Select("Silent", -1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "Silent");
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    // An unknown name selects the empty description, nameless: nothing is open.
    Select("Nobody", -1);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "");
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "");
}

TEST_F(HardwareControllerSelectionTest, DetectionFollowsDescriptionOrderAndIgnoresOpenOutput)
{
    Testing::MidiDebugLog debug;
    Testing::LogCapture log;
    ASSERT_TRUE(Load({"S", "P", "B"}));
    EXPECT_EQ(mRig.mManager->DetectConnectedController(), "Keys");
    EXPECT_TRUE(log.Contains("Device found : P"));
    mRig.mDevices->mNames = {"S", "P"};
    EXPECT_EQ(mRig.mManager->DetectConnectedController(), "Pads");
    mRig.mDevices->mNames = {"S"};
    EXPECT_EQ(mRig.mManager->DetectConnectedController(), "Silent");
}
} // namespace
} // namespace Brevoni::WrapperLib
