// Effect racks built by the edit controller's UI builder over real slot parameters:
// the pedal board with its cable pictures (written as one-colour pictures under the
// test's own resources folder), the stomp rack and the module row.
#include "BuiltPanelTestSupport.h"
#include "common/SolidPicture.h"
#include "panel_support/SignalRecorder.h"

#include "widgets/buttons/Button.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/cables/ModuleManager.h"
#include "widgets/cables/StompCable.h"
#include "widgets/cables/Stomps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Button;
using JuceBrevoniLib::EffectPedals;
using JuceBrevoniLib::ModuleManager;
using JuceBrevoniLib::StompCable;
using JuceBrevoniLib::Stomps;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Items(int inCount)
{
    std::string items;
    for (int item = 0; item < inCount; ++item)
        items += "<item text=\"V" + std::to_string(item) + "\"/>";
    return items;
}

std::string DiscreteParam(const std::string& inName, int inCount, int inDefault = 0)
{
    return "<param name=\"" + inName + "\" defaultvalnorm=\"" + std::to_string(float(inDefault) / float(inCount - 1))
           + "\">" + Items(inCount) + "</param>";
}

Description RackInstrument()
{
    Description description;
    description.mVst = DiscreteParam("Out Mode", 2) + DiscreteParam("Pedal", 3);
    for (int slot = 1; slot <= 3; ++slot)
        description.mVst += DiscreteParam("Fx " + std::to_string(slot), 6);
    // Three stomp slots showing effects 0, 1 and 2; index 5 is the empty slot.
    for (int slot = 1; slot <= 3; ++slot)
        description.mVst += DiscreteParam("Stomp " + std::to_string(slot), 6, slot - 1);
    description.mVst += "<param name=\"Start Loading Stomps\"/><param name=\"Stop Loading Stomps\"/>";
    // Controls of an effect's page that reset elsewhere than at their defaults.
    description.mVst += "<param name=\"Fx Drive\" defaultvalnorm=\"0.5\" resetable=\"1\" resetvalnorm=\"0.25\"/>"
                        "<param name=\"Pad X\" defaultvalnorm=\"0\" resetvalnorm=\"0.3\"/>"
                        "<param name=\"Pad Y\" defaultvalnorm=\"0.5\"/>"
                        "<param name=\"Pad Gain\" defaultvalnorm=\"0.6\" resetvalnorm=\"0.8\"/>";
    // Module slots: three modules and the empty index 3.
    for (int slot = 1; slot <= 3; ++slot)
        description.mVst += DiscreteParam("Module " + std::to_string(slot), 4, slot - 1);
    // Slots with more values than there are modules: three modules, the empty index 4.
    description.mVst += DiscreteParam("Wide 1", 6, 0) + DiscreteParam("Wide 2", 6, 1);
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class RackTest : public BuiltPanelTest
{
protected:
    RackTest() : BuiltPanelTest(RackInstrument(), "rack_gui.xml")
    {
        mPanelSize = {800, 300};
        // The racks say what is wrong with their set-up and their values on these channels.
        Write("log.conf", "gui debug\ninit error\nparameters error\n");
        testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
        testing::internal::GetCapturedStdout();
    }

    void Set(const std::string& inName, int inIndex, int inCount)
    {
        SetFromHost(inName, float(inIndex) / float(inCount - 1));
    }
    int Index(const std::string& inName, int inCount)
    {
        return int(mPanel.getParamNormalized(Id(inName)) * (inCount - 1) + 0.5);
    }

    // What the host heard of a choice made by the host or by the user in the panel,
    // once the action was over.
    std::vector<EditCallRecorder::Call> HeardOfChoice(bool inByUser, const std::string& inName, int inIndex, int inCount)
    {
        constexpr int32_t kPanelSource = 1001;
        mEdits.Take();
        mPanel.SetParamFromX(inByUser ? kPanelSource : kSourceHost, Id(inName),
                             ParamValue(float(inIndex) / float(inCount - 1)));
        FinishAction();
        return mEdits.Take();
    }

    // After the host's choice the rack's reaction is no edit; after the user's, the
    // chosen slot and the one the rack moved are each one gesture around their edits.
    void ExpectHeard(bool inByUser, const std::vector<EditCallRecorder::Call>& inCalls,
                     const std::vector<std::string>& inSlots, const std::string& inMoved, double inMovedTo)
    {
        if (!inByUser)
        {
            EXPECT_THAT(inCalls, IsEmpty());
            return;
        }
        for (const std::string& slot : inSlots)
        {
            const Steinberg::Vst::ParamID id = Id(slot);
            std::vector<std::string> kinds;
            for (const EditCallRecorder::Call& call : inCalls)
                if (call.mId == id)
                    kinds.push_back(call.mKind);
            EXPECT_THAT(kinds, ElementsAre("begin", "perform", "end")) << slot;
        }
        EXPECT_THAT(inCalls, testing::Contains(EditCallRecorder::Call{"perform", Id(inMoved), inMovedTo}));
        EXPECT_EQ(inCalls.size(), 3 * inSlots.size()) << testing::PrintToString(inCalls);
    }
};

// The board is 800 wide with 100-pixel slots; pedal pictures at (20, 150), 60 wide.
class EffectPedalsTest : public RackTest
{
protected:
    EffectPedalsTest()
    {
        const auto save = [this](const std::string& inName) {
            ASSERT_TRUE(TestSupport::WriteSolidPng(mResources / "bitmap/pedals" / (inName + ".png"), 30, 12,
                                                   juce::Colours::orange));
        };
        save("in1");
        for (int slot = 1; slot <= 4; ++slot)
        {
            save("out" + std::to_string(slot));
            save("direct" + std::to_string(slot));
            if (slot < 4)
                save("link" + std::to_string(slot));
        }
        save("nostomp");
        save("nostompdirect");
    }

    static std::string Board(const std::string& inChildren, const std::string& inImages = kImages)
    {
        return R"(<effect-pedals title="Board" x="0" y="0" w="800" h="300" nb-slots="4" slot-width="50*2" )" + inImages
               + ">" + ParamChildren({"Out Mode", "Pedal", "Fx 1", "Fx 2", "Fx 3"}) + inChildren + "</effect-pedals>";
    }

    static std::string Pictures(const std::string& inPrefix, int inCount)
    {
        std::string pictures;
        for (int picture = 0; picture < inCount; ++picture)
            pictures += "<smartcomponent title=\"" + inPrefix + std::to_string(picture)
                        + "\" x=\"20\" y=\"150\" w=\"60\" h=\"60\"/>";
        return pictures;
    }

    std::vector<std::string> ShownCables()
    {
        std::vector<std::string> shown;
        for (const auto& entry : Get<EffectPedals>("Board").GetChildren())
            if (entry.mName.find("Cable") != std::string::npos && entry.mChild->isVisible())
                shown.push_back(entry.mName);
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    static constexpr const char* kImages
        = R"(cable-in-img-path="bitmap/pedals/in" cable-out-img-path="bitmap/pedals/out" )"
          R"(cable-direct-out-img-path="bitmap/pedals/direct" cable-link-img-path="bitmap/pedals/link" )"
          R"(cable-nostomp-img-path="bitmap/pedals/nostomp" cable-nostomp-direct-img-path="bitmap/pedals/nostompdirect")";
};
} // namespace

TEST_F(EffectPedalsTest, TheCablesJoinExactlyTheActiveSlots)
{
    ASSERT_TRUE(Build(Board(Pictures("Pedal ", 3) + Pictures("Effect ", 6)))) << mBuilder->GetLastError();
    auto& board = Get<EffectPedals>("Board");
    Set("Out Mode", 1, 2);
    EXPECT_THAT(ShownCables(), ElementsAre("No Stomp Cable"));
    Set("Out Mode", 0, 2);
    EXPECT_THAT(ShownCables(), ElementsAre("No Stomp Direct Cable"));

    Set("Out Mode", 1, 2);
    Set("Pedal", 2, 3);
    Set("Fx 2", 3, 6);
    Set("Fx 3", 5, 6);
    EXPECT_THAT(board.GetActiveSlots(), ElementsAre(0, 2, 3));
    EXPECT_THAT(ShownCables(), ElementsAre("In Cable 0", "Link Cable 0 to 2", "Link Cable 2 to 3", "Out Cable 3"));
    EXPECT_TRUE(Get<juce::Component>("Pedal 2").isVisible());
    EXPECT_FALSE(Get<juce::Component>("Pedal 0").isVisible());
    // Effect j + 1 sits in slot j + 1, 10 pixels into it.
    EXPECT_TRUE(Get<juce::Component>("Effect 5").isVisible());
    EXPECT_EQ(Get<juce::Component>("Effect 5").getX(), 310);
    EXPECT_EQ(Get<juce::Component>("Effect 3").getX(), 210);
    Set("Out Mode", 0, 2);
    EXPECT_THAT(ShownCables(), ElementsAre("Direct Out Cable 3", "In Cable 0", "Link Cable 0 to 2", "Link Cable 2 to 3"));

    // Effect 3 chosen in slot 1 leaves slot 2, which goes off.
    Set("Fx 1", 3, 6);
    EXPECT_EQ(Index("Fx 2", 6), 0);
    EXPECT_THAT(board.GetActiveSlots(), ElementsAre(0, 1, 3));
}

// The slot an effect leaves goes off.
TEST_F(EffectPedalsTest, TheSlotAnEffectLeavesIsTheUsersEditOnlyAfterTheUsersChoice)
{
    for (const bool byUser : {false, true})
    {
        ASSERT_TRUE(BuildAfresh(Board(Pictures("Pedal ", 3) + Pictures("Effect ", 6)))) << mBuilder->GetLastError();
        Set("Fx 1", 0, 6);
        Set("Fx 2", 3, 6);
        ExpectHeard(byUser, HeardOfChoice(byUser, "Fx 1", 3, 6), {"Fx 1", "Fx 2"}, "Fx 2", 0.0);
        EXPECT_EQ(Index("Fx 2", 6), 0) << byUser;
    }
}

TEST_F(EffectPedalsTest, BoardsWithMissingPartsSkipWhatIsMissingAndSayWhy)
{
    // No pedal picture: nothing to hang the cables on.
    ASSERT_TRUE(Build(Board(Pictures("Effect ", 6)))) << mBuilder->GetLastError();
    EXPECT_TRUE(mLog.Contains("The list of pedals is empty Brevoni::JuceBrevoniLib::EffectPedals::UpdateAfterChildrenLoading"));
    Set("Fx 1", 2, 6);
    EXPECT_THAT(ShownCables(), IsEmpty());

    // Fewer effect pictures than effect values, and no link pictures: the values
    // without a picture show nothing, and the lines say which picture is missing.
    mLog.Clear();
    std::string images = kImages;
    images.replace(images.find("bitmap/pedals/link"), 18, "bitmap/pedals/none");
    ASSERT_TRUE(BuildAfresh(Board(Pictures("Pedal ", 3) + Pictures("Effect ", 2), images)))
        << mBuilder->GetLastError();
    EXPECT_TRUE(mLog.Contains("There is no background image for the link cable bitmap/pedals/none1.png"));
    Set("Pedal", 1, 3);
    Set("Fx 1", 5, 6);
    EXPECT_THAT(ShownCables(), ElementsAre("Direct Out Cable 1", "In Cable 0"));

    EXPECT_FALSE(BuildAfresh(
        R"(<effect-pedals title="Board" x="0" y="0" w="800" h="300" nb-slots="1" slot-width="10" param="Pedal"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("needs an output mode and a pedal parameter"));
    EXPECT_FALSE(BuildAfresh(R"(<effect-pedals title="Board" x="0" y="0" w="800" h="300" nb-slots="1"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (slot-width) required not defined"));
}

class StompsTest : public RackTest
{
protected:
    // Slot n's panels "Effect <value> <n>", each with its power button last; inFirstPage
    // goes into the first slot's page of effect 2, the page effect 2 is reset by.
    static std::string Rack(const std::string& inExtra = "", const std::string& inFirstPage = "")
    {
        std::string panels;
        for (int slot = 1; slot <= 3; ++slot)
            for (int value = 0; value < 6; ++value)
            {
                const std::string name = std::to_string(value) + " " + std::to_string(slot);
                panels += "<smartcomponent title=\"Effect " + name + "\" x=\"" + std::to_string(100 * slot)
                          + "\" y=\"0\" w=\"90\" h=\"90\">" + (name == "2 1" ? inFirstPage : std::string())
                          + "<button title=\"Power " + name + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></smartcomponent>";
            }
        return R"(<stomps title="Rack" x="0" y="0" w="400" h="100" nb-effects="3" empty-index="5">)"
               + ParamChildren({"Stomp 1", "Stomp 2", "Stomp 3", "Start Loading Stomps", "Stop Loading Stomps"})
               + panels + inExtra + "</stomps>";
    }

    bool Shows(int inValue, int inSlot)
    {
        return Get<juce::Component>("Effect " + std::to_string(inValue) + " " + std::to_string(inSlot)).isVisible();
    }
    bool PoweredOn(int inValue, int inSlot)
    {
        return Get<Button>("Power " + std::to_string(inValue) + " " + std::to_string(inSlot)).GetToggleState();
    }
};

TEST_F(StompsTest, ChoosingAnEffectAnotherSlotShowsSwapsTheTwoSlots)
{
    ASSERT_TRUE(Build(Rack())) << mBuilder->GetLastError();
    EXPECT_TRUE(Shows(0, 1));
    EXPECT_TRUE(Shows(1, 2));
    EXPECT_FALSE(Shows(1, 1));

    Set("Stomp 1", 2, 6);
    EXPECT_EQ(Index("Stomp 3", 6), 0);
    Set("Stomp 2", 4, 6);
    Set("Stomp 1", 4, 6);
    EXPECT_EQ(Index("Stomp 2", 6), 2);
    EXPECT_TRUE(Shows(4, 1));
    EXPECT_TRUE(Shows(2, 2));
    EXPECT_FALSE(Shows(4, 2));
    EXPECT_TRUE(PoweredOn(4, 1));

    // The empty index never takes another slot's effect.
    Set("Stomp 3", 5, 6);
    EXPECT_EQ(Index("Stomp 1", 6), 4);
    EXPECT_EQ(Index("Stomp 2", 6), 2);
}

TEST_F(StompsTest, TheSwapIsTheUsersEditOnlyAfterTheUsersChoice)
{
    for (const bool byUser : {false, true})
    {
        ASSERT_TRUE(BuildAfresh(Rack())) << mBuilder->GetLastError();
        Set("Stomp 1", 0, 6);
        Set("Stomp 2", 1, 6);
        ExpectHeard(byUser, HeardOfChoice(byUser, "Stomp 1", 1, 6), {"Stomp 1", "Stomp 2"}, "Stomp 2", 0.0);
        EXPECT_EQ(Index("Stomp 2", 6), 0) << byUser;
    }
}

TEST_F(StompsTest, ALoadSwitchesNoButtonOnAndFillsEmptySlotsAtItsEnd)
{
    ASSERT_TRUE(Build(Rack())) << mBuilder->GetLastError();
    SetFromHost("Start Loading Stomps", 1.0f);
    EXPECT_TRUE(Get<Stomps>("Rack").IsLoading());
    Set("Stomp 2", 5, 6);
    Set("Stomp 3", 1, 6);
    EXPECT_FALSE(PoweredOn(1, 3));
    EXPECT_EQ(Index("Stomp 2", 6), 5);

    SetFromHost("Stop Loading Stomps", 1.0f);
    EXPECT_FALSE(Get<Stomps>("Rack").IsLoading());
    EXPECT_EQ(Index("Stomp 2", 6), 2);
    EXPECT_TRUE(Shows(2, 2));
    EXPECT_FALSE(PoweredOn(2, 2));
}

// An effect that fills an emptied slot comes with its controls reset: each to its reset
// value, the pad and what it holds by the pad's own reset; a hide-on-default slider
// is then covered.
TEST_F(StompsTest, AnEffectFillingAnEmptySlotComesWithItsControlsAtTheirResetValues)
{
    const std::string page
        = R"(<softbar title="Drive" type="hiddenandvarying" x="10" y="10" w="40" h="40" param="Fx Drive" )"
          R"(bg-color="0xFF204060" min-alpha="1"/>)"
          R"(<vocalfilter title="Pad" x="50" y="10" w="40" h="40">)" + ParamChildren({"Pad X", "Pad Y"})
          + R"(<knob title="Gain" x="0" y="0" w="10" h="10" param="Pad Gain"/></vocalfilter>)";
    ASSERT_TRUE(Build(Rack("", page))) << mBuilder->GetLastError();
    for (const char* name : {"Fx Drive", "Pad X", "Pad Y", "Pad Gain"})
        SetFromHost(name, 0.9f);
    SetFromHost("Start Loading Stomps", 1.0f);
    Set("Stomp 2", 5, 6);
    Set("Stomp 3", 1, 6);
    SetFromHost("Stop Loading Stomps", 1.0f);
    ASSERT_EQ(Index("Stomp 2", 6), 2);

    const std::pair<const char*, float> expected[]{
        {"Fx Drive", 0.25f}, {"Pad X", 0.3f}, {"Pad Y", 0.5f}, {"Pad Gain", 0.8f}};
    for (const auto& [name, value] : expected)
        EXPECT_FLOAT_EQ(float(mPanel.getParamNormalized(Id(name))), value) << name;
    juce::Component& drive = Get<juce::Component>("Drive");
    EXPECT_EQ(drive.createComponentSnapshot(drive.getLocalBounds()).getPixelAt(20, 20).getARGB(), 0xFF555555u);
}

TEST_F(StompsTest, BadRacksFailTheBuildNamingTheProblem)
{
    EXPECT_FALSE(Build(Rack(R"(<smartcomponent title="Effect X" x="0" y="0" w="1" h="1"/>)")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Effect X"));
    EXPECT_FALSE(BuildAfresh(R"(<stomp-cable title="Link" x="0" y="0" w="1" h="1" from-slot="1"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Attribute (to-slot) required not defined"));
    ASSERT_TRUE(BuildAfresh(R"(<stomp-cable title="Link" x="0" y="0" w="1" h="1" from-slot="1" to-slot="2"/>)"))
        << mBuilder->GetLastError();
    EXPECT_EQ(Get<StompCable>("Link").GetToSlot(), 2);
    EXPECT_FALSE(BuildAfresh(R"(<stomps title="Rack" x="0" y="0" w="1" h="1" nb-effects="4">)"
                             + ParamChildren({"Stomp 1", "Stomp 2"}) + "</stomps>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("has 2 parameters for 4 slots"));
}

class ModuleManagerTest : public RackTest
{
protected:
    static std::string Row(const std::vector<std::string>& inSlots)
    {
        return R"(<modulemanager title="Row" x="0" y="0" w="300" h="100" empty-index="3">)" + ParamChildren(inSlots)
               + R"(<smartcomponent title="Module A" x="0" y="10" w="90" h="80"/>)"
                 R"(<smartcomponent title="Module B" x="0" y="10" w="90" h="80"/>)"
                 R"(<smartcomponent title="Module C" x="0" y="10" w="90" h="80"/>)"
                 "</modulemanager>";
    }
    juce::Component& Module(char inName) { return Get<juce::Component>(std::string("Module ") + inName); }
};

TEST_F(ModuleManagerTest, ModulesSitInTheirSlotsColumnAndMoveOutOfTheSlotThatHeldThem)
{
    ASSERT_TRUE(Build(Row({"Module 1", "Module 2", "Module 3"}))) << mBuilder->GetLastError();
    EXPECT_EQ(Module('A').getX(), 0);
    EXPECT_EQ(Module('B').getX(), 100);
    EXPECT_EQ(Module('C').getX(), 200);
    EXPECT_EQ(Module('C').getY(), 10);

    SignalRecorder<void(int, int)> changed(Get<ModuleManager>("Row"), "ModuleChanged");
    mEdits.Take();
    Set("Module 1", 2, 4);
    EXPECT_EQ(Index("Module 3", 4), 3);
    const std::vector<std::string> told = changed.Take();
    EXPECT_THAT(told, testing::Contains("0,0"));
    EXPECT_THAT(told, testing::Contains("2,1"));
    EXPECT_THAT(told, testing::Not(testing::Contains("2,0")));
    EXPECT_FALSE(Module('A').isVisible());
    EXPECT_TRUE(Module('C').isVisible());
    EXPECT_EQ(Module('C').getX(), 0);

    // Emptying a slot hides its module.
    Set("Module 2", 3, 4);
    EXPECT_THAT(changed.Take(), ElementsAre("1,0", "2,1"));
    EXPECT_FALSE(Module('B').isVisible());
}

TEST_F(ModuleManagerTest, TheEmptiedSlotIsTheUsersEditOnlyAfterTheUsersChoice)
{
    for (const bool byUser : {false, true})
    {
        ASSERT_TRUE(BuildAfresh(Row({"Module 1", "Module 2", "Module 3"}))) << mBuilder->GetLastError();
        Set("Module 1", 0, 4);
        Set("Module 3", 2, 4);
        ExpectHeard(byUser, HeardOfChoice(byUser, "Module 1", 2, 4), {"Module 1", "Module 3"}, "Module 3", 1.0);
        EXPECT_EQ(Index("Module 3", 4), 3) << byUser;
    }
}

TEST_F(ModuleManagerTest, AnEmptiedSlotTakesTheEmptyIndexOfItsOwnParameter)
{
    std::string row = Row({"Wide 1", "Wide 2"});
    row.replace(row.find("empty-index=\"3\""), 15, "empty-index=\"4\"");
    ASSERT_TRUE(Build(row)) << mBuilder->GetLastError();
    Set("Wide 1", 1, 6);
    EXPECT_FLOAT_EQ(float(mPanel.getParamNormalized(Id("Wide 2"))), 0.8f);
    EXPECT_EQ(Index("Wide 2", 6), 4);
    EXPECT_FALSE(Module('A').isVisible());
    EXPECT_TRUE(Module('B').isVisible());
    EXPECT_EQ(Module('B').getX(), 0);
}

TEST_F(ModuleManagerTest, IndexesPastTheModulesAreRefusedAndOneSlotIsNoRow)
{
    ASSERT_TRUE(Build(R"(<modulemanager title="Row" x="0" y="0" w="300" h="100" empty-index="5">)"
                      + ParamChildren({"Module 1", "Module 2"})
                      + R"(<smartcomponent title="Module A" x="0" y="10" w="90" h="80"/>)"
                        R"(<smartcomponent title="Module B" x="0" y="10" w="90" h="80"/>)"
                        "</modulemanager>"))
        << mBuilder->GetLastError();
    mLog.Clear();
    Set("Module 1", 3, 4);
    EXPECT_TRUE(mLog.Contains("Module Manager - Incorrect index value"));
    EXPECT_EQ(Get<ModuleManager>("Row").GetCurrentModules()[0], 0);
    EXPECT_TRUE(Module('A').isVisible());

    EXPECT_FALSE(BuildAfresh(R"(<modulemanager title="Row" x="0" y="0" w="300" h="100" param="Module 1"/>)"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Module Manager - This component must contain at least two modules"));
}
} // namespace Brevoni::WrapperLib::Testing
