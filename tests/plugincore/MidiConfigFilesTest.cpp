#include "MidiAssignment/MidiConfigManager.h"
#include "MidiAssignment/MidiConfigNames.h"
#include "MidiTestSupport.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::CellOf;
using Testing::CountBoundCells;
using Testing::MidiFixture;
using Testing::ReadWholeFile;

class MidiConfigFilesTest : public ::testing::Test
{
protected:
    std::unique_ptr<MidiConfigManager> NewManager() const { return std::make_unique<MidiConfigManager>(); }

    std::string OneTableFile(const std::string& inFileName, const std::string& inTableName, int32_t inParamId) const
    {
        return mFolder.Write(inFileName, "<?xml version=\"1.0\"?><rootnode><midiconfig name=\"" + inTableName
                                             + "\"><assignment controller=\"1\" channel=\"0\" paramid=\""
                                             + std::to_string(inParamId) + "\"/></midiconfig></rootnode>");
    }

    Testing::LogCapture mLog;
    Testing::MidiTempFolder mFolder;
    std::unique_ptr<MidiConfigManager> mManager = NewManager();
};

TEST_F(MidiConfigFilesTest, LoadStoresTheTablesAndSelectsTheFilesChoice)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"Default", "Bass", "Empty"}));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "Default");

    const MidiAssignmentConfig& table = mManager->GetCurrentMIDIConfig(false);
    const MidiCCAssignment& hooked = CellOf(table, 7, 0);
    EXPECT_TRUE(hooked.HoldsParam(12));
    EXPECT_EQ(hooked.mMin, 64);
    EXPECT_EQ(hooked.mMax, 127);
    EXPECT_EQ(hooked.mRelative, 1);
    EXPECT_EQ(hooked.mTakeover, kMidiTakeoverHook);
    const MidiCCAssignment& pitchBend = table.GetCell(2079);
    EXPECT_TRUE(pitchBend.HoldsParam(40));
    EXPECT_EQ(pitchBend.mMax, 32);
    EXPECT_EQ(pitchBend.mTakeover, kMidiTakeoverScale);
    // Only exactly 1 makes a cell relative.
    EXPECT_EQ(CellOf(table, 1, 2).mRelative, 0);
    EXPECT_EQ(CountBoundCells(mManager->GetMIDIConfig(kEmptyMidiConfigName)), 0);
}

TEST_F(MidiConfigFilesTest, UserFilesNeverReplaceTheShippedDefault)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("user.prefmidi.xml")));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "Mine");
    const MidiAssignmentConfig& shipped = mManager->GetMIDIConfig(kDefaultMidiConfigName);
    EXPECT_TRUE(CellOf(shipped, 7, 0).HoldsParam(12));
    EXPECT_FALSE(CellOf(shipped, 10, 0).mAssigned);

    // The controller set takes every table of its file.
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("user.prefmidi.xml"), true, MidiNameResolver()));
    EXPECT_TRUE(mManager->HasControllerMIDIConfig(kDefaultMidiConfigName));
    EXPECT_EQ(mManager->GetCurrentControllerMIDIConfigName(), "Mine");
    EXPECT_TRUE(CellOf(mManager->GetCurrentMIDIConfig(true), 20, 1).HoldsParam(5));
}

TEST_F(MidiConfigFilesTest, FileWithoutSelectionKeepsItsTablesButFails)
{
    const std::string path = MidiFixture("no-default.prefmidi.xml");
    EXPECT_FALSE(mManager->LoadMIDIConfigs(path));
    EXPECT_TRUE(mManager->HasMIDIConfig("Lead"));
    EXPECT_FALSE(mManager->HasMIDIConfig(kEmptyMidiConfigName));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "");
    EXPECT_TRUE(mLog.Contains("MidiConfigManager::LoadMIDIConfigs ] [XML] Error on parse midi config file " + path
                              + " : Node (defaultmidiconfig) required not defined "));
}

TEST_F(MidiConfigFilesTest, EmptySelectionFallsBackToACreatedEmptyTable)
{
    const std::string path = mFolder.Write(
        "blank.prefmidi.xml", "<rootnode><defaultmidiconfig name=\"\"/><midiconfig name=\"Keys\"/></rootnode>");
    ASSERT_TRUE(mManager->LoadMIDIConfigs(path));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), kEmptyMidiConfigName);
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"Keys", "Empty"}));
}

