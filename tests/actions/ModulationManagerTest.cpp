// The modulation manager: the pair rule, source and destination modes, hover
// previews, the removal menu and the forwarding to groups of its components.
#include "ModulationInstrumentTest.h"

#include "actions/modulation/ModulationManager.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ModulationManager;
using JuceBrevoniLib::DeclarativeUI::kNoParamId;
using ModKnob = JuceBrevoniLib::SliderComposer<JuceBrevoniLib::SoftKnob, JuceBrevoniLib::WithModulationDisplay>;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr juce::uint32 kAssigned = 0xFF00C000u;
constexpr juce::uint32 kDefault = 0xFF303030u;

std::string Xywh(int inX, int inY, int inW, int inH)
{
    return " x=\"" + std::to_string(inX) + "\" y=\"" + std::to_string(inY) + "\" w=\"" + std::to_string(inW)
           + "\" h=\"" + std::to_string(inH) + "\"";
}

// Source i: select button si, amount knob ki, sidechain selector sci and sidechain
// amount scai, all bound to their pair on destination 0. Destination d: the probe dd
// (entries value, amount, activated, assigned) and its select button seld.
std::string Panel()
{
    std::string panel;
    for (int source = 0; source < 4; ++source)
    {
        const std::string n = std::to_string(source);
        const int x = 10 + 60 * source;
        panel += "<buttoncontrolled title=\"s" + n + "\"" + Xywh(x, 10, 50, 20)
                 + " param=\"CurrentSrc\" bg-color=\"0xFF101010\"/>"
                 + "<mod_probe title=\"k" + n + "\"" + Xywh(x, 40, 50, 20) + " param=\"Amt0_" + n + "\"/>"
                 + "<mod_probe title=\"sc" + n + "\"" + Xywh(x, 70, 50, 20) + " param=\"SC0_" + n + "\"/>"
                 + "<mod_probe title=\"sca" + n + "\"" + Xywh(x, 100, 50, 20) + " param=\"SCAmt0_" + n + "\"/>";
    }
    for (int dest = 0; dest < 3; ++dest)
    {
        const std::string n = std::to_string(dest);
        const int x = 10 + 80 * dest;
        panel += "<mod_probe title=\"d" + n + "\"" + Xywh(x, 140, 60, 40) + " bg-color=\"0xFF202020\">"
                 + "<multiple_params param=\"Dest" + n + "\" title=\"value\"/>"
                 + "<multiple_params param=\"Amt" + n + "_0\" title=\"amount\"/>"
                 + "<multiple_params param=\"Act" + n + "_0\" title=\"activated\"/>"
                 + "<multiple_params param=\"Dest" + n + "\" title=\"assigned\"/></mod_probe>"
                 + "<buttoncontrolled title=\"sel" + n + "\"" + Xywh(x, 200, 60, 20)
                 + " param=\"CurrentDest\" bg-color=\"0xFF101010\"/>";
    }
    return panel;
}

std::string AllRoles()
{
    return "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
           "<multiple_params param=\"CurrentSrc\" title=\"current-mod-src\"/>"
           "<multiple_params param=\"CurrentDest\" title=\"current-mod-dest\"/>"
           "<multiple_params param=\"Act0_0\" title=\"first-activated\"/>"
           "<multiple_params param=\"Assigned0\" title=\"first-dest-assigned\"/>"
           "<multiple_params param=\"SC0_0\" title=\"first-sidechain\"/>"
           "<multiple_params param=\"SCAmt0_0\" title=\"first-sidechain-amount\"/>";
}

std::string Sources()
{
    std::string sources;
    for (int source = 0; source < 4; ++source)
    {
        const std::string n = std::to_string(source);
        sources += "<src title=\"s" + n + "\" amount=\"k" + n + "\" sidechain=\"sc" + n + "\" sc-amount=\"sca" + n
                   + "\"/>";
    }
    return sources;
}

std::string Destinations(const std::string& inExtra = "")
{
    std::string dests;
    for (int dest = 0; dest < 3; ++dest)
        dests += "<dest title=\"d" + std::to_string(dest) + "\" select=\"sel" + std::to_string(dest) + "\" " + inExtra
                 + "/>";
    return dests;
}

std::string ManagerElement(const std::string& inAttributes, const std::string& inChildren)
{
    return "<modulationmanager title=\"mm\" " + inAttributes + ">" + inChildren + "</modulationmanager>";
}

const std::string kFullAttributes = "hover-on-src=\"1\" signal-assigned-to-dst=\"1\" allow-rm-popup=\"1\" "
                                    "src-color-assigned=\"0xFF00C000\" src-color-default=\"0xFF303030\"";

class ModulationManagerTest : public ModulationInstrumentTest
{
protected:
    void BuildFull(const std::string& inDestExtra = "")
    {
        ASSERT_TRUE(Build(Panel(), ManagerElement(kFullAttributes, AllRoles() + Sources() + Destinations(inDestExtra))))
            << BuildError();
        StartRecording();
    }

