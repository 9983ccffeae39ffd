// The shape drawer over an 800-pixel MSEG editor of eight cells: Shift lets the mouse
// through to the drawer, a left drag paints four points into the cell under the mouse,
// a right drag erases a swept range; the palette's fade; the description's faults.
#include "MultiSegmentEditorTestSupport.h"

#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/CurvedSegment.h"
#include "widgets/envelopes/MsegShapeDrawer.h"
#include "widgets/envelopes/MsegShapeTool.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::BasicMultiPointEnvelopEditor;
using JuceBrevoniLib::GetCurvedSegmentValue;
using JuceBrevoniLib::MsegShapeDrawer;
using JuceBrevoniLib::MsegShapeTool;
using testing::ElementsAre;
using testing::HasSubstr;

struct Point
{
    float mX;
    float mY;
};

// Every parameter written lies in one gesture of its own: one begin before its first
// write, one end after its last.
void ExpectOneGesturePerParameter(const std::vector<std::string>& inCalls)
{
    std::map<std::string, std::vector<std::string>> byId;
    for (const std::string& call : inCalls)
    {
        std::istringstream words(call);
        std::string kind;
        std::string id;
        words >> kind >> id;
        byId[id].push_back(kind);
    }
    ASSERT_FALSE(byId.empty());
    for (const auto& [id, kinds] : byId)
    {
        SCOPED_TRACE(id);
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(kinds.front(), "begin");
        EXPECT_EQ(kinds.back(), "end");
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "begin"), 1);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "end"), 1);
    }
}

class MsegShapeDrawerTest : public MultiSegmentEditorTestSupport
{
protected:
    ~MsegShapeDrawerTest() override { juce::ModifierKeys::currentModifiers = {}; }

    void BuildDrawer(const std::vector<Point>& inPoints)
    {
        SetCount(static_cast<int>(inPoints.size()));
        for (std::size_t point = 0; point < inPoints.size(); ++point)
            SetPoint(static_cast<int>(point), inPoints[point].mX, inPoints[point].mY);
        ASSERT_TRUE(BuildFixture("mseg_shape_drawer_gui.xml")) << BuildError();
        ASSERT_EQ(Drawer().getWidth(), 800);
        ShowWindow();
        // Away from the editor, so that the first move of a test enters it.
        MoveTo(790.0f, 290.0f);
    }

    MsegShapeDrawer& Drawer() const { return dynamic_cast<MsegShapeDrawer&>(Component("drawer")); }
    MsegShapeTool& Tool() const { return dynamic_cast<MsegShapeTool&>(Component("Tool")); }

    // Shift as the windowing system reports it: a modifier change through the peer.
    void SetShift(bool inDown)
    {
        juce::ModifierKeys::currentModifiers = inDown ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier)
                                                      : juce::ModifierKeys();
        ASSERT_NE(Drawer().getPeer(), nullptr);
        Drawer().getPeer()->handleModifierKeysChange();
    }
    // With no button held a release is a move.
    void MoveTo(float inX, float inY) { MouseUp(inX, inY); }
    // Shift over the editor, then onto the drawer that lets the mouse through.
    void HoldShiftAt(float inX, float inY)
    {
        MoveTo(inX, inY);
        SetShift(true);
        MoveTo(inX + 1.0f, inY);
    }
    void Paint(float inX, float inY)
    {
        MouseDown(inX, inY, Button::Left);
        MouseDrag(inX + 2.0f, inY, Button::Left);
        MouseUp(inX + 2.0f, inY);
    }

    int Count() { return juce::roundToInt(Value("EnvelopLastActivePointIndex") * 7.0f) + 1; }
    std::vector<float> Xs()
    {
        std::vector<float> values;
        for (int point = 0; point < Count(); ++point)
            values.push_back(Value("X" + std::to_string(point)));
        return values;
    }
    std::vector<float> Ys()
    {
        std::vector<float> values;
        for (int point = 0; point < Count(); ++point)
            values.push_back(Value("Y" + std::to_string(point)));
        return values;
    }
    // The level the editor keeps for a pixel row.
    float LevelOf(float inPixelY) { return std::clamp(Editor().PixelToY(juce::roundToInt(inPixelY)), 0.0f, 1.0f); }
};