TEST_F(MidiConfigFilesTest, SavedTablesReadBackWithoutTheirTakeoverModes)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    const std::string path = mFolder.Path("plugin.prefmidi.xml");
    ASSERT_TRUE(mManager->SaveMIDIConfigs(path));
    EXPECT_EQ(mFolder.CountEntries(), 1u);

    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("<defaultmidiconfig name=\"Default\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<assignment controller=\"7\" channel=\"0\" paramid=\"12\" min=\"0.503937\" "
                        "max=\"1.000000\" isrelative=\"1\"/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("takeover"), std::string::npos);

    auto reloaded = NewManager();
    ASSERT_TRUE(reloaded->LoadMIDIConfigs(path));
    EXPECT_EQ(reloaded->GetMIDIConfigNames(), mManager->GetMIDIConfigNames());
    for (const std::string& name : mManager->GetMIDIConfigNames())
    {
        const MidiAssignmentConfig& before = mManager->GetMIDIConfig(name);
        const MidiAssignmentConfig& after = reloaded->GetMIDIConfig(name);
        for (int32_t index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
        {
            const MidiCCAssignment& was = before.GetCell(index);
            const MidiCCAssignment& is = after.GetCell(index);
            ASSERT_EQ(is.HoldsParam(), was.HoldsParam()) << name << " cell " << index;
            if (!was.HoldsParam())
                continue;
            EXPECT_EQ(is.mParamId, was.mParamId);
            EXPECT_EQ(is.mMin, was.mMin);
            EXPECT_EQ(is.mMax, was.mMax);
            EXPECT_EQ(is.mRelative, was.mRelative);
            EXPECT_EQ(is.mTakeover, kMidiTakeoverNone);
        }
    }
}

TEST_F(MidiConfigFilesTest, UnreadableAssignmentsAreSkippedOneByOne)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("bad-assignments.prefmidi.xml")));
    // The unnamed table is left out.
    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"Broken", "Empty"}));
    const MidiAssignmentConfig& table = mManager->GetCurrentMIDIConfig(false);
    EXPECT_EQ(CountBoundCells(table), 4);
    EXPECT_TRUE(CellOf(table, 1, 0).HoldsParam(11));
    // An identifier with bit 31 set, written without a sign.
    EXPECT_TRUE(CellOf(table, 12, 0).HoldsParam(static_cast<int32_t>(0x80000001u)));
    // Range ends outside 0 ... 1 are held at the nearest end.
    EXPECT_EQ(CellOf(table, 9, 0).mMin, 0);
    EXPECT_EQ(CellOf(table, 9, 0).mMax, 127);
    EXPECT_EQ(CellOf(table, 10, 0).mMin, 127);
    EXPECT_EQ(CellOf(table, 10, 0).mMax, 0);
    // Controller -1 on channel 1 is no cell of channel 0; 2^32 + 6 is no controller 6.
    EXPECT_FALSE(CellOf(table, 129, 0).mAssigned);
    EXPECT_FALSE(CellOf(table, 6, 0).mAssigned);
    // Marked assigned without a parameter: binds nothing.
    EXPECT_TRUE(CellOf(table, 11, 0).mAssigned);
    EXPECT_FALSE(CellOf(table, 11, 0).HoldsParam());

    for (const char* line :
         {"GetMidiConfigsFromXmlDocument ]  Can't have both 'param' and 'paramid' attributes.",
          "Can't use a param name in that context. Please use paramid instead.", " Unknown takeover mode : sometimes",
          "controller = -1, channel = 0", "controller = 6, channel = -1", "controller = 130, channel = 0",
          "controller = 0, channel = 16", "controller = -1, channel = 1", "controller = 2147483647, channel = 0"})
        EXPECT_TRUE(mLog.Contains(line)) << line;

    const std::string path = mFolder.Path("saved.prefmidi.xml");
    ASSERT_TRUE(mManager->SaveMIDIConfigs(path));
    EXPECT_EQ(ReadWholeFile(path).find("controller=\"11\""), std::string::npos);
}