    void StartRecording()
    {
        mFocused = std::make_unique<SignalRecorder<void(int)>>(Manager(), "FocusedSrc");
        if (Manager().mSignalAssignedToDst)
            mAssigned = std::make_unique<SignalRecorder<void(int, int)>>(Manager(), "SrcAssignedToCurrentDst");
    }

    ModulationManager& Manager() const { return ActionAs<ModulationManager>("mm"); }

    JuceBrevoniLib::ButtonControlled& ButtonOf(const std::string& inTitle) const
    {
        return dynamic_cast<JuceBrevoniLib::ButtonControlled&>(Component(inTitle));
    }

    std::string Colours() const
    {
        std::string colours;
        for (const char* title : {"s0", "s1", "s2", "s3"})
        {
            const juce::uint32 argb = ButtonOf(title).GetInactiveBackgroundColour().getARGB();
            colours += argb == kAssigned ? 'A' : argb == kDefault ? 'd' : '?';
        }
        return colours;
    }

    void Click(const std::string& inTitle, Button inButton = Button::Left)
    {
        const juce::Point<float> centre = Component(inTitle).getBoundsInParent().getCentre().toFloat();
        MouseDown(centre.x, centre.y, inButton);
        MouseUp(centre.x, centre.y);
    }

    // A move of the pointer without a button.
    void MoveTo(const std::string& inTitle)
    {
        const juce::Point<float> centre = Component(inTitle).getBoundsInParent().getCentre().toFloat();
        MouseUp(centre.x, centre.y);
    }

    void ReadyToPress()
    {
        SetFromHost("MIDI Assign", 0.0f);
        ShowWindow();
    }

    // A whole description file with one predefined style.
    bool BuildWithStyle(const std::string& inStyleChildren, const std::string& inManagerChildren)
    {
        const std::filesystem::path path = mRoot / "styled_gui.xml";
        std::ofstream(path) << "<rootnode><predefined-styles><predefined-style title=\"mmstyle\">" << inStyleChildren
                            << "</predefined-style></predefined-styles><components x=\"0\" y=\"0\" w=\"400\" "
                               "h=\"300\">"
                            << Panel() << "</components><actions>"
                            << ManagerElement("predefined-style=\"mmstyle\"", AllRoles() + inManagerChildren)
                            << "</actions></rootnode>";
        return BuildFile(path);
    }

    std::unique_ptr<SignalRecorder<void(int)>> mFocused;
    std::unique_ptr<SignalRecorder<void(int, int)>> mAssigned;
};

TEST_F(ModulationManagerTest, APairParameterIsTheBlocksFirstIdPlusDestTimesSourcesPlusSource)
{
    BuildFull();
    const std::uint32_t first = Id("Amt0_0");
    EXPECT_EQ(Manager().PairParamId(first, 2, 1), first + 6);
    EXPECT_EQ(Manager().PairParamId(first, 2, 1), Id("Amt1_2"));
    EXPECT_EQ(Manager().PairParamId(first, 3, 2), Id("Amt2_3"));
    EXPECT_EQ(Manager().PairParamId(kNoParamId, 0, 0), kNoParamId);

    EXPECT_EQ(Manager().PairParamId(first, 4, 0), kNoParamId);
    EXPECT_TRUE(Logged("param", "ModulationManager: out of range src index."));
    EXPECT_EQ(Manager().PairParamId(first, 0, 3), kNoParamId);
    EXPECT_TRUE(Logged("param", "ModulationManager: out of range dest index."));
}

TEST_F(ModulationManagerTest, TheBuildBindsSelectorsAndTellsDestinationsTheirIndexAndAssignedParameter)
{
    BuildFull();
    for (int dest = 0; dest < 3; ++dest)
    {
        const std::string n = std::to_string(dest);
        EXPECT_EQ(ModProbe("d" + n).mDestIndex, dest);
        EXPECT_EQ(ModProbe("d" + n).IdOf("assigned"), Id("Assigned" + n));
        EXPECT_FLOAT_EQ(ButtonOf("sel" + n).mOnValue, float(dest + 1) / 3.0f);
        EXPECT_FALSE(ModProbe("d" + n).mHasModulation);
    }
    for (int source = 0; source < 4; ++source)
        EXPECT_FLOAT_EQ(ButtonOf("s" + std::to_string(source)).mOnValue, float(source + 1) / 4.0f);
    EXPECT_EQ(Manager().GetCurrentSource(), -1);
    EXPECT_EQ(Manager().GetCurrentDestination(), -1);
}

