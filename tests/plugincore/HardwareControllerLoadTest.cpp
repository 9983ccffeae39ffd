#include "HardwareTestSupport.h"

#include "MidiAssignment/MidiConfigManager.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::FakeParams;
using Testing::HardwareFixture;
using Testing::HardwareRig;

class HardwareControllerLoadTest : public ::testing::Test
{
protected:
    HardwareControllerLoadTest()
    {
        mParams.Add("Volume", 11, 0.25f);
        mParams.Add("Mode", 12, 0.0f, 3);
        mParams.Add("Refresh", 13, 0.0f);
        mParams.Add("Display", 0x80000020u, 0.0f);
        mParams.Add("Four Way", 14, 0.0f, 4);
    }

    // A controllers file with one controller "Pad" on device "Pad Out" holding inBody.
    std::string PadFile(const std::string& inBody, const std::string& inControllerAttributes = "") const
    {
        return mFolder.Write("pad.prefmidi.xml", "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"Pad\"/>"
                                                 "<controller name=\"Pad\" midiname=\"Pad Out\""
                                                     + inControllerAttributes + ">" + inBody
                                                     + "</controller></rootnode>");
    }

    bool Load(const std::string& inPath)
    {
        return mRig.mManager->LoadMIDIControllersFromFile(inPath, mParams.Resolver());
    }

    Testing::LogCapture mLog;
    Testing::MidiTempFolder mFolder;
    FakeParams mParams;
    HardwareRig mRig{mParams.Lookup()};
};

TEST_F(HardwareControllerLoadTest, DescriptionsKeepFileOrderNamesAndActions)
{
    ASSERT_TRUE(Load(HardwareFixture("controllers.prefmidi.xml")));
    const std::vector<MidiControllerDesc>& controllers = mRig.mManager->GetControllers();
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "Pad One");

    const MidiControllerDesc& one = controllers[0];
    EXPECT_EQ(one.mMidiOutputNames, (std::vector<std::string>{"Pad One Out A", "Pad One Out B"}));
    EXPECT_EQ(one.mMidiInputNames, (std::vector<std::string>{"Pad One In A", "Pad One In B"}));
    EXPECT_TRUE(one.mOpenOutput);
    // A "flags" element without the attribute leaves the flag alone.
    EXPECT_TRUE(one.ShowsDisplayValues());

    // Single actions come before groups, whatever the document order.
    ASSERT_EQ(one.mParamActions.size(), 4u);
    const MidiOutputAction& value = one.mParamActions[0];
    EXPECT_EQ(value.mKind, MidiOutputActionKind::kSetValue);
    EXPECT_EQ(value.mVersion, 1u);
    EXPECT_EQ(value.mParamId, 11u);
    EXPECT_EQ(value.mItemId, 5u);
    EXPECT_EQ(value.mOnValue, -1);
    EXPECT_EQ(value.mTransmitMode, TransmitMode::kNormal);
    // "send_current_values" reads no version.
    EXPECT_EQ(one.mParamActions[1].mKind, MidiOutputActionKind::kSendCurrentValues);
    EXPECT_EQ(one.mParamActions[1].mVersion, 1u);
    EXPECT_EQ(one.mParamActions[2].mKind, MidiOutputActionKind::kLcd);
    EXPECT_EQ(one.mParamActions[2].mParamId, 0x80000020u);
    const MidiOutputAction& selector = one.mParamActions[3];
    EXPECT_EQ(selector.mKind, MidiOutputActionKind::kSetLed);
    EXPECT_EQ(selector.mVersion, 2u);
    EXPECT_EQ(selector.mItemList, (std::vector<uint32_t>{3, 0, 7}));
    EXPECT_EQ(selector.mOnValue, 127);
    EXPECT_EQ(selector.mTransmitMode, TransmitMode::kTransmitFromCC);

    // "init" wins over "param"; an onvalue with a leading 0 is octal.
    ASSERT_EQ(one.mInitActions.size(), 2u);
    EXPECT_EQ(one.mInitActions[0].mKind, MidiOutputActionKind::kSetLedColor);
    EXPECT_EQ(one.mInitActions[0].mParamId, MidiOutputAction::kNoParam);
    EXPECT_EQ(one.mInitActions[0].mOnValue, 37);
    EXPECT_EQ(one.mInitActions[1].mItemId, 9u);

    const MidiControllerDesc& two = controllers[1];
    EXPECT_FALSE(two.mOpenOutput);
    EXPECT_EQ(two.mMidiInputNames, (std::vector<std::string>{"Pad Two"}));
    // The last "flags" that carries the attribute wins.
    EXPECT_FALSE(two.ShowsDisplayValues());
}

