// The click-and-drag selector built from a description's actions over bound step
// buttons and faders: sweeps that copy a button's new state, sweeps started on a
// fader, a press handed from fader to fader, the children it refuses, and what it
// leaves behind when one of its children goes.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/selectors/ClickAndDragSelector.h"
#include "widgets/sliders/Slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ButtonControlled;
using JuceBrevoniLib::ClickAndDragSelector;
using JuceBrevoniLib::Slider;
using testing::ElementsAreArray;
using testing::HasSubstr;

Description StepsInstrument()
{
    Description description;
    for (const char* name : {"S1", "S2", "S3", "S4", "F1", "F2", "F3"})
        description.mVst += std::string("<param name=\"") + name + "\" defaultvalnorm=\"0\"/>";
    // MIDI learn stays off: presses are the widgets' own.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

// A row of four step buttons, 40 px square and 50 px apart from x = 0, over three
// vertical faders 40 x 140 at y = 60, 60 px apart from inFaderLeft.
std::string Row(const std::string& inStepAttributes = "istrigonmousedown=\"1\"", int inFaderLeft = 0)
{
    std::string row = "<smartcomponent title=\"row\" x=\"0\" y=\"0\" w=\"500\" h=\"200\">";
    for (int step = 0; step < 4; ++step)
        row += "<buttoncontrolled title=\"S" + std::to_string(step + 1) + "\" x=\"" + std::to_string(50 * step)
               + "\" y=\"0\" w=\"40\" h=\"40\" bg-color=\"0xFF202020\" param=\"S" + std::to_string(step + 1)
               + "\" " + inStepAttributes + "/>";
    for (int fader = 0; fader < 3; ++fader)
        row += "<fader title=\"F" + std::to_string(fader + 1) + "\" x=\"" + std::to_string(inFaderLeft + 60 * fader)
               + "\" y=\"60\" w=\"40\" h=\"140\" param=\"F" + std::to_string(fader + 1)
               + "\" style=\"kVerticalFader\"/>";
    return row + "</smartcomponent>";
}

std::string Selector(const std::string& inParent = "row")
{
    std::string selector = "<actions><click_and_drag_selector title=\"sel\" parent-name=\"" + inParent + "\">";
    for (const char* child : {"S1", "S2", "S3", "S4", "F1", "F2", "F3"})
        selector += std::string("<children component=\"") + child + "\"/>";
    return selector + "</click_and_drag_selector></actions>";
}

class ClickAndDragSelectorTest : public BuiltPanelTest
{
protected:
    ClickAndDragSelectorTest() : BuiltPanelTest(StepsInstrument(), "selector_gui.xml") {}

    // The panel's components, then its actions.
    bool BuildRow(const std::string& inRow = Row(), const std::string& inSelector = Selector())
    {
        mBuilder.reset();
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
        const std::filesystem::path path = mRoot / "selector_gui.xml";
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"500\" h=\"300\">" << inRow
                            << "</components>" << inSelector << "</rootnode>";
        mBuilder = MakeBuilder();
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    bool IsOn(const std::string& inTitle) { return Get<ButtonControlled>(inTitle).GetToggleState(); }

    // Begins and ends per parameter id, which a host needs to balance.
    static std::map<uint32_t, int> OpenGestures(const std::vector<EditCallRecorder::Call>& inCalls)
    {
        std::map<uint32_t, int> open;
        for (const EditCallRecorder::Call& call : inCalls)
            open[call.mId] += call.mKind == "begin" ? 1 : (call.mKind == "end" ? -1 : 0);
        return open;
    }

    static double LastValue(const std::vector<EditCallRecorder::Call>& inCalls, uint32_t inId)
    {
        double value = -1.0;
        for (const EditCallRecorder::Call& call : inCalls)
            if (call.mKind == "perform" && call.mId == inId)
                value = call.mValue;
        return value;
    }
};
} // namespace

TEST_F(ClickAndDragSelectorTest, ASweepFromAStepButtonGivesTheButtonsItCrossesItsNewState)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mView);
    mouse.Down(20, 20);
    for (const float x : {70.0f, 120.0f, 170.0f, 120.0f, 20.0f})
        mouse.Drag(x, 20);
    mouse.Up(20, 20);
    for (const char* step : {"S1", "S2", "S3", "S4"})
        EXPECT_TRUE(IsOn(step)) << step;
    std::vector<EditCallRecorder::Call> expected;
    for (const char* step : {"S1", "S2", "S3", "S4"})
        for (const EditCallRecorder::Call& call : EditCallRecorder::Gesture(Id(step), 1.0))
            expected.push_back(call);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(expected));
    for (const char* step : {"S2", "S3", "S4"})
        EXPECT_TRUE(mLog.Contains(std::string("Drag on button S1->") + step + " on the ClickAndDragSelector : 1"))
            << step;

    // Pressing an on button turns it off, and the sweep turns off what is on.
    SetFromHost("S3", 0.0f);
    mouse.Pause();
    mouse.Down(70, 20);
    mouse.Drag(120, 20);
    mouse.Drag(170, 20);
    mouse.Up(170, 20);
    for (const char* step : {"S2", "S3", "S4"})
        EXPECT_FALSE(IsOn(step)) << step;
    EXPECT_TRUE(IsOn("S1"));
}