TEST_F(MidiConfigFilesTest, ControllerTablesNameTheirParameters)
{
    const std::map<std::string, int32_t> ids = {{"Cutoff", 100}, {"Resonance", 101}};
    const MidiNameResolver resolver = [&ids](const std::string& inName) {
        const auto found = ids.find(inName);
        return found == ids.end() ? -1 : found->second;
    };
    ASSERT_TRUE(mManager->LoadControllerMIDIConfigs(MidiFixture("controllers.prefmidi.xml"), resolver));
    EXPECT_EQ(mManager->GetCurrentControllerMIDIConfigName(), "Tactal");
    const MidiAssignmentConfig& table = mManager->GetCurrentMIDIConfig(true);
    EXPECT_TRUE(CellOf(table, 16, 0).HoldsParam(100));
    EXPECT_EQ(CellOf(table, 16, 0).mTakeover, kMidiTakeoverKnob);
    EXPECT_FALSE(CellOf(table, 17, 0).mAssigned);
    EXPECT_TRUE(mLog.Contains("Can't load param name Nowhere"));
    EXPECT_TRUE(mManager->HasControllerMIDIConfig(kDefaultMidiConfigName));
    // The user set gets its "Empty" whichever set is loaded.
    EXPECT_TRUE(mManager->HasMIDIConfig(kEmptyMidiConfigName));
    EXPECT_FALSE(mManager->HasMIDIConfig("Tactal"));
}

TEST_F(MidiConfigFilesTest, FailedControllerLoadThrowsButAMissingFileDoesNot)
{
    const std::string path = MidiFixture("no-default.prefmidi.xml");
    try
    {
        mManager->LoadControllerMIDIConfigs(path, MidiNameResolver());
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& exception)
    {
        EXPECT_NE(std::string(exception.what()).find("Failed to load controller MIDI Config on file " + path),
                  std::string::npos);
    }

    auto withoutControllers = NewManager();
    EXPECT_FALSE(withoutControllers->LoadControllerMIDIConfigs(std::string(), MidiNameResolver()));
    EXPECT_EQ(withoutControllers->GetCurrentControllerMIDIConfigName(), "");
    EXPECT_FALSE(withoutControllers->HasControllerMIDIConfig(kDefaultMidiConfigName));
}

TEST_F(MidiConfigFilesTest, ImportAddsTablesUnderNamesNotYetTaken)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    const std::string path = MidiFixture("import-bass.prefmidi.xml");
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(path));
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(path));
    EXPECT_EQ(mManager->GetMIDIConfigNames(),
              (std::vector<std::string>{"Default", "Bass", "Empty", "Bass_1", "Bass_1_1"}));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "Default");
    EXPECT_TRUE(CellOf(mManager->GetMIDIConfig("Bass"), 74, 0).HoldsParam(21));
    EXPECT_TRUE(CellOf(mManager->GetMIDIConfig("Bass_1"), 75, 3).HoldsParam(8));
    EXPECT_EQ(mManager->GetMIDIConfig("Bass_1_1").GetName(), "Bass_1_1");
}

TEST_F(MidiConfigFilesTest, ImportNeverReplacesATableWhoseNameStaysTaken)
{
    const std::string longName(99, 'n');
    mManager->SetMIDIConfig(longName, MidiAssignmentConfig(longName), false);
    mManager->SetMIDIConfig(longName + "_1", MidiAssignmentConfig(longName + "_1"), false);
    const std::string cutName(127, 'c');
    mManager->SetMIDIConfig(cutName, MidiAssignmentConfig(cutName), false);

    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(OneTableFile("long.prefmidi.xml", longName, 1)));
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(OneTableFile("cut.prefmidi.xml", std::string(140, 'c'), 2)));

    EXPECT_EQ(mManager->GetMIDIConfigCount(), 5);
    EXPECT_EQ(CountBoundCells(mManager->GetMIDIConfig(longName)), 0);
    EXPECT_EQ(CountBoundCells(mManager->GetMIDIConfig(longName + "_1")), 0);
    EXPECT_EQ(CountBoundCells(mManager->GetMIDIConfig(cutName)), 0);
    EXPECT_TRUE(CellOf(mManager->GetMIDIConfig(longName + "_2"), 1, 0).HoldsParam(1));
    EXPECT_TRUE(CellOf(mManager->GetMIDIConfig(std::string(125, 'c') + "_2"), 1, 0).HoldsParam(2));
}