MATCHER_P(NearAll, inExpected, "")
{
    if (arg.size() != inExpected.size())
        return false;
    for (std::size_t index = 0; index < arg.size(); ++index)
        if (std::abs(arg[index] - inExpected[index]) > 1e-4f)
            return false;
    return true;
}

TEST_F(MsegShapeDrawerTest, ShiftLetsTheMouseThroughAndADragPaintsTheChosenShapeIntoTheCell)
{
    BuildDrawer({{0.0f, 0.5f}, {1.0f, 0.5f}});
    MsegShapeDrawer& drawer = Drawer();
    BasicMultiPointEnvelopEditor& editor = Editor();
    EXPECT_EQ(drawer.GetPenCursor(), juce::MouseCursor::CrosshairCursor) << "no cursor pictures in the resources";
    EXPECT_FALSE(Tool().isVisible());

    // Over the editor the drawer asks for the keys, so that Shift reaches it.
    MoveTo(250.0f, 66.0f);
    EXPECT_TRUE(drawer.getWantsKeyboardFocus());
    bool selfBefore = false;
    bool childrenBefore = false;
    editor.getInterceptsMouseClicks(selfBefore, childrenBefore);
    ASSERT_TRUE(selfBefore);
    SetShift(true);
    bool self = true;
    bool children = true;
    editor.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(drawer.getMouseCursor(), drawer.GetPenCursor());

    // The palette comes next to the mouse; its middle button picks the ramp down.
    MoveTo(251.0f, 66.0f);
    ASSERT_TRUE(Tool().isVisible());
    EXPECT_EQ(Tool().getBounds(), juce::Rectangle<int>(241, 26, 90, 30));
    MouseDown(286.0f, 41.0f, Button::Left);
    MouseUp(286.0f, 41.0f);
    EXPECT_EQ(Tool().GetSelectedShape(), 1);

    // x 250 is cell 2 of 8: from 200 to 300. 66 is level 0.75, the bottom level 0.
    mHandler.mCalls.clear();
    Paint(250.0f, 66.0f);
    EXPECT_FALSE(Tool().isVisible());
    EXPECT_THAT(Xs(), NearAll(std::vector<float>{0.0f, 0.25f, 0.25f, 0.375f, 0.375f, 1.0f}));
    EXPECT_THAT(Ys(), NearAll(std::vector<float>{0.5f, 0.5f, 0.75f, 0.0f, 0.5f, 0.5f}));
    ExpectOneGesturePerParameter(mHandler.mCalls);
    // The cache of centres followed every insertion and move.
    std::vector<juce::Point<int>> centres;
    for (int point = 0; point < editor.mCount; ++point)
        centres.push_back(editor.GetPointComponent(point)->GetCentre());
    EXPECT_EQ(drawer.GetPointCentres(), centres);
    EXPECT_EQ(drawer.GetCurrentCell(), -1);

    // Released, the editor takes the mouse as it did before.
    SetShift(false);
    editor.getInterceptsMouseClicks(self, children);
    EXPECT_EQ(self, selfBefore);
    EXPECT_EQ(children, childrenBefore);
}