TEST_F(HardwareControllerLoadTest, UndescribedDefaultGetsAnEmptyDescriptionAndIsListedFirst)
{
    const std::string path = mFolder.Write(
        "ghost.prefmidi.xml", "<rootnode><defaultcontroller name=\"Ghost\"/>"
                              "<controller name=\"A\" midiname=\"Ghost\"/><controller name=\"B\" midiname=\"B\"/>"
                              "</rootnode>");
    mRig.mDevices->mNames = {"Ghost", "B"};
    EXPECT_EQ(OutputMidiManager::ParseControllerNames(path), (std::vector<std::string>{"Ghost", "A", "B"}));

    ASSERT_TRUE(Load(path));
    ASSERT_EQ(mRig.mManager->GetControllers().size(), 3u);
    const MidiControllerDesc& ghost = mRig.mManager->GetControllers().back();
    EXPECT_EQ(ghost.mName, "Ghost");
    EXPECT_FALSE(ghost.mOpenOutput);
    EXPECT_TRUE(ghost.mMidiOutputNames.empty());
    // Selected, but there is nothing to open even though a device carries its name.
    EXPECT_EQ(mRig.mManager->GetCurrentControllerName(), "Ghost");
    EXPECT_FALSE(mRig.mManager->IsOutputOpen());
    EXPECT_EQ(mRig.mManager->GetCurrentControllerDesc(), "");
}

TEST_F(HardwareControllerLoadTest, FilesWithoutControllersLoadNothing)
{
    Testing::MidiDebugLog debug;
    Testing::LogCapture log;
    const std::string empty = mFolder.Write("empty.prefmidi.xml", "<rootnode><midiconfig name=\"x\"/></rootnode>");
    EXPECT_FALSE(Load(empty));
    EXPECT_TRUE(log.Contains(empty + ": no output midi config."));
    EXPECT_TRUE(OutputMidiManager::ParseControllerNames(empty).empty());
    EXPECT_TRUE(log.Contains(empty + ": no MIDI controller."));

    const std::string missing = mFolder.Path("missing.prefmidi.xml");
    EXPECT_FALSE(Load(missing));
    EXPECT_TRUE(log.Contains(" Error on opening XML file : " + missing));
    EXPECT_TRUE(OutputMidiManager::ParseControllerNames(missing).empty());
    EXPECT_TRUE(mRig.mManager->GetControllers().empty());
}

struct BadDescription
{
    const char* mCase;
    std::string mBody;
    std::string mControllerAttributes;
    std::string mMessage;
};