TEST_F(MidiConfigFilesTest, ExportWritesTheCurrentTableAloneUnderTheGivenName)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    const std::string path = mFolder.Path("shared.prefmidi.xml");
    ASSERT_TRUE(mManager->ExportCurrentMIDIConfigOnFile(path, "Live & Loud"));
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("defaultmidiconfig"), std::string::npos);
    EXPECT_EQ(text.find("<midiconfig"), text.rfind("<midiconfig"));

    auto other = NewManager();
    ASSERT_TRUE(other->ImportMIDIConfigFromFile(path));
    EXPECT_EQ(other->GetMIDIConfigNames(), (std::vector<std::string>{"Live & Loud"}));
    EXPECT_TRUE(CellOf(other->GetMIDIConfig("Live & Loud"), 7, 0).HoldsParam(12));
    EXPECT_EQ(mManager->GetMIDIConfigCount(), 3);
}

TEST_F(MidiConfigFilesTest, UnreadableFilesFailAndKeepWhatWasThere)
{
    ASSERT_TRUE(mManager->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    const std::string missing = mFolder.Path("missing.prefmidi.xml");
    const std::string malformed = MidiFixture("malformed.prefmidi.xml");

    EXPECT_FALSE(mManager->LoadMIDIConfigs(missing));
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file : filename_plug_prefmidi = " + missing));
    EXPECT_FALSE(mManager->ImportMIDIConfigFromFile(missing));
    EXPECT_FALSE(mManager->LoadMIDIConfigs(malformed));
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse midi config file " + malformed + " : "));
    EXPECT_FALSE(mManager->ImportMIDIConfigFromFile(malformed));

    EXPECT_EQ(mManager->GetMIDIConfigNames(), (std::vector<std::string>{"Default", "Bass", "Empty"}));
    EXPECT_EQ(mManager->GetCurrentMIDIConfigName(), "Default");
}

TEST_F(MidiConfigFilesTest, SaveIntoAMissingFolderFails)
{
    const std::string path = mFolder.Path("absent/plugin.prefmidi.xml");
    EXPECT_FALSE(mManager->SaveMIDIConfigs(path));
    EXPECT_TRUE(mLog.Contains("MidiConfigManager::SaveMIDIConfigs ]  Failed to save midi config pref on file " + path));
    EXPECT_FALSE(mManager->ExportCurrentMIDIConfigOnFile(path, "X"));
}
} // namespace
} // namespace Brevoni::WrapperLib