TEST_F(MsegShapeDrawerTest, ACrowdedCellKeepsItsFirstLastAndTwoMorePointsAtTheEnvelopesLevels)
{
    // Cell 2 holds points 1 to 6; segment 6 is bent.
    SetFromHost("C6", 0.8f);
    BuildDrawer({{0.0f, 0.0f},
                 {0.265625f, 0.2f},
                 {0.28125f, 0.3f},
                 {0.3125f, 0.4f},
                 {0.34375f, 0.6f},
                 {0.359375f, 0.7f},
                 {0.3671875f, 0.5f},
                 {1.0f, 1.0f}});
    BasicMultiPointEnvelopEditor& editor = Editor();
    const auto centre = [&editor](int inPoint) { return editor.GetPointComponent(inPoint)->GetCentre().toFloat(); };
    const float bend = editor.GetSegmentComponent(6)->GetBend();
    ASSERT_NE(bend, 0.0f);
    const float left = GetCurvedSegmentValue(centre(0).x, centre(0).y, centre(1).x, centre(1).y, 200.0f, 0.0f);
    const float right = GetCurvedSegmentValue(centre(6).x, centre(6).y, centre(7).x, centre(7).y, 300.0f, bend);

    HoldShiftAt(250.0f, 150.0f);
    Paint(250.0f, 66.0f);
    EXPECT_THAT(Xs(), NearAll(std::vector<float>{0.0f, 0.25f, 0.25f, 0.375f, 0.375f, 1.0f}));
    EXPECT_THAT(Ys(), NearAll(std::vector<float>{0.0f, LevelOf(left), 0.75f, 0.75f, LevelOf(right), 1.0f}));
}

struct EdgeCellCase
{
    const char* mName;
    float mPaintX;
    // The palette keeps 10 pixels inside the drawer's right edge.
    int mToolX;
    std::vector<float> mXs;
    std::vector<float> mYs;
};