// The faders lie right of the buttons, so that the sweep meets no other fader.
TEST_F(ClickAndDragSelectorTest, ASweepFromAFaderAboveZeroTurnsTheButtonsOn)
{
    ASSERT_TRUE(BuildRow(Row("istrigonmousedown=\"1\"", 250))) << mBuilder->GetLastError();
    SetFromHost("F1", 0.3f);
    auto& selector = dynamic_cast<ClickAndDragSelector&>(*mBuilder->GetAction("sel"));
    TestSupport::InjectedMouse mouse(mView);
    mouse.Down(270, 130);
    EXPECT_FLOAT_EQ(selector.GetTargetValue(), 0.3f);
    mouse.Drag(70, 20);
    mouse.Drag(120, 20);
    mouse.Up(120, 20);
    EXPECT_FLOAT_EQ(selector.GetTargetValue(), -1.0f);
    EXPECT_FALSE(IsOn("S1"));
    EXPECT_TRUE(IsOn("S2"));
    EXPECT_TRUE(IsOn("S3"));
    EXPECT_FALSE(IsOn("S4"));
}

// The press starts on F1 half-way down; above the faders the sweep keeps to that
// height.
TEST_F(ClickAndDragSelectorTest, AcrossARowOfFadersThePressPassesFromFaderToFaderInBalancedGestures)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mView);
    mouse.Down(20, 130);
    mouse.Drag(20, 129);
    mouse.Drag(80, 95);
    std::vector<EditCallRecorder::Call> all = mEdits.Take();
    mouse.Drag(140, 20);
    const std::vector<EditCallRecorder::Call> aboveTheRow = mEdits.Take();
    mouse.Drag(140, 165);
    mouse.Up(140, 165);
    const std::vector<EditCallRecorder::Call> edits = mEdits.Take();
    // Each fader jumps to the pointer, 1 - y / 140 within the fader (clamped above it).
    EXPECT_NEAR(FloatOf(Id("F2")), 0.75f, 1e-6f);
    EXPECT_NEAR(LastValue(aboveTheRow, Id("F3")), 1.0, 1e-6);
    EXPECT_NEAR(LastValue(edits, Id("F3")), 0.25, 1e-6);
    EXPECT_EQ(LastValue(edits, Id("F2")), -1.0);
    all.insert(all.end(), aboveTheRow.begin(), aboveTheRow.end());
    all.insert(all.end(), edits.begin(), edits.end());
    for (const auto& [id, open] : OpenGestures(all))
        EXPECT_EQ(open, 0) << id;
}

TEST_F(ClickAndDragSelectorTest, ChildrenThatReportClicksOnlyAtReleaseAndUnknownParentsAreRefused)
{
    EXPECT_FALSE(BuildRow(Row("")));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("Button S1 should be trigonmousedown to be used on ClickAndDragSelector"));
    EXPECT_FALSE(BuildRow(Row(), Selector("nowhere")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Parentcomponent nowhere not found for ClickAndDragSelector sel"));
}

// Once a child goes, the others stop calling the selector, which may go before them.
TEST_F(ClickAndDragSelectorTest, AfterAChildIsDeletedNoSurvivorKeepsTheSelectorAsItsListener)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    auto& selector = dynamic_cast<ClickAndDragSelector&>(*mBuilder->GetAction("sel"));
    auto& row = Get<JuceBrevoniLib::DeclarativeUI::SmartComponent>("row");
    delete row.RemoveChild("S2");
    EXPECT_TRUE(selector.GetChildren().empty());

    TestSupport::InjectedMouse mouse(mView);
    mouse.Down(20, 20);
    mouse.Drag(120, 20);
    mouse.Up(120, 20);
    EXPECT_TRUE(IsOn("S1"));
    EXPECT_FALSE(IsOn("S3"));

    auto& last = Get<ButtonControlled>("S4");
    mBuilder.reset();
    mouse.Pause();
    mouse.Click(170, 20);
    EXPECT_TRUE(last.GetToggleState());
}
} // namespace Brevoni::WrapperLib::Testing