namespace Brevoni::WrapperLib
{
namespace
{
// The user's own file, damaged between two runs: it is kept aside byte for byte, the
// assignments it still holds are loaded, and the next save writes them back.
TEST_F(MidiConfigFilesTest, ADamagedUserFileIsKeptAsideAndItsReadableAssignmentsSurvive)
{
    auto learnt = NewManager();
    learnt->SetMIDIConfig("Mine", MidiAssignmentConfig("Mine"), false);
    learnt->SetCurrentMIDIConfig("Mine");
    for (int32_t controller = 0; controller < 20; ++controller)
        ASSERT_TRUE(learnt->SetMIDICCAssigned(100 + controller, controller, 0, false));
    const std::string path = mFolder.Path("plugin.prefmidi.xml");
    ASSERT_TRUE(learnt->SaveMIDIConfigs(path));
    const std::string whole = ReadWholeFile(path);
    const std::size_t tenth = whole.find("paramid=\"109\"");
    ASSERT_NE(tenth, std::string::npos);

    struct Case
    {
        std::string name, content;
        int kept;
    };
    const Case cases[] = {
        {"closing tag missing", whole.substr(0, whole.rfind("</rootnode>")), 20},
        {"cut inside the tenth assignment", whole.substr(0, tenth), 9},
        {"garbage in the tenth assignment", whole.substr(0, tenth) + "\"=<&\x02" + whole.substr(tenth), 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mFolder.Write("plugin.prefmidi.xml", c.content);
        auto restarted = NewManager();
        mLog.Clear();
        EXPECT_FALSE(restarted->LoadUserMIDIConfigs(path));
        EXPECT_EQ(restarted->GetCurrentMIDIConfigName(), "Mine");
        EXPECT_EQ(CountBoundCells(restarted->GetMIDIConfig("Mine")), c.kept);
        EXPECT_EQ(ReadWholeFile(path + ".damaged"), c.content);
        EXPECT_TRUE(mLog.Contains("A copy of the damaged file " + path +
                                  " is kept beside it as plugin.prefmidi.xml.damaged ("));

        ASSERT_TRUE(restarted->SaveMIDIConfigs(path));
        auto again = NewManager();
        EXPECT_TRUE(again->LoadUserMIDIConfigs(path));
        EXPECT_EQ(CountBoundCells(again->GetMIDIConfig("Mine")), c.kept);
        EXPECT_EQ(ReadWholeFile(path + ".damaged"), c.content);
        std::filesystem::remove(path + ".damaged");
    }

    // Nothing of an invalid file can be read: it is kept all the same.
    const std::string invalid = std::string("\x00\x01garbage", 9);
    mFolder.Write("plugin.prefmidi.xml", invalid);
    auto restarted = NewManager();
    EXPECT_FALSE(restarted->LoadUserMIDIConfigs(path));
    EXPECT_FALSE(restarted->HasMIDIConfig("Mine"));
    EXPECT_EQ(ReadWholeFile(path + ".damaged"), invalid);
}
} // namespace
// Two instances on one data folder (a host that runs plug-ins in processes of their
// own, two hosts): each writes its edits at once over what the file holds now, so
// neither loses what the other learnt, and the last gesture on a parameter wins.
TEST_F(MidiConfigFilesTest, InstancesSharingTheUserFileKeepEachOthersAssignments)
{
    const std::string path = mFolder.Path("plugin.prefmidi.xml");
    auto first = NewManager();
    auto second = NewManager();
    for (MidiConfigManager* instance : {first.get(), second.get()})
    {
        ASSERT_TRUE(instance->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
        instance->TrackUserMIDIConfigs(path);
        instance->SwitchToCurrentlyUsedConfig(false);
    }
    const auto learn = [](MidiConfigManager& ioInstance, int32_t inParamId, int32_t inController) {
        ioInstance.SetMIDICCAssigned(inParamId, -1, -1, false);
        ioInstance.SetMIDICCAssigned(inParamId, inController, 0, false);
        return ioInstance.SyncUserMIDIConfigs();
    };
    for (int32_t n = 0; n < 5; ++n)
    {
        ASSERT_TRUE(learn(*first, 100 + n, 40 + n));
        ASSERT_TRUE(learn(*second, 200 + n, 60 + n));
    }
    // Forgotten in one, learnt again on another controller in the other.
    first->SetMIDICCAssigned(100, -1, -1, false);
    ASSERT_TRUE(first->SyncUserMIDIConfigs());
    ASSERT_TRUE(learn(*second, 101, 90));
    ASSERT_TRUE(first->SyncUserMIDIConfigs());

    auto restarted = NewManager();
    ASSERT_TRUE(restarted->LoadMIDIConfigs(MidiFixture("factory.prefmidi.xml")));
    ASSERT_TRUE(restarted->LoadUserMIDIConfigs(path));
    EXPECT_EQ(restarted->GetCurrentMIDIConfigName(), kCurrentlyUsedMidiConfigName);
    for (const MidiConfigManager* instance : {first.get(), second.get(), restarted.get()})
    {
        const MidiAssignmentConfig& table = instance->GetMIDIConfig(kCurrentlyUsedMidiConfigName);
        struct Expected
        {
            int32_t mController;
            int32_t mParamId;
        };
        for (const Expected& expected : {Expected{40, -1}, Expected{41, -1}, Expected{42, 102}, Expected{44, 104}, Expected{60, 200},
                                         Expected{64, 204}, Expected{90, 101}, Expected{7, 12}})
        {
            SCOPED_TRACE("controller " + std::to_string(expected.mController));
            const MidiCCAssignment& cell = CellOf(table, expected.mController, 0);
            EXPECT_EQ(cell.HoldsParam() ? cell.mParamId : -1, expected.mParamId);
        }
        // The three shipped ones, and nine learnt.
        EXPECT_EQ(CountBoundCells(table), 3 + 9);
    }
    EXPECT_EQ(second->GetMIDIConfigNames(), first->GetMIDIConfigNames());

    // A table deleted in one instance stays deleted; one made in the other arrives.
    first->DeleteMIDIConfig("Bass");
    ASSERT_TRUE(first->SyncUserMIDIConfigs());
    second->SetMIDIConfig("Stage", MidiAssignmentConfig("Stage"), false);
    ASSERT_TRUE(second->SyncUserMIDIConfigs());
    ASSERT_TRUE(first->SyncUserMIDIConfigs());
    for (const MidiConfigManager* instance : {first.get(), second.get()})
    {
        EXPECT_FALSE(instance->HasMIDIConfig("Bass"));
        EXPECT_TRUE(instance->HasMIDIConfig("Stage"));
    }
}
} // namespace Brevoni::WrapperLib