TEST_F(ModulationManagerTest, PressingASourceButtonShowsItsAmountsOnEveryDestinationAndLeavesDestinationMode)
{
    BuildFull();
    SetIndex("CurrentDest", 2, 4);
    ASSERT_EQ(Manager().GetCurrentDestination(), 1);
    mFocused->Take();

    ReadyToPress();
    Click("s2");
    EXPECT_FLOAT_EQ(Value("CurrentSrc"), 0.75f);
    EXPECT_EQ(Manager().GetCurrentSource(), 2);
    EXPECT_FLOAT_EQ(Value("CurrentDest"), 0.0f);
    EXPECT_EQ(Manager().GetCurrentDestination(), -1);
    for (int dest = 0; dest < 3; ++dest)
    {
        ModulationProbe& probe = ModProbe("d" + std::to_string(dest));
        EXPECT_EQ(probe.IdOf("amount"), Id(Pair("Amt", dest, 2))) << dest;
        EXPECT_EQ(probe.IdOf("activated"), Id(Pair("Act", dest, 2))) << dest;
        EXPECT_EQ(probe.IdOf("value"), Id("Dest" + std::to_string(dest))) << dest;
        EXPECT_TRUE(probe.mHasModulation) << dest;
    }
    ASSERT_FALSE(mFocused->Get().empty());
    EXPECT_EQ(mFocused->Get().back(), "3");

    // "UnselectModSrc" leaves source mode: the destinations hide their modulation.
    ASSERT_TRUE(CallSlot<void()>(Manager(), "UnselectModSrc"));
    EXPECT_FLOAT_EQ(Value("CurrentSrc"), 0.0f);
    EXPECT_FALSE(ModProbe("d0").mHasModulation);
    EXPECT_EQ(mFocused->Get().back(), "0");
}

TEST_F(ModulationManagerTest, ChoosingADestinationRebindsTheSourceKnobsAndColoursTheButtons)
{
    BuildFull();
    SetIndex("CurrentSrc", 1, 5);
    SetFromHost("Amt1_2", 0.8f);
    mAssigned->Take();

    SetIndex("CurrentDest", 2, 4);
    EXPECT_EQ(Manager().GetCurrentDestination(), 1);
    EXPECT_EQ(Manager().GetCurrentSource(), -1); // the source mode was left
    EXPECT_FLOAT_EQ(Value("CurrentSrc"), 0.0f);
    for (int source = 0; source < 4; ++source)
    {
        const std::string n = std::to_string(source);
        EXPECT_EQ(ModProbe("k" + n).GetParamIdFromIdx(std::int32_t(0)), Id(Pair("Amt", 1, source)));
        EXPECT_EQ(ModProbe("sc" + n).GetParamIdFromIdx(std::int32_t(0)), Id(Pair("SC", 1, source)));
        EXPECT_EQ(ModProbe("sca" + n).GetParamIdFromIdx(std::int32_t(0)), Id(Pair("SCAmt", 1, source)));
    }
    EXPECT_EQ(Colours(), "ddAd");
    EXPECT_THAT(mAssigned->Take(), ElementsAre("0,0", "0,1", "1,2", "0,3"));

    // Back to no destination: every button takes the default colour, nothing is assigned.
    SetIndex("CurrentDest", 0, 4);
    EXPECT_EQ(Colours(), "dddd");
    EXPECT_THAT(mAssigned->Take(), ElementsAre("0,0", "0,1", "0,2", "0,3"));
}

TEST_F(ModulationManagerTest, ASidechainWithAnAmountMarksTheSourceItSelectsAsAssigned)
{
    struct Case
    {
        int mSelectorIndex;
        float mAmount;
        const char* mExpected;
    };
    // Source 0's sidechain on destination 1: index k names source k - 1; the amount's
    // plain value runs from -1 to 1, so 0.5 is none. Index 5 names no source.
    const Case cases[] = {
        {3, 0.75f, "0,0|0,1|1,2|0,3"},
        {3, 0.5f, "0,0|0,1|0,2|0,3"},
        {0, 0.75f, "0,0|0,1|0,2|0,3"},
        {1, 0.25f, "1,0|0,1|0,2|0,3"},
        {5, 0.75f, "0,0|0,1|0,2|0,3"},
    };
    BuildFull();
    for (const Case& item : cases)
    {
        SetIndex("CurrentDest", 0, 4);
        SetIndex("SC1_0", item.mSelectorIndex, 6);
        SetFromHost("SCAmt1_0", item.mAmount);
        mAssigned->Take();
        SetIndex("CurrentDest", 2, 4);
        const std::vector<std::string> emitted = mAssigned->Take();
        std::string joined;
        for (const std::string& text : emitted)
            joined += (joined.empty() ? "" : "|") + text;
        EXPECT_EQ(joined, item.mExpected) << item.mSelectorIndex << " " << item.mAmount;
    }
}