void PrintTo(const EdgeCellCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class MsegShapeDrawerEdgeCellTest : public MsegShapeDrawerTest, public testing::WithParamInterface<EdgeCellCase>
{
};

// A flat step at level 0.75 over a flat envelope at 0.5.
TEST_P(MsegShapeDrawerEdgeCellTest, EdgeCellsKeepTheEnvelopesEnds)
{
    const EdgeCellCase& cell = GetParam();
    BuildDrawer({{0.0f, 0.5f}, {1.0f, 0.5f}});
    HoldShiftAt(cell.mPaintX, 150.0f);
    EXPECT_EQ(Tool().getPosition(), juce::Point<int>(cell.mToolX, 110));
    Paint(cell.mPaintX, 66.0f);
    EXPECT_THAT(Xs(), NearAll(cell.mXs));
    EXPECT_THAT(Ys(), NearAll(cell.mYs));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MsegShapeDrawerEdgeCellTest,
    testing::Values(
        // The first point goes to the bottom-left corner.
        EdgeCellCase{"First", 50.0f, 41, {0.0f, 0.0f, 0.125f, 0.125f, 1.0f}, {0.0f, 0.75f, 0.75f, 0.5f, 0.5f}},
        // The editor's last point stays where it is.
        EdgeCellCase{"Last", 750.0f, 651, {0.0f, 0.875f, 0.875f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.75f, 0.75f, 0.5f}}),
    [](const testing::TestParamInfo<EdgeCellCase>& inInfo) { return inInfo.param.mName; });

TEST_F(MsegShapeDrawerTest, ReleasingShiftLeavesAStackedEditorThatIsNotEditedOutOfTheMouse)
{
    BuildDrawer({{0.0f, 0.5f}, {1.0f, 0.5f}});
    ASSERT_TRUE(CallSlot<void(int, int)>(Editor(), "Status", 0, BasicMultiPointEnvelopEditor::kShown));
    HoldShiftAt(250.0f, 150.0f);
    SetShift(false);
    bool self = true;
    bool children = true;
    Editor().getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

TEST_F(MsegShapeDrawerTest, AFullEditorLeavesTheCellAsItIs)
{
    BuildDrawer({{0.0f, 0.5f}, {0.125f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.625f, 0.5f}, {0.75f, 0.5f},
                 {0.875f, 0.5f}, {1.0f, 0.5f}});
    const std::vector<float> before = Xs();
    HoldShiftAt(450.0f, 150.0f);
    Paint(450.0f, 66.0f);
    EXPECT_EQ(Xs(), before);
    EXPECT_THAT(Ys(), NearAll(std::vector<float>(8, 0.5f)));
}

TEST_F(MsegShapeDrawerTest, ARightDragErasesTheSweptPointsOnReleaseHighestFirst)
{
    BuildDrawer({{0.0f, 0.5f}, {0.125f, 0.5f}, {0.375f, 0.5f}, {0.5f, 0.5f}, {0.5625f, 0.5f}, {0.625f, 0.5f},
                 {0.75f, 0.5f}, {1.0f, 0.5f}});
    MsegShapeDrawer& drawer = Drawer();
    HoldShiftAt(500.0f, 150.0f);
    const juce::Image before = drawer.createComponentSnapshot(drawer.getLocalBounds());

    MouseDown(500.0f, 190.0f, Button::Right);
    EXPECT_EQ(drawer.getMouseCursor(), drawer.GetEraserCursor());
    MouseDrag(400.0f, 190.0f, Button::Right);
    MouseDrag(300.0f, 190.0f, Button::Right);
    EXPECT_EQ(drawer.GetEraseRange(), juce::Rectangle<int>(300, 0, 200, 200));
    EXPECT_EQ(Count(), 8) << "nothing goes before the release";
    // The range is veiled in white at alpha 0x26, the rest left alone.
    const juce::Image during = drawer.createComponentSnapshot(drawer.getLocalBounds());
    for (const int x : {310, 390, 490})
    {
        const juce::Colour under = before.getPixelAt(x, 195);
        const juce::Colour veiled = during.getPixelAt(x, 195);
        const auto blend = [](juce::uint8 inChannel) { return inChannel + (255 - inChannel) * 0x26 / 255.0f; };
        EXPECT_NEAR(veiled.getRed(), blend(under.getRed()), 2.0f) << x;
        EXPECT_NEAR(veiled.getGreen(), blend(under.getGreen()), 2.0f) << x;
        EXPECT_NEAR(veiled.getBlue(), blend(under.getBlue()), 2.0f) << x;
    }
    EXPECT_EQ(during.getPixelAt(250, 195), before.getPixelAt(250, 195));

    mHandler.mCalls.clear();
    MouseUp(300.0f, 190.0f);
    EXPECT_THAT(Xs(), NearAll(std::vector<float>{0.0f, 0.125f, 0.75f, 1.0f}));
    EXPECT_TRUE(drawer.GetEraseRange().isEmpty());
    EXPECT_EQ(drawer.getMouseCursor(), drawer.GetPenCursor());
    // The removed-point parameter tells each removal: points 5, 4, 3 then 2 (as (k + 1) / 7).
    std::vector<std::string> removals;
    const std::string removed = "perform " + std::to_string(Id("Env1 Removed Point")) + " ";
    for (const std::string& call : mHandler.mCalls)
        if (call.rfind(removed, 0) == 0)
            removals.push_back(call.substr(removed.size(), 5));
    EXPECT_THAT(removals, ElementsAre("0.857", "0.714", "0.571", "0.428"));
    ExpectOneGesturePerParameter(mHandler.mCalls);

    // A right click erases nothing; a sweep over the first point keeps it.
    MouseDown(110.0f, 190.0f, Button::Right);
    MouseUp(110.0f, 190.0f);
    EXPECT_EQ(Count(), 4);
    MouseDown(120.0f, 190.0f, Button::Right);
    MouseDrag(0.0f, 190.0f, Button::Right);
    MouseUp(0.0f, 190.0f);
    EXPECT_THAT(Xs(), NearAll(std::vector<float>{0.0f, 0.75f, 1.0f}));
}

TEST_F(MsegShapeDrawerTest, APointTheCacheNeverHeardOfIsKept)
{
    BuildDrawer({{0.0f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}});
    MsegShapeDrawer& drawer = Drawer();
    ASSERT_EQ(drawer.GetPointCentres().size(), 4u);
    EXPECT_FALSE(drawer.CanRemovePoint(4));
    // A cache that lost two entries vetoes the removal of point 2.
    ASSERT_TRUE(drawer.CanRemovePoint(3));
    ASSERT_TRUE(drawer.CanRemovePoint(2));
    Editor().RemovePoint(2, true);
    EXPECT_EQ(Editor().mCount, 4);
    EXPECT_EQ(Count(), 4);
}

TEST_F(MsegShapeDrawerTest, CursorPicturesBecomeCursors)
{
    // Pictures of the predefined folder, as the build renders them.
    for (const char* name : {"PenCursor.png", "EraserCursor.png"})
    {
        juce::Image picture(juce::Image::ARGB, 32, 32, true);
        juce::Graphics(picture).fillAll(juce::Colours::white);
        const juce::File file(juce::String((mResources / "bitmap" / "predefined" / name).string()));
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, stream));
    }
    BuildDrawer({{0.0f, 0.5f}, {1.0f, 0.5f}});
    EXPECT_NE(Drawer().GetPenCursor(), juce::MouseCursor::CrosshairCursor);
    EXPECT_NE(Drawer().GetEraserCursor(), juce::MouseCursor::CrosshairCursor);
    EXPECT_NE(Drawer().GetPenCursor(), Drawer().GetEraserCursor());
}