TEST_F(HardwareControllerLoadTest, BadDescriptionsFailTheWholeLoadAndLeaveNothing)
{
    const std::vector<BadDescription> cases = {
        {"version 3", "<action type=\"set_led\" version=\"3\" param=\"Volume\" itemid=\"1\"/>", "",
         "Pad: Bad version for action node: '3'. Max version is 2"},
        {"version text", "<action type=\"set_led\" version=\"two\" param=\"Volume\" itemid=\"1\"/>", "",
         "Pad: Bad version for action node: 'two'"},
        {"missing version", "<action type=\"set_led\" param=\"Volume\" itemid=\"1\"/>", "",
         "Attribute (version) required not defined"},
        {"colour in version 1", "<action type=\"set_led_color\" version=\"1\" param=\"Volume\" itemid=\"1\"/>", "",
         "Pad: Action 'set_led_color' not supported by protocol version 1"},
        {"current values group", "<actions type=\"send_current_values\" version=\"1\"/>", "",
         "Pad: Action 'send_current_values' not supported by protocol version 1"},
        {"unknown type", "<action type=\"blink\" version=\"1\" param=\"Volume\"/>", "",
         "Pad: Unknown midi message type 'blink'"},
        {"unknown parameter", "<action type=\"set_led\" version=\"1\" param=\"Nowhere\" itemid=\"1\"/>", "",
         "Pad: bad parameter name: Nowhere"},
        {"neither init nor param", "<action type=\"set_led\" version=\"1\" itemid=\"1\"/>", "",
         "  Pad: single action node requires \"init\" or \"param\" attribute.\n  Did you mean \"actions\" instead of "
         "\"action\" ?\n"},
        {"group with param", "<actions type=\"set_led\" version=\"1\" param=\"Volume\"/>", "",
         "  Pad: actions node can't have \"init\" or \"param\" attribute (must be child nodes)."},
        {"lcd at init", "<action type=\"lcd\" version=\"2\" init=\"1\"/>", "",
         "Pad: lcd action can't be done at init."},
        {"lcd group at init", "<actions type=\"lcd\" version=\"2\"><init/></actions>", "",
         "Pad: lcd or display_value action can't be done at init."},
        {"lcd with onvalue", "<action type=\"lcd\" version=\"2\" param=\"Display\" onvalue=\"1\"/>", "",
         "Pad: lcd: can't have 'onvalue' attribute."},
        {"lcd with item", "<action type=\"lcd\" version=\"2\" param=\"Display\" itemid=\"1\"/>", "",
         "Pad: lcd action can't have an itemid attribute or a list of items.'"},
        {"octal onvalue 128", "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\" onvalue=\"0200\"/>",
         "", "Pad: onvalue must be between 0 and 127."},
        {"negative onvalue", "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\" onvalue=\"-1\"/>",
         "", "Pad: onvalue must be between 0 and 127."},
        {"onvalue text", "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\" onvalue=\"on\"/>", "",
         "Pad: Bad onvalue: on"},
        {"both transmit modes",
         "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\" transmitfromcc=\"1\" onlyfromcc=\"0\"/>",
         "", "Pad: can't have both transmitfromcc and onlyfromcc."},
        {"transmit mode not boolean",
         "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\" onlyfromcc=\"yes\"/>", "",
         "Invalid argument for attribute onlyfromcc in node action"},
        {"itemid and items",
         "<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\"><item itemid=\"2\"/></action>", "",
         "Pad: action on param Volume: can't have an itemid attribute and a list of items'"},
        {"no items", "<actions type=\"set_value\" version=\"2\"><init/></actions>", "",
         "Pad: action on init : must have either an itemid attribute or a list of items'"},
        {"item with both",
         "<action type=\"set_led\" version=\"1\" init=\"1\"><item itemid=\"2\" all_items_off=\"1\"/></action>", "",
         "Pad: must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)"},
        {"item id 0", "<action type=\"set_led\" version=\"1\" init=\"1\"><item itemid=\"0\"/></action>", "",
         "Pad: cannot have itemid=0. You must use all_items_off='1' (all others items are off)"},
        {"all items off not 1",
         "<action type=\"set_led\" version=\"1\" init=\"1\"><item all_items_off=\"true\"/></action>", "",
         "Pad: noitem=1 is the only syntax enabled with attribute all_items_off"},
        {"item id text", "<action type=\"set_led\" version=\"1\" init=\"1\" itemid=\"led\"/>", "",
         "Pad: Bad itemid: led"},
        {"items against a four-item parameter",
         "<actions type=\"set_led\" version=\"2\"><param param=\"Four Way\"><item itemid=\"1\"/><item itemid=\"2\"/>"
         "<item itemid=\"3\"/></param></actions>",
         "", "Pad: nb items (3) MUST BE EQUAL to param nb items (4)"},
        {"fewer input names", "", " midiname=\"Two\" midiname=\"Three\" inputname=\"In1\" inputname=\"In2\"",
         ": Pad : there must be as much midi input names as output names."},
        {"openoutput not boolean", "", " openoutput=\"yes\"", "Invalid argument for attribute openoutput"},
    };
    for (const BadDescription& bad : cases)
    {
        SCOPED_TRACE(bad.mCase);
        // A good load first: a failing one must not leave any of it behind.
        ASSERT_TRUE(Load(HardwareFixture("controllers.prefmidi.xml")));
        mRig.mDevices->mNames = {"Pad One Out A"};
        mRig.mManager->SelectController(mRig.mManager->FindController("Pad One"), -1);
        ASSERT_TRUE(mRig.mManager->IsOutputOpen());
        mLog.Clear();

        const std::string path = PadFile(bad.mBody, bad.mControllerAttributes);
        try
        {
            Load(path);
            ADD_FAILURE() << "the load did not fail";
        }
        catch (const CException& error)
        {
            EXPECT_NE(std::string(error.what()).find(bad.mMessage), std::string::npos) << error.what();
        }
        const std::vector<std::string>& lines = mLog.GetLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& inLine)
                                {
                                    return inLine.find("Error when parsing xml file: ") != std::string::npos
                                           && inLine.find(bad.mMessage) != std::string::npos;
                                }));
        EXPECT_TRUE(mRig.mManager->GetControllers().empty());
        EXPECT_TRUE(mRig.mManager->GetCurrentControllerName().empty());
        EXPECT_FALSE(mRig.mManager->IsOutputOpen());
        mRig.mDevices->mNames.clear();
    }
}