TEST_F(ModulationManagerTest, AmountSlotsRecolourTheSourceAndReportTheCurrentDestinationsSources)
{
    BuildFull();
    SetIndex("CurrentDest", 2, 4);
    mAssigned->Take();

    // The knob's value signal reaches the action through the connection the build made.
    SetFromHost("Amt1_2", 0.9f);
    ModProbe("k2").EmitValueChange(Id("Amt1_2"), 0.9f);
    EXPECT_EQ(Colours(), "ddAd");
    EXPECT_THAT(mAssigned->Take(), ElementsAre("0,0", "0,1", "1,2", "0,3"));

    // A pair of another destination recolours, but reports nothing; an id outside the
    // block is ignored.
    ASSERT_TRUE(CallSlot<void(int, float)>(Manager(), "SrcAmountChanged", int(Id("Amt0_2")), 0.5f));
    EXPECT_EQ(Colours(), "dddd");
    EXPECT_THAT(mAssigned->Take(), IsEmpty());
    ASSERT_TRUE(CallSlot<void(int, float)>(Manager(), "SrcAmountChanged", int(Id("Amt2_3")) + 1, 0.9f));
    EXPECT_EQ(Colours(), "dddd");

    // A sidechain change on the current destination reports again.
    SetIndex("SC1_3", 1, 6);
    SetFromHost("SCAmt1_3", 1.0f);
    ModProbe("sca3").EmitValueChange(Id("SCAmt1_3"), 1.0f);
    EXPECT_THAT(mAssigned->Take(), ElementsAre("1,0", "0,1", "1,2", "0,3"));
}

TEST_F(ModulationManagerTest, HoveringASourcePreviewsItAndLeavingGoesBackToTheCurrentSource)
{
    BuildFull();
    SetIndex("CurrentSrc", 1, 5);
    mFocused->Take();
    ShowWindow();

    MoveTo("s1");
    EXPECT_EQ(Manager().GetHoveredSource(), 1);
    EXPECT_TRUE(Manager().isTimerRunning(ModulationManager::kSourceHoverTimer));
    ASSERT_TRUE(CallSlot<void()>(Manager(), "NotifyFocusedSrc"));
    EXPECT_THAT(mFocused->Take(), ElementsAre("2"));
    Manager().timerCallback(ModulationManager::kSourceHoverTimer);
    EXPECT_FALSE(Manager().isTimerRunning(ModulationManager::kSourceHoverTimer));
    EXPECT_THAT(mFocused->Take(), ElementsAre("2"));
    EXPECT_EQ(ModProbe("d2").IdOf("amount"), Id("Amt2_1"));

    // Leaving restarts the timer; when it fires the current source is back.
    MoveTo("k3");
    EXPECT_EQ(Manager().GetHoveredSource(), -1);
    EXPECT_TRUE(Manager().isTimerRunning(ModulationManager::kSourceHoverTimer));
    Manager().timerCallback(ModulationManager::kSourceHoverTimer);
    ASSERT_FALSE(mFocused->Get().empty());
    EXPECT_EQ(mFocused->Get().front(), "1");
    EXPECT_EQ(mFocused->Get().back(), "1");
    EXPECT_EQ(ModProbe("d2").IdOf("amount"), Id("Amt2_0"));
}

TEST_F(ModulationManagerTest, HoveringADestinationPreviewsItOnlyWhileNoDestinationIsCurrent)
{
    BuildFull();
    SetFromHost("Amt2_3", 0.1f);
    ShowWindow();
    MoveTo("d2");
    EXPECT_EQ(Manager().GetHoveredDestination(), 2);
    ASSERT_TRUE(Manager().isTimerRunning(ModulationManager::kDestinationHoverTimer));
    Manager().timerCallback(ModulationManager::kDestinationHoverTimer);
    EXPECT_EQ(ModProbe("k3").GetParamIdFromIdx(std::int32_t(0)), Id("Amt2_3"));
    EXPECT_EQ(Colours(), "dddA");
    MoveTo("k0");
    EXPECT_EQ(Manager().GetHoveredDestination(), -1);
    EXPECT_TRUE(Manager().isTimerRunning(ModulationManager::kDestinationHoverTimer));

    // A current destination stops the preview and hovering destinations does nothing.
    SetIndex("CurrentDest", 1, 4);
    EXPECT_FALSE(Manager().isTimerRunning(ModulationManager::kDestinationHoverTimer));
    MoveTo("d1");
    EXPECT_EQ(Manager().GetHoveredDestination(), -1);
    EXPECT_FALSE(Manager().isTimerRunning(ModulationManager::kDestinationHoverTimer));
}