// ---- The palette ----

const std::string kTool = R"(<msegshapetool title="Tool" x="10" y="10" w="100" h="40">)"
                          R"(<button title="Tool_Shape0" x="5" y="5" w="20" h="20" bg-color="0xFF404040"/>)"
                          R"(<button title="Tool_Shape1" x="35" y="5" w="20" h="20" bg-color="0xFF404040"/>)"
                          R"(<button title="Tool_Shape2" x="65" y="5" w="20" h="20" bg-color="0xFF404040"/>)"
                          R"(</msegshapetool>)";

class MsegShapeToolTest : public MsegShapeDrawerTest
{
protected:
    void BuildTool()
    {
        ASSERT_TRUE(Build(kTool, "")) << BuildError();
        ShowWindow();
        MoveTo(390.0f, 290.0f);
        Tool().SwitchToVisible("");
        ASSERT_FLOAT_EQ(Tool().getAlpha(), 0.2f);
    }
    // The ticks a fade takes to its end.
    int RunFade()
    {
        int ticks = 0;
        while (Tool().isTimerRunning() && ticks < 100)
        {
            Tool().timerCallback();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(MsegShapeToolTest, TheToolFadesInAndOutOverItsButtonsAndTurnsBackMidWay)
{
    BuildTool();
    MsegShapeTool& tool = Tool();
    MoveTo(12.0f, 12.0f);
    ASSERT_TRUE(tool.isTimerRunning());
    EXPECT_EQ(tool.GetFadeEnd(), 1.0f);
    for (int tick = 0; tick < 3; ++tick)
        tool.timerCallback();
    ASSERT_EQ(tool.GetFadeStep(), 3);

    // Onto a button and back onto the tool: the fade goes on untouched.
    MoveTo(20.0f, 20.0f);
    MoveTo(14.0f, 14.0f);
    EXPECT_EQ(tool.GetFadeStep(), 3);
    EXPECT_EQ(tool.GetFadeEnd(), 1.0f);

    // Leaving turns it back from the mirrored step.
    MoveTo(20.0f, 20.0f);
    MoveTo(300.0f, 200.0f);
    EXPECT_EQ(tool.GetFadeStep(), 7);
    EXPECT_EQ(tool.GetFadeEnd(), 0.2f);
    EXPECT_EQ(RunFade(), 4);
    EXPECT_FLOAT_EQ(tool.getAlpha(), 51.0f / 255.0f);

    // A whole fade in, then out, is eleven ticks each way; moves on the way ask nothing more.
    MoveTo(12.0f, 12.0f);
    MoveTo(13.0f, 13.0f);
    EXPECT_EQ(RunFade(), 11);
    EXPECT_FLOAT_EQ(tool.getAlpha(), 1.0f);
    MoveTo(300.0f, 200.0f);
    EXPECT_EQ(RunFade(), 11);
    EXPECT_FLOAT_EQ(tool.getAlpha(), 51.0f / 255.0f);
    EXPECT_EQ(tool.GetFadeStep(), 0);
}

TEST_F(MsegShapeToolTest, AButtonClickSelectsItsShape)
{
    BuildTool();
    for (const int shape : {2, 0, 1})
    {
        const float x = 20.0f + 30.0f * float(shape);
        MouseDown(x, 20.0f, Button::Left);
        MouseUp(x, 20.0f);
        EXPECT_EQ(Tool().GetSelectedShape(), shape);
    }
}

// ---- Faults of the description ----

struct BadDrawerCase
{
    const char* mName;
    const char* mDrawerAttributes;
    int mButtons;
    const char* mError;
};

void PrintTo(const BadDrawerCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class MsegShapeDrawerBadDescriptionTest : public MultiSegmentEditorTestSupport,
                                          public testing::WithParamInterface<BadDrawerCase>
{
};

TEST_P(MsegShapeDrawerBadDescriptionTest, BuildFailsWithAClearReason)
{
    const BadDrawerCase& bad = GetParam();
    std::string buttons;
    for (int button = 0; button < bad.mButtons; ++button)
        buttons += "<button title=\"Tool_Shape" + std::to_string(button) + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
    const std::string drawer = std::string(R"(<msegshapedrawer title="drawer" x="0" y="0" w="400" h="200" )")
                               + bad.mDrawerAttributes + ">"
                               + Element("multisegment", "mseg", "max-points=\"2\"", Points(2))
                               + R"(<msegshapetool title="Tool" x="0" y="0" w="90" h="30">)" + buttons
                               + "</msegshapetool></msegshapedrawer>";
    EXPECT_FALSE(Build(drawer, ""));
    EXPECT_THAT(BuildError(), HasSubstr(bad.mError));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, MsegShapeDrawerBadDescriptionTest,
    testing::Values(
        BadDrawerCase{"NoCell", R"(mseg-comp="mseg" tool-comp="Tool" grid-size="0.9")", 3,
                      "[Shape drawer] Grid attribute must be positive."},
        BadDrawerCase{"NoGrid", R"(mseg-comp="mseg" tool-comp="Tool")", 3, "Attribute (grid-size) required not defined"},
        BadDrawerCase{"NoEditor", R"(mseg-comp="other" tool-comp="Tool" grid-size="8")", 3,
                      "[Shape drawer] other not existing"},
        BadDrawerCase{"EditorOfAnotherKind", R"(mseg-comp="Tool" tool-comp="Tool" grid-size="8")", 3,
                      "[Shape drawer] Tool is not an IMultiPointEnvelopeEditor."},
        BadDrawerCase{"NoTool", R"(mseg-comp="mseg" tool-comp="other" grid-size="8")", 3,
                      "[Shape drawer] other not existing"},
        BadDrawerCase{"ToolOfAnotherKind", R"(mseg-comp="mseg" tool-comp="mseg" grid-size="8")", 3,
                      "[Shape drawer] mseg is not an MsegShapeTool."},
        BadDrawerCase{"TwoShapeButtons", R"(mseg-comp="mseg" tool-comp="Tool" grid-size="8")", 2,
                      "[Shape drawer] Inconsistent nb of shape buttons inTool"}),
    [](const testing::TestParamInfo<BadDrawerCase>& inInfo) { return inInfo.param.mName; });
} // namespace
} // namespace Brevoni::WrapperLib::Testing