TEST_F(HardwareControllerLoadTest, RequiredElementsAndAttributesAreNamed)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<rootnode><controller name=\"A\" midiname=\"A\"/></rootnode>",
         "Node (defaultcontroller) required not defined "},
        {"<rootnode><defaultcontroller/><controller name=\"A\" midiname=\"A\"/></rootnode>",
         "Attribute (name) required not defined"},
        {"<rootnode><defaultcontroller name=\"A\"/><controller name=\"A\"/></rootnode>",
         "Attribute (midiname) required not defined"},
    };
    for (const auto& [content, message] : cases)
    {
        SCOPED_TRACE(message);
        const std::string path = mFolder.Write("required.prefmidi.xml", content);
        try
        {
            Load(path);
            ADD_FAILURE() << "the load did not fail";
        }
        catch (const CException& error)
        {
            // Only the location follows the message.
            EXPECT_EQ(std::string(error.what()).rfind(message + "(", 0), 0u) << error.what();
        }
    }
    EXPECT_THROW(OutputMidiManager::ParseControllerNames(mFolder.Write(
                     "names.prefmidi.xml", "<rootnode><controller name=\"A\" midiname=\"A\"/></rootnode>")),
                 CException);
}

TEST_F(HardwareControllerLoadTest, ItemListsOfParametersWithoutItemsAreNotCounted)
{
    // Volume has no items; without parameter objects nothing can be counted either.
    const std::string path = PadFile("<actions type=\"set_value\" version=\"1\"><param param=\"Volume\">"
                                     "<item itemid=\"1\"/><item itemid=\"2\"/></param></actions>"
                                     "<actions type=\"set_led\" version=\"1\"><param param=\"Four Way\">"
                                     "<item itemid=\"1\"/></param></actions>");
    OutputMidiManager processorSide(OutputMidiManager::ParamObjectLookup(),
                                    std::make_unique<Testing::FakeMidiOutputDevices>(),
                                    std::make_unique<Testing::FakeOutputMidiClock>());
    EXPECT_TRUE(processorSide.LoadMIDIControllersFromFile(path, mParams.Resolver()));
    EXPECT_THROW(Load(path), CException);
}

TEST_F(HardwareControllerLoadTest, MalformedXmlIsReportedAndResets)
{
    ASSERT_TRUE(Load(HardwareFixture("controllers.prefmidi.xml")));
    const std::string path = mFolder.Write("broken.prefmidi.xml", "<rootnode><controller name=\"A\"</rootnode>");
    EXPECT_THROW(Load(path), CException);
    EXPECT_TRUE(mLog.Contains("Error when parsing xml file: "));
    EXPECT_TRUE(mRig.mManager->GetControllers().empty());
}

// The reserved parameters every instrument has: the shipped file may name no other.
const std::vector<std::pair<std::string, size_t>> kReservedHardwareParams = {
    {"Browse Preset", 0},
    {"Validate Preset", 0},
    {"Previous Preset", 0},
    {"Next Preset", 0},
    {"Oct Minus", 0},
    {"Oct Plus", 0},
    {"Browse Filter", 0},
    {"Validate Filter", 0},
    {"Select TactalSeries2 Filter", 0},
    {"SendValuesToMIDIController", 0},
    {"Hardware Display", 0},
    {"Hardware TactalSeries2 Filter Display", 10},
};

TEST(HardwareShippedControllersTest, TheInstrumentsControllersFileLoadsForOutputAndAssignments)
{
    const std::string path =
        std::string(TARSINE_TEST_SOURCE_DIR) + "/../../resources/controllers/controllers.prefmidi.xml";
    Testing::LogCapture log;
    FakeParams params;
    uint32_t id = 100;
    for (const auto& [name, items] : kReservedHardwareParams)
        params.Add(name, id++, 0.0f, items);

    const std::vector<std::string> names = OutputMidiManager::ParseControllerNames(path);
    ASSERT_GE(names.size(), 2u);
    HardwareRig rig(params.Lookup());
    ASSERT_TRUE(rig.mManager->LoadMIDIControllersFromFile(path, params.Resolver()));
    EXPECT_EQ(rig.mManager->GetCurrentControllerName(), names.front());
    ASSERT_EQ(rig.mManager->GetControllers().size(), names.size() - 1);
    for (const MidiControllerDesc& desc : rig.mManager->GetControllers())
    {
        SCOPED_TRACE(desc.mName);
        EXPECT_FALSE(desc.mMidiOutputNames.empty());
        EXPECT_FALSE(desc.mParamActions.empty());
    }

    // The processor component reads the same file as the controllers' assignment tables.
    MidiConfigManager assignments;
    EXPECT_TRUE(assignments.LoadControllerMIDIConfigs(path, params.Resolver()));
    for (const std::string& name : names)
        EXPECT_TRUE(assignments.HasControllerMIDIConfig(name)) << name;
    EXPECT_FALSE(log.Contains("Can't load param name"));
}
} // namespace
} // namespace Brevoni::WrapperLib