TEST_F(ModulationManagerTest, TheRemovalMenuListsTheModulatingSourcesAndRemoveAllOnlyForTwoOrMore)
{
    const auto texts = [](const std::vector<std::string>& inNames)
    {
        std::vector<std::string> lines;
        for (const ModulationManager::MenuItem& item : ModulationManager::RemovalMenuItems(inNames))
        {
            using Kind = ModulationManager::MenuItem::Kind;
            if (item.mKind == Kind::Separator)
                lines.push_back("-");
            else
                lines.push_back(std::to_string(item.mId) + (item.mKind == Kind::Header     ? " header "
                                                            : item.mKind == Kind::Disabled ? " disabled "
                                                                                            : " ")
                                + item.mText);
        }
        return lines;
    };
    EXPECT_THAT(texts({"LFO1", "LFO2", "Env2"}), ElementsAre("0 header Modulators", "1 Remove LFO1", "2 Remove LFO2",
                                                             "3 Remove Env2", "-", "4 Remove All"));
    EXPECT_THAT(texts({"Env1"}), ElementsAre("0 header Modulators", "1 Remove Env1"));
    EXPECT_THAT(texts({}), ElementsAre("1 disabled No modulation assigned"));
}

TEST_F(ModulationManagerTest, RightClickingASelectButtonOpensTheMenuAndRemoveAllResetsEveryListedSource)
{
    BuildFull();
    for (const int source : {0, 1, 3})
    {
        SetFromHost(Pair("Amt", 1, source), 0.1f + 0.1f * float(source));
        SetFromHost(Pair("Act", 1, source), 0.0f);
        SetIndex(Pair("SC", 1, source), 2, 6);
        SetFromHost(Pair("SCAmt", 1, source), 0.9f);
    }
    SetFromHost("Amt0_0", 0.9f);
    ReadyToPress();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    Click("sel1", Button::Right);
    EXPECT_EQ(Manager().GetCurrentDestination(), 1);
    EXPECT_NEAR(Value("CurrentDest"), 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    juce::PopupMenu::dismissAllActiveMenus();

    const std::vector<std::uint64_t> listed = Manager().AssignedSources(1);
    ASSERT_THAT(listed, ElementsAre(0u, 1u, 3u));
    Manager().ApplyRemovalChoice(1, listed, 0); // dismissed
    EXPECT_NEAR(Value("Amt1_1"), 0.2f, 1e-6f);

    Manager().ApplyRemovalChoice(1, listed, 4);
    for (const int source : {0, 1, 3})
    {
        EXPECT_FLOAT_EQ(Value(Pair("Amt", 1, source)), 0.5f) << source;
        EXPECT_FLOAT_EQ(Value(Pair("Act", 1, source)), 1.0f) << source;
        EXPECT_FLOAT_EQ(Value(Pair("SC", 1, source)), 0.0f) << source;
        EXPECT_FLOAT_EQ(Value(Pair("SCAmt", 1, source)), 0.5f) << source;
    }
    EXPECT_FLOAT_EQ(Value("Amt0_0"), 0.9f);
    EXPECT_EQ(Colours(), "dddd");
}

TEST_F(ModulationManagerTest, ChoosingOneSourceRemovesOnlyThatOne)
{
    BuildFull();
    SetFromHost("Amt2_1", 0.7f);
    SetFromHost("Amt2_2", 0.1f);
    const std::vector<std::uint64_t> listed = Manager().AssignedSources(2);
    ASSERT_THAT(listed, ElementsAre(1u, 2u));
    mHandler.mCalls.clear();
    Manager().ApplyRemovalChoice(2, listed, 2);
    FinishAction();
    EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id("Amt2_2")) + " 0.500000"));
    EXPECT_EQ(GestureFault(mHandler.mCalls), "") << "the host records the removal as the user's edit";
    EXPECT_FLOAT_EQ(Value("Amt2_1"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Amt2_2"), 0.5f);
    EXPECT_THAT(Manager().AssignedSources(2), ElementsAre(1u));
}

TEST_F(ModulationManagerTest, AMenuAnsweringAfterItsActionIsGoneChangesNothing)
{
    BuildFull();
    SetFromHost("Amt1_1", 0.7f);
    ReadyToPress();
    Click("sel1", Button::Right);
    // A new build deletes the action and the components while the menu is still open.
    ASSERT_TRUE(Build("", ""));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_FLOAT_EQ(Value("Amt1_1"), 0.7f);
}

TEST_F(ModulationManagerTest, WithoutADestinationSelectorTheMenuStillOpens)
{
    const std::string roles = "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
                              "<multiple_params param=\"CurrentSrc\" title=\"current-mod-src\"/>";
    ASSERT_TRUE(Build(Panel(), ManagerElement("allow-rm-popup=\"1\"", roles + Sources() + Destinations())))
        << BuildError();
    SetFromHost("Amt1_1", 0.7f);
    ReadyToPress();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    Click("sel1", Button::Right);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    EXPECT_EQ(Manager().GetCurrentDestination(), -1);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F(ModulationManagerTest, ClickingAnOnlyOneSrcDestinationResetsTheOtherSourcesOnIt)
{
    BuildFull("only-one-src=\"1\"");
    SetFromHost("Amt0_0", 0.9f);
    SetFromHost("Amt0_1", 0.7f);
    SetFromHost("Amt0_3", 0.2f);
    SetFromHost("Amt1_1", 0.7f);
    ReadyToPress();
    Click("d0"); // no current source: nothing happens
    EXPECT_FLOAT_EQ(Value("Amt0_1"), 0.7f);

    SetIndex("CurrentSrc", 1, 5);
    Click("d0");
    EXPECT_FLOAT_EQ(Value("Amt0_0"), 0.9f);
    EXPECT_FLOAT_EQ(Value("Amt0_1"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Amt0_3"), 0.5f);
    EXPECT_FLOAT_EQ(Value("Amt1_1"), 0.7f);
}

TEST_F(ModulationManagerTest, RepeatedAttributesGiveSeveralRecordsOfOneSourceOrDestination)
{
    const std::string children = "<src title=\"s0\" title=\"s1\" amount=\"k0\" amount=\"k1\" group=\"2\"/>"
                                 "<src title=\"s2\"/><src/><src title=\"s3\"/>"
                                 "<dest title=\"d0;d1\" select=\"sel0\" group=\"1,4\"/>"
                                 "<dest title=\"d2\" select=\"sel1\" select=\"sel2\"/><dest/>";
    ASSERT_TRUE(Build(Panel(), ManagerElement("", AllRoles() + children))) << BuildError();
    const ModulationManager& manager = Manager();
    ASSERT_EQ(manager.mSources.size(), 4u);
    EXPECT_EQ(manager.mNbSources, 4u);
    EXPECT_EQ(manager.mSources[0].mIndex, 0u);
    EXPECT_EQ(manager.mSources[1].mIndex, 0u);
    EXPECT_EQ(manager.mSources[1].mAmount.mComponent, &Component("k1"));
    EXPECT_EQ(manager.mSources[1].mGroup, 2);
    // Both buttons select the same source.
    EXPECT_FLOAT_EQ(ButtonOf("s1").mOnValue, 0.25f);
    EXPECT_EQ(manager.mSources[3].mIndex, 3u);

    ASSERT_EQ(manager.mDestinations.size(), 4u);
    EXPECT_EQ(manager.mNbDestinations, 3u);
    EXPECT_EQ(manager.mDestinations[0].mSelect, &Component("sel0"));
    EXPECT_EQ(manager.mDestinations[1].mComponent, &Component("d1"));
    EXPECT_EQ(manager.mDestinations[1].mSelect, nullptr);
    EXPECT_THAT(manager.mDestinations[1].mGroups, ElementsAre(1, 4, 0));
    EXPECT_EQ(ModProbe("d1").mDestIndex, 0);
    EXPECT_EQ(manager.mDestinations[3].mIndex, 1u);
    EXPECT_EQ(manager.mDestinations[3].mComponent, nullptr);
    EXPECT_EQ(manager.mDestinations[3].mSelect, &Component("sel2"));
}

TEST_F(ModulationManagerTest, OnlyTheDefaultColourTurnsColouringOnWithTheAssignedColourUnset)
{
    ASSERT_TRUE(Build(Panel(),
                      ManagerElement("src-color-default=\"0xFF303030\"", AllRoles() + Sources() + Destinations())))
        << BuildError();
    EXPECT_TRUE(Manager().mColoursSet);
    EXPECT_TRUE(JuceBrevoniLib::IsUnsetColour(Manager().mSrcColourAssigned));
    SetFromHost("Amt1_0", 0.8f);
    SetIndex("CurrentDest", 2, 4);
    EXPECT_TRUE(JuceBrevoniLib::IsUnsetColour(ButtonOf("s0").GetInactiveBackgroundColour()));
    EXPECT_EQ(ButtonOf("s1").GetInactiveBackgroundColour().getARGB(), kDefault);
}

TEST_F(ModulationManagerTest, SourcesAndDestinationsMayComeFromThePredefinedStyleButNotFromBoth)
{
    ASSERT_TRUE(BuildWithStyle(Sources() + Destinations(), "")) << BuildError();
    EXPECT_EQ(Manager().mNbSources, 4u);
    EXPECT_EQ(Manager().mNbDestinations, 3u);

    EXPECT_FALSE(BuildWithStyle(Sources(), Sources() + Destinations()));
    EXPECT_THAT(BuildError(), HasSubstr("mm: can't have src nodes in the predefined-style if there are srcs in the "
                                        "modulationmanager node. (the order would be ambiguous)"));
    EXPECT_FALSE(BuildWithStyle(Destinations(), Sources() + Destinations()));
    EXPECT_THAT(BuildError(), HasSubstr("mm: can't have dest nodes in the predefined-style if there are dests in the "
                                        "modulationmanager node. (the order would be ambiguous)"));
}

TEST_F(ModulationManagerTest, FaultsOfTheDescriptionEndTheBuild)
{
    struct Case
    {
        std::string mAttributes;
        std::string mChildren;
        std::string mError;
    };
    const std::string two = "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
                            "<multiple_params param=\"CurrentSrc\" title=\"current-mod-src\"/>";
    const std::string sd = Sources() + Destinations();
    const Case cases[] = {
        {"", "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>" + sd,
         "mm: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {"", "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
             "<multiple_params param=\"Act0_0\" title=\"first-activated\"/>" + sd,
         "mm: Missing required parameter ."},
        {"", two + "<multiple_params param=\"Act0_0\" title=\"activation\"/>" + sd, "unsupported parameter activation"},
        {"", "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
             "<multiple_params param=\"ShortSrc\" title=\"current-mod-src\"/>" + sd,
         "mm: modulationmanager has 4 sources, but the param for current mod source has 4 discrete values. It "
         "should have 5 values. (counting the value 0 for no src)"},
        {"", two + "<multiple_params param=\"CurrentSrc\" title=\"current-mod-dest\"/>" + sd,
         "mm: modulationmanager has 3 destinations, but the param for current mod dest has 5 discrete values. It "
         "should have 4 values. (counting the value 0 for no dest)"},
        {"src-color-default=\"0x00FFFFFF\"", two + sd,
         "Cannot use transparentwhite colour for attribute src-color-default on component mmas it is the default "
         "value"},
        {"", two + "<src title=\"k0\"/>" + Destinations(), "mm: src: Component k0 not a buttoncontrolled."},
        {"", two + "<src title=\"nowhere\"/>" + Destinations(), "mm: src: Component nowhere not found."},
        {"", two + "<src title=\"s0\" amount=\"nowhere\"/>" + Destinations(),
         "mm: Amount Component nowhere not found."},
        // Listening to s0 already when sel0 fails: the next build deletes s0, which must
        // not reach the action that was never made.
        {"hover-on-src=\"1\"", two + "<src title=\"s0\"/><src title=\"s1\"/><src title=\"s2\"/><src title=\"sel0\"/>"
                                       + Destinations(),
         "mm: src 3: component sel0 should be a buttoncontrolled connected to the current-mod-src param."},
        {"", two + Sources() + "<dest title=\"s0\"/>",
         "mm: Component s0 doesn't have a parameter for modulation amount."},
        {"", two + Sources() + "<dest title=\"d0\" group=\"1,2,3,4\"/>",
         "mm: dests are currently limited to 3 groups maximum."},
        {"", two + Sources() + "<dest title=\"d0\" select=\"nowhere\"/>", "mm: Component nowhere not found."},
        {"", AllRoles() + Sources() + "<dest title=\"d0\" select=\"s0\"/><dest/><dest/>",
         "mm: dest 0: 'select' component s0 should be a buttoncontrolled connected to the current-mod-dest param."},
        {"", two + sd + "<misc title=\"nowhere\" group=\"1\"/>", "nowhere not found"},
        {"", two + sd + "<slot title=\"All\" transfer-to-group=\"1\" slot=\"Int\" type=\"float\"/>",
         "mm: slot \"type\" must be \"string\", \"int\" or \"void\"."},
        {"", two + sd + "<signal title=\"Any\" from-group=\"1\" signal=\"ToggleStatus\" type=\"string\" "
                        "combine=\"Or\"/>",
         "mm: signal \"type\" only supports \"int\"."},
        {"", two + sd + "<signal title=\"Any\" from-group=\"1\" signal=\"ToggleStatus\" type=\"int\" combine=\"Xor\"/>",
         "mm: signal \"combine\" method must be \"Or\" or \"And\"."},
    };
    for (const Case& item : cases)
    {
        EXPECT_FALSE(Build(Panel(), ManagerElement(item.mAttributes, item.mChildren))) << item.mError;
        EXPECT_THAT(BuildError(), HasSubstr(item.mError));
    }
}

TEST_F(ModulationManagerTest, GroupSlotsForwardToEveryMemberAndGroupSignalsCombineTheMembers)
{
    const std::string members = "<slot_probe title=\"p0\" x=\"300\" y=\"10\" w=\"10\" h=\"10\"/>"
                                "<slot_probe title=\"p1\" x=\"300\" y=\"30\" w=\"10\" h=\"10\"/>"
                                "<button title=\"b0\" x=\"330\" y=\"10\" w=\"20\" h=\"10\"/>"
                                "<button title=\"b1\" x=\"330\" y=\"30\" w=\"20\" h=\"10\"/>"
                                "<button title=\"b2\" x=\"330\" y=\"50\" w=\"20\" h=\"10\"/>";
    const std::string children = "<misc title=\"p0\" group=\"1\"/><misc title=\"p1\" group=\"2\"/>"
                                 "<misc title=\"b0\" group=\"3\"/><misc title=\"b1\" group=\"3\"/>"
                                 "<misc title=\"b2\" group=\"4\"/>"
                                 "<slot title=\"Tell\" transfer-to-group=\"1,2\" slot=\"Int\" type=\"int\"/>"
                                 "<slot title=\"TellOne\" transfer-to-group=\"2\" slot=\"String\" type=\"string\"/>"
                                 "<signal title=\"AnyOn\" from-group=\"3,4\" signal=\"ToggleStatus\" type=\"int\" "
                                 "combine=\"Or\"/>";
    ASSERT_TRUE(Build(Panel() + members, ManagerElement("", AllRoles() + Sources() + Destinations() + children)))
        << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(Manager(), "Tell", 7));
    EXPECT_THAT(Probe("p0").Take(), ElementsAre("Int(7)"));
    EXPECT_THAT(Probe("p1").Take(), ElementsAre("Int(7)"));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(Manager(), "TellOne", std::string("x")));
    EXPECT_THAT(Probe("p0").Take(), IsEmpty());
    EXPECT_THAT(Probe("p1").Take(), ElementsAre("String(x)"));

    SignalRecorder<void(int)> anyOn(Manager(), "AnyOn");
    const auto toggle = [this](const char* inButton, bool inOn)
    { ASSERT_TRUE(CallSlot<void()>(Component(inButton), inOn ? "SwitchOn" : "SwitchOff")); };
    toggle("b0", true);
    EXPECT_THAT(anyOn.Take(), ElementsAre("1"));
    toggle("b1", true);
    toggle("b2", true);
    toggle("b0", false);
    toggle("b2", false);
    EXPECT_THAT(anyOn.Take(), IsEmpty());
    toggle("b1", false);
    EXPECT_THAT(anyOn.Take(), ElementsAre("0"));
}

TEST_F(ModulationManagerTest, ADeletedComponentIsNeverReachedAgain)
{
    BuildFull();
    SetFromHost("Amt1_1", 0.8f);
    // As a component does from its destructor, after which it has no listeners.
    for (const char* title : {"d1", "s1", "sel2"})
    {
        Component(title).RemoveListener(&Manager());
        Manager().OnComponentDeleted(&Component(title));
    }
    EXPECT_EQ(Manager().mDestinations.size(), 2u);
    EXPECT_EQ(Manager().mSources.size(), 3u);

    SetIndex("CurrentSrc", 3, 5);
    EXPECT_EQ(ModProbe("d0").IdOf("amount"), Id("Amt0_2"));
    EXPECT_EQ(ModProbe("d1").IdOf("amount"), Id("Amt1_0"));
    EXPECT_EQ(ModProbe("d2").IdOf("amount"), Id("Amt2_2"));

    SetIndex("CurrentDest", 2, 4);
    EXPECT_EQ(Colours(), "dddd"); // s1 would be coloured as assigned
    ReadyToPress();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    Click("sel2", Button::Right);
    EXPECT_EQ(desktop.getNumComponents(), windows);
}

TEST_F(ModulationManagerTest, APanelKnobWithAModulationDisplayFollowsTheCurrentSource)
{
    const std::string knob = "<slider view=\"softknob\" title=\"rk\" type=\"modulation\" x=\"300\" y=\"140\" "
                             "w=\"60\" h=\"60\" param=\"Dest0\">"
                             "<multiple_params param=\"Dest0\" title=\"main\"/>"
                             "<multiple_params param=\"Amt0_0\" title=\"mod-amount\"/>"
                             "<multiple_params param=\"Act0_0\" title=\"mod-activated\"/>"
                             "<multiple_params param=\"Stream16\" internal=\"1\" title=\"feedback\"/></slider>";
    const std::string dests = "<dest title=\"rk\"/><dest title=\"d1\"/><dest title=\"d2\"/>";
    ASSERT_TRUE(Build(Panel() + knob, ManagerElement("", AllRoles() + Sources() + dests))) << BuildError();
    auto& slider = dynamic_cast<ModKnob&>(Component("rk"));
    EXPECT_FALSE(slider.HasModulation());

    SetIndex("CurrentSrc", 4, 5);
    EXPECT_TRUE(slider.HasModulation());
    EXPECT_EQ(slider.GetParamIdFromIdx(slider.GetAmountParamIdx()), Id("Amt0_3"));
    EXPECT_EQ(slider.GetParamIdFromIdx(slider.GetActivatedParamIdx()), Id("Act0_3"));

    // The knob's neutral amount decides what the removal menu lists.
    SetFromHost("Amt0_1", 0.25f);
    EXPECT_THAT(Manager().AssignedSources(0), ElementsAre(1u));

    SetIndex("CurrentSrc", 0, 5);
    EXPECT_FALSE(slider.HasModulation());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
