#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "MemoryEnvelopeEditor.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/CurvedSegment.h"
#include "widgets/envelopes/RandomnessMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::InjectedMouse;
using TestSupport::MemoryEnvelopeEditor;

namespace
{
// Counts what the editor asks to repaint, itself or through its children.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter(int& ioCount) : mCount(ioCount) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++mCount, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++mCount, true; }
    void releaseResources() override {}

private:
    int& mCount;
};

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

// Mouse events take their keys from the keyboard's state, not from the event that
// the window system sent: the keys are held there while this lives.
class HeldKeys
{
public:
    explicit HeldKeys(int inKeys) : mKeys(inKeys)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags(mKeys);
    }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutFlags(mKeys); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    int mKeys;
};

// The editor is 400 x 264 at the window's origin: points are 64 pixels square, so a
// level y lies at pixel (1 - y) * 200 + 32 and a time x at x * 400.
class MultiPointEnvelopeEditorTest : public TestSupport::BuilderTest
{
protected:
    MultiPointEnvelopeEditorTest()
    {
        ComponentRegistry::GetInstance().Register("memoryenvelope",
                                                  [](ComponentCreation& inCreation) -> SmartComponent* {
                                                      return new MemoryEnvelopeEditor(inCreation.mTitle,
                                                                                      inCreation.mElement,
                                                                                      inCreation.mBuilder.GetContext());
                                                  });
        mRoot.setSize(800, 300);
    }

    // The editor "env" with these attributes over the three points of the examples.
    MemoryEnvelopeEditor& Build(const std::string& inAttributes,
                                const std::string& inPoints = "0 0.5 0.5 1 1 0.2")
    {
        const bool built = BuildText(Description(inAttributes + " points=\"" + inPoints + "\""));
        EXPECT_TRUE(built) << mBuilder->GetLastError();
        auto* editor = Component<MemoryEnvelopeEditor>("env");
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    static std::string Description(const std::string& inAttributes)
    {
        return "<rootnode><components x=\"0\" y=\"0\" w=\"800\" h=\"300\">"
               "<memoryenvelope title=\"env\" x=\"0\" y=\"0\" w=\"400\" h=\"264\" "
               + inAttributes + "/></components></rootnode>";
    }

    static juce::Point<int> Centre(const MemoryEnvelopeEditor& inEditor, int inPoint)
    {
        return inEditor.GetPointComponent(inPoint)->GetCentre();
    }

    static std::vector<float> Levels(const MemoryEnvelopeEditor& inEditor)
    {
        return {inEditor.mY.begin(), inEditor.mY.begin() + inEditor.mCount};
    }

    static std::vector<float> Times(const MemoryEnvelopeEditor& inEditor)
    {
        return {inEditor.mX.begin(), inEditor.mX.begin() + inEditor.mCount};
    }

    static int ElementCount(const juce::Path& inPath)
    {
        int count = 0;
        for (juce::Path::Iterator element(inPath); element.next();)
            ++count;
        return count;
    }
};

const std::string kRequired = "segment-color=\"FF2080F0\" max-points=\"8\"";

// ---- Dragging points ----

struct DragCase
{
    const char* mName;
    int mPoint;
    juce::Point<float> mPress;
    juce::Point<float> mRelease;
    juce::Point<int> mCentre;
    float mTime;
    float mLevel;
};

// The first point never moves in time, the constrained last point keeps the right
// edge, and a middle point stops at its neighbours' centres, which it may reach.
TEST_F(MultiPointEnvelopeEditorTest, APointIsDraggedOnlyBetweenItsNeighbours)
{
    const std::vector<DragCase> cases{
        {"first point", 0, {5, 132}, {155, 82}, {0, 82}, 0.0f, 0.75f},
        {"last point", 2, {390, 192}, {240, 82}, {400, 82}, 1.0f, 0.75f},
        {"middle point inside", 1, {200, 40}, {300, 90}, {300, 82}, 0.75f, 0.75f},
        {"middle point on its right neighbour", 1, {200, 40}, {600, 40}, {400, 32}, 1.0f, 1.0f},
        {"middle point on its left neighbour", 1, {200, 40}, {-300, 40}, {0, 32}, 0.0f, 1.0f},
        {"level clamped", 1, {200, 40}, {250, 290}, {250, 232}, 0.625f, 0.0f},
    };
    for (const DragCase& drag : cases)
    {
        MemoryEnvelopeEditor& editor = Build(kRequired);
        std::vector<int> moved;
        editor.mPointMoved.connect([&moved](int inPoint) { moved.push_back(inPoint); });
        {
            InjectedMouse mouse(mRoot);
            mouse.Down(drag.mPress.x, drag.mPress.y);
            mouse.Drag(drag.mRelease.x, drag.mRelease.y);
            mouse.Up(drag.mRelease.x, drag.mRelease.y);
        }
        EXPECT_EQ(Centre(editor, drag.mPoint), drag.mCentre) << drag.mName;
        EXPECT_NEAR(editor.mX[static_cast<std::size_t>(drag.mPoint)], drag.mTime, 1e-5f) << drag.mName;
        EXPECT_NEAR(editor.mY[static_cast<std::size_t>(drag.mPoint)], drag.mLevel, 1e-5f) << drag.mName;
        EXPECT_NEAR(editor.mModelY[static_cast<std::size_t>(drag.mPoint)], drag.mLevel, 1e-5f) << drag.mName;
        EXPECT_EQ(editor.mCount, 3) << drag.mName;
        EXPECT_FALSE(moved.empty()) << drag.mName;
        EXPECT_EQ(editor.GetDraggedIndex(), drag.mPoint) << drag.mName;
    }
}

TEST_F(MultiPointEnvelopeEditorTest, WithSetValueOnMouseUpADragCommitsOnlyAtTheRelease)
{
    MemoryEnvelopeEditor& editor = Build(kRequired + " set-value-on-mouse-up=\"1\"");
    InjectedMouse mouse(mRoot);
    mouse.Down(200, 40);
    mouse.Drag(250, 80);
    EXPECT_TRUE(editor.CallsStartingWith("CommitPoint").empty());
    EXPECT_EQ(editor.mModelX[1], 0.5f);
    mouse.Up(250, 80);
    EXPECT_EQ(editor.CallsStartingWith("CommitPoint"), (std::vector<std::string>{"CommitPoint 1"}));
    EXPECT_NEAR(editor.mModelX[1], 0.625f, 1e-5f);
}

struct ShiftCase
{
    const char* mName;
    float mOffset;
    std::vector<float> mTimes;
};

// Shift carries every following point by the same time, none past the end and none
// before its predecessor.
TEST_F(MultiPointEnvelopeEditorTest, AShiftDragCarriesTheFollowingPointsAlong)
{
    const std::vector<ShiftCase> cases{
        {"right", 50.0f, {0.0f, 0.375f, 0.625f, 0.875f}},
        {"left", -50.0f, {0.0f, 0.125f, 0.375f, 0.625f}},
        {"past the end", 200.0f, {0.0f, 0.75f, 1.0f, 1.0f}},
    };
    for (const ShiftCase& shift : cases)
    {
        MemoryEnvelopeEditor& editor
            = Build(kRequired + " constrained-last-point=\"0\"", "0 0.5 0.25 1 0.5 0.5 0.75 0.2");
        {
            const HeldKeys shiftKey(kShift);
            InjectedMouse mouse(mRoot);
            mouse.Down(100, 40);
            mouse.Drag(100 + shift.mOffset, 40);
            mouse.Up(100 + shift.mOffset, 40);
        }
        const std::vector<float> times = Times(editor);
        ASSERT_EQ(times.size(), shift.mTimes.size()) << shift.mName;
        for (std::size_t point = 0; point < times.size(); ++point)
        {
            EXPECT_NEAR(times[point], shift.mTimes[point], 1e-5f) << shift.mName << " point " << point;
            EXPECT_NEAR(editor.mModelX[point], shift.mTimes[point], 1e-5f) << shift.mName << " point " << point;
            EXPECT_EQ(Centre(editor, static_cast<int>(point)).x, static_cast<int>(shift.mTimes[point] * 400.0f))
                << shift.mName << " point " << point;
        }
    }

    // A last point already on the right edge holds point 1 back at point 2.
    MemoryEnvelopeEditor& editor
        = Build(kRequired + " constrained-last-point=\"0\"", "0 0.5 0.25 1 0.5 0.5 1 0.2");
    const HeldKeys shiftKey(kShift);
    InjectedMouse mouse(mRoot);
    mouse.Down(100, 40);
    mouse.Drag(350, 40);
    mouse.Up(350, 40);
    EXPECT_EQ(Times(editor), (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(MultiPointEnvelopeEditorTest, ADoubleClickResetsTheLevel)
{
    for (const bool bipolar : {false, true})
    {
        MemoryEnvelopeEditor& editor = Build(kRequired + (bipolar ? " bipolar=\"1\"" : ""));
        {
            InjectedMouse mouse(mRoot);
            mouse.Click(200, 40);
            mouse.Click(200, 40);
        }
        const float expected = bipolar ? 0.5f : 0.0f;
        EXPECT_EQ(editor.mY[1], expected) << bipolar;
        EXPECT_EQ(editor.mModelY[1], expected) << bipolar;
        EXPECT_EQ(Centre(editor, 1), juce::Point<int>(200, bipolar ? 132 : 232)) << bipolar;
    }
}

// Hovering selects a point; leaving it gives the selection back.
TEST_F(MultiPointEnvelopeEditorTest, TheSelectionFollowsTheMouseOverThePoints)
{
    MemoryEnvelopeEditor& editor = Build(kRequired);
    EXPECT_EQ(editor.mSelected, 0);
    EXPECT_TRUE(editor.GetPointComponent(0)->mCircled);
    InjectedMouse mouse(mRoot);
    mouse.Move(200, 40);
    EXPECT_EQ(editor.mSelected, 1);
    EXPECT_TRUE(editor.GetPointComponent(1)->mCircled);
    EXPECT_FALSE(editor.GetPointComponent(0)->mCircled);
    mouse.Move(300, 250);
    EXPECT_EQ(editor.mSelected, 0);
    EXPECT_FALSE(editor.GetPointComponent(1)->mCircled);
}

// ---- Inserting and removing ----

TEST_F(MultiPointEnvelopeEditorTest, ABackgroundPressInsertsAPointAndDragsIt)
{
    MemoryEnvelopeEditor& editor = Build("segment-color=\"FF2080F0\" max-points=\"4\" curves=\"0.3 0.7\"");
    InjectedMouse mouse(mRoot);
    mouse.Down(300, 132);
    ASSERT_EQ(editor.mCount, 4);
    EXPECT_EQ(editor.GetNumberOfPointComponents(), 4);
    EXPECT_EQ(Centre(editor, 2), juce::Point<int>(300, 132));
    EXPECT_EQ(editor.mCurves, (std::vector<float>{0.3f, 0.7f, 0.5f}));
    EXPECT_EQ(editor.mSelected, 2);
    const std::vector<std::string> notified{"OnPointInserted 2", "CommitNumberOfPoints", "CommitFrom 2"};
    EXPECT_EQ(std::vector<std::string>(editor.mCalls.begin(), editor.mCalls.begin() + 3), notified);
    EXPECT_EQ(editor.mModelCount, 4);
    EXPECT_NEAR(editor.mModelX[3], 1.0f, 1e-5f);

    mouse.Drag(320, 82);
    EXPECT_EQ(Centre(editor, 2), juce::Point<int>(320, 82));
    EXPECT_NEAR(editor.mModelX[2], 0.8f, 1e-5f);
    EXPECT_EQ(editor.mModelY[2], 0.75f);
    mouse.Up(320, 82);
    EXPECT_EQ(editor.mCreatedPoint, -1);

    // Full: a further press inserts nothing.
    mouse.Pause();
    editor.mCalls.clear();
    mouse.Click(100, 200);
    EXPECT_EQ(editor.mCount, 4);
    EXPECT_TRUE(editor.mCalls.empty());
}

struct RemovalCase
{
    const char* mName;
    std::string mAttributes;
    int mPoint;
    bool mVeto;
    int mCount;
};

class Vetoer : public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    bool CanRemovePoint(int inIndex) override
    {
        mAsked.push_back(inIndex);
        return false;
    }
    std::vector<int> mAsked;
};

TEST_F(MultiPointEnvelopeEditorTest, ARightClickRemovesAnInnerPointAtTheRelease)
{
    const std::vector<RemovalCase> cases{
        {"inner point", "", 1, false, 2},
        {"first point", "", 0, false, 3},
        {"constrained last point", "", 2, false, 3},
        {"at min-points", " min-points=\"3\"", 1, false, 3},
        {"vetoed", "", 1, true, 3},
    };
    const std::vector<juce::Point<float>> presses{{5, 132}, {200, 40}, {390, 192}};
    for (const RemovalCase& removal : cases)
    {
        MemoryEnvelopeEditor& editor = Build(kRequired + removal.mAttributes);
        Vetoer vetoer;
        if (removal.mVeto)
            editor.mEnvelopeListeners.push_back(&vetoer);
        const juce::Point<float> press = presses[static_cast<std::size_t>(removal.mPoint)];
        InjectedMouse mouse(mRoot);
        mouse.Send(press.x, press.y, InjectedMouse::kRight);
        EXPECT_EQ(editor.mCount, 3) << removal.mName;
        mouse.Up(press.x, press.y);
        EXPECT_EQ(editor.mCount, removal.mCount) << removal.mName;
        EXPECT_EQ(editor.GetNumberOfPointComponents(), removal.mCount) << removal.mName;
        EXPECT_EQ(editor.mPendingDelete, false) << removal.mName;
        editor.mEnvelopeListeners.clear();
    }

    // What is left after a removal: the segment from the left neighbour keeps its curve.
    MemoryEnvelopeEditor& editor = Build(kRequired + " curves=\"0.3 0.7\"");
    InjectedMouse mouse(mRoot);
    mouse.Send(200, 40, InjectedMouse::kRight);
    mouse.Up(200, 40);
    EXPECT_EQ(Times(editor), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(Levels(editor), (std::vector<float>{0.5f, 0.2f}));
    EXPECT_EQ(editor.mCurves[0], 0.3f);
    EXPECT_EQ(editor.CallsStartingWith("OnPointRemoved"), (std::vector<std::string>{"OnPointRemoved 1"}));
    EXPECT_EQ(editor.mModelCount, 2);
    EXPECT_EQ(Centre(editor, 1), juce::Point<int>(400, 192));
}

class RecordingListener : public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    void OnPointAdded(int inIndex) override { mCalls.push_back("added " + std::to_string(inIndex)); }
    void OnPointMoved(DraggablePoint* /*inPoint*/, int inIndex) override
    {
        mCalls.push_back("moved " + std::to_string(inIndex));
    }
    std::vector<std::string> mCalls;
};

// Markers come and go with their points, follow them and show the selection.
TEST_F(MultiPointEnvelopeEditorTest, RandomnessMarkersFollowTheirPoints)
{
    MemoryEnvelopeEditor& editor = Build(kRequired + " show-random=\"1\"");
    RecordingListener listener;
    editor.mEnvelopeListeners.push_back(&listener);
    ASSERT_NE(editor.GetMarkerComponent(2), nullptr);
    EXPECT_EQ(editor.GetMarkerComponent(3), nullptr);
    EXPECT_EQ(editor.GetMarkerComponent(1)->getBounds(), juce::Rectangle<int>(150, -34, 100, 132));
    EXPECT_TRUE(editor.GetMarkerComponent(0)->mHighlighted);
    EXPECT_EQ(editor.GetMarkerComponent(0)->mColour, juce::Colour(0xFF2080F0u));
    EXPECT_EQ(editor.GetMarkerComponent(0)->mPointSize, 64);

    InjectedMouse mouse(mRoot);
    mouse.Down(300, 132);
    ASSERT_NE(editor.GetMarkerComponent(3), nullptr);
    EXPECT_EQ(editor.GetMarkerComponent(2)->getBounds().getCentre(), juce::Point<int>(300, 132));
    EXPECT_TRUE(editor.GetMarkerComponent(2)->mHighlighted);
    EXPECT_FALSE(editor.GetMarkerComponent(0)->mHighlighted);
    ASSERT_FALSE(listener.mCalls.empty());
    EXPECT_EQ(listener.mCalls.front(), "added 2");
    EXPECT_NE(std::find(listener.mCalls.begin(), listener.mCalls.end(), "moved 3"), listener.mCalls.end());
    mouse.Up(300, 132);

    mouse.Pause();
    mouse.Send(300, 132, InjectedMouse::kRight);
    mouse.Up(300, 132);
    EXPECT_EQ(editor.mCount, 3);
    EXPECT_EQ(editor.GetMarkerComponent(3), nullptr);
    EXPECT_EQ(editor.GetMarkerComponent(2)->getBounds().getCentre(), juce::Point<int>(400, 192));
    editor.mEnvelopeListeners.clear();
}

TEST_F(MultiPointEnvelopeEditorTest, ALockedEditorHidesItsHandlesAndIgnoresPresses)
{
    MemoryEnvelopeEditor& editor = Build(kRequired);
    editor.SetEditable(false);
    EXPECT_FALSE(editor.GetPointComponent(1)->isVisible());
    EXPECT_FALSE(editor.GetSegmentComponent(0)->isEnabled());
    InjectedMouse mouse(mRoot);
    mouse.Click(300, 132);
    mouse.Pause();
    mouse.Down(200, 40);
    mouse.Drag(250, 82);
    mouse.Up(250, 82);
    EXPECT_EQ(editor.mCount, 3);
    EXPECT_EQ(Centre(editor, 1), juce::Point<int>(200, 32));
    EXPECT_TRUE(editor.mCalls.empty());

    editor.SetEditable(true);
    mouse.Pause();
    mouse.Click(300, 132);
    EXPECT_EQ(editor.mCount, 4);
}

TEST_F(MultiPointEnvelopeEditorTest, AResizeReplacesPointsAndHandles)
{
    MemoryEnvelopeEditor& editor = Build(kRequired + " widgets-scale=\"0.5\"");
    editor.setSize(200, 132);
    EXPECT_EQ(Centre(editor, 1), juce::Point<int>(100, 16));
    EXPECT_EQ(Centre(editor, 2), juce::Point<int>(200, 96));
    EXPECT_EQ(editor.GetPointComponent(1)->getWidth(), 32);
    EXPECT_EQ(editor.GetSegmentComponent(0)->getBounds(), juce::Rectangle<int>(43, 31, 13, 19));
}

// A damaged preset may claim more points than the editor holds.
TEST_F(MultiPointEnvelopeEditorTest, AModelWithTooManyPointsIsCutToMaxPoints)
{
    std::string twelve;
    for (int point = 0; point < 12; ++point)
        twelve += std::to_string(point / 11.0f) + " 0.5 ";
    MemoryEnvelopeEditor& editor = Build(kRequired, twelve);
    EXPECT_EQ(editor.mCount, 8);
    EXPECT_EQ(editor.GetNumberOfPointComponents(), 8);
    EXPECT_EQ(Centre(editor, 7).x, 400);
    const std::vector<float> times = editor.mModelX;
    const std::vector<float> levels = editor.mModelY;

    MemoryEnvelopeEditor& grown = Build(kRequired);
    grown.mModelX = times;
    grown.mModelY = levels;
    grown.mModelCount = 12;
    grown.SetNumberOfPoints(12);
    EXPECT_EQ(grown.mCount, 8);
    EXPECT_EQ(grown.GetNumberOfPointComponents(), 8);
    grown.SetNumberOfPoints(3);
    EXPECT_EQ(grown.mCount, 3);
    EXPECT_EQ(grown.GetNumberOfPointComponents(), 3);
}

// ---- Bending segments ----

// A handle's release puts the display's real pointer back on the handle; other test
// windows on the same display must not find it over them afterwards.
class PointerRestorer
{
public:
    PointerRestorer() : mPosition(juce::Desktop::getMousePosition()) {}
    ~PointerRestorer() { juce::Desktop::setMousePosition(mPosition); }
    PointerRestorer(const PointerRestorer&) = delete;
    PointerRestorer& operator=(const PointerRestorer&) = delete;

private:
    juce::Point<int> mPosition;
};

struct BendCase
{
    const char* mName;
    int mModifiers;
    float mBend;
};

// Segment 0 rises from (0, 132) to (200, 32); its straight handle sits midway.
TEST_F(MultiPointEnvelopeEditorTest, AVerticalDragOnAHandleBendsItsSegment)
{
    const PointerRestorer pointer;
    const std::vector<BendCase> cases{
        {"plain", 0, std::exp(-1.0f) - 1.0f},
        {"with ctrl", kCtrl, std::exp(-0.1f) - 1.0f},
    };
    for (const BendCase& bend : cases)
    {
        MemoryEnvelopeEditor& editor = Build(kRequired);
        BendableSegment& handle = *editor.GetSegmentComponent(0);
        EXPECT_EQ(handle.getBounds().getCentre(), juce::Point<int>(100, 82)) << bend.mName;
        const HeldKeys keys(bend.mModifiers);
        InjectedMouse mouse(mRoot);
        mouse.Down(100, 82);
        mouse.Drag(100, 32);
        EXPECT_NEAR(handle.GetBend(), bend.mBend, 1e-5f) << bend.mName;
        const float curve = (bend.mBend + 10.0f) / 20.0f;
        EXPECT_NEAR(editor.mCurves[0], curve, 1e-5f) << bend.mName;
        EXPECT_NEAR(editor.mModelCurves[0], curve, 1e-5f) << bend.mName;
        // A bent handle sits on the curve at the middle column.
        const float level = GetCurvedSegmentValue(0.0f, 132.0f, 200.0f, 32.0f, 100.0f, handle.GetBend());
        EXPECT_EQ(handle.getY(), static_cast<int>(level - 19.0f)) << bend.mName;
        mouse.Up(100, 32);
    }

    MemoryEnvelopeEditor& editor = Build(kRequired + " curves=\"0.8 0.5\"");
    BendableSegment& handle = *editor.GetSegmentComponent(0);
    EXPECT_FLOAT_EQ(handle.GetBend(), 6.0f);
    InjectedMouse mouse(mRoot);
    const juce::Point<int> centre = handle.getBounds().getCentre();
    mouse.Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    mouse.Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    EXPECT_EQ(handle.GetBend(), 0.0f);
    EXPECT_EQ(editor.mModelCurves[0], 0.5f);
    EXPECT_EQ(handle.getBounds().getCentre(), juce::Point<int>(100, 82));
}

// ---- The envelope path ----

TEST_F(MultiPointEnvelopeEditorTest, ThePathHoldsOnePointPerColumnOnlyWhereASegmentIsBent)
{
    // The start, a line up at the left, the three points, the two lines at the right.
    MemoryEnvelopeEditor& straight = Build(kRequired);
    EXPECT_EQ(ElementCount(straight.mEnvelopePath), 7);

    MemoryEnvelopeEditor& bent = Build(kRequired + " curves=\"0.7 0.5\"");
    EXPECT_EQ(ElementCount(bent.mEnvelopePath), 7 + 200);
    juce::Path::Iterator element(bent.mEnvelopePath);
    for (int skipped = 0; skipped < 4; ++skipped)
        element.next();
    // The first column's value, one pixel to its right.
    EXPECT_EQ(juce::Point<float>(element.x1, element.y1), juce::Point<float>(1.0f, 132.0f));

    // A bend below 0.0001 is drawn straight.
    bent.mCurves[0] = 0.5f + 0.00004f / 20.0f;
    bent.UpdateSegmentPosition(0);
    EXPECT_EQ(ElementCount(bent.mEnvelopePath), 7);
}

TEST_F(MultiPointEnvelopeEditorTest, AnUnchangedPathRepaintsNothing)
{
    MemoryEnvelopeEditor& editor = Build(kRequired);
    const juce::Path original = editor.mEnvelopePath;
    editor.MovePoint(250, 80, 1, true, false);
    EXPECT_NE(editor.mEnvelopePath, original);
    editor.MovePoint(200, 32, 1, true, false);
    EXPECT_EQ(editor.mEnvelopePath, original);

    ASSERT_EQ(editor.getCachedComponentImage(), nullptr);
    int repaints = 0;
    editor.setCachedComponentImage(new RepaintCounter(repaints));
    repaints = 0;
    editor.MovePoint(200, 32, 1, true, false);
    EXPECT_EQ(repaints, 0);
    editor.MovePoint(210, 32, 1, true, false);
    EXPECT_GT(repaints, 0);
    editor.setCachedComponentImage(nullptr);
}

TEST_F(MultiPointEnvelopeEditorTest, AnOutOfRangeSegmentOnlyWritesALine)
{
    MemoryEnvelopeEditor& editor = Build(kRequired);
    const juce::Path before = editor.mEnvelopePath;
    for (const int segment : {-1, 2})
    {
        testing::internal::CaptureStdout();
        editor.UpdateSegmentPosition(segment);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "out of bounds dragging\n") << segment;
    }
    EXPECT_EQ(editor.mEnvelopePath, before);
}

// The visible part of a path zoomed far wider than the view: cut at the clip's
// columns and closed down to the base line past its right edge.
TEST_F(MultiPointEnvelopeEditorTest, AVisiblePathIsCutAtTheClipColumns)
{
    MemoryEnvelopeEditor& editor = Build(kRequired);
    juce::Path wide;
    wide.startNewSubPath(-5.0f, 264.0f);
    wide.lineTo(0.0f, 100.0f);
    wide.lineTo(4000.0f, 300.0f);
    wide.lineTo(8000.0f, 100.0f);
    const juce::Path visible = editor.BuildVisiblePath({1000, 0, 400, 264}, wide, false, 264, true);
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator element(visible); element.next();)
        points.emplace_back(element.x1, element.y1);
    const std::vector<juce::Point<float>> expected{{-5.0f, 264.0f}, {1000.0f, 150.0f}, {1400.0f, 170.0f},
                                                   {1405.0f, 170.0f}, {1405.0f, 264.0f}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t index = 0; index < points.size(); ++index)
    {
        EXPECT_NEAR(points[index].x, expected[index].x, 1e-3f) << index;
        EXPECT_NEAR(points[index].y, expected[index].y, 1e-3f) << index;
    }
}

// ---- Painting ----

struct ProbeCase
{
    const char* mName;
    std::string mAttributes;
    std::string mPoints;
    juce::Point<int> mPixel;
    juce::Colour mColour;
    int mAlphaTolerance;
};

TEST_F(MultiPointEnvelopeEditorTest, TheEnvelopeIsStrokedWithGlowAndFilledBelow)
{
    const juce::Colour segment(0xFF2080F0u);
    const std::string flat = "0 0.5 0.5 0.5 1 0.5";
    const std::string high = "0 0.9 0.5 0.9 1 0.9";
    const std::vector<ProbeCase> cases{
        {"stroke at a straight segment's middle", "", flat, {100, 132}, segment, 0},
        {"fill below", "", flat, {100, 220}, segment.withAlpha(0.3f), 1},
        {"plain stroke", " draw-glow=\"0\"", flat, {100, 132}, segment, 0},
        {"pretty bipolar fill clear at the middle line", " draw-alpha=\"1\" pretty-alpha=\"1\" bipolar=\"1\"", high,
         {150, 130}, segment.withAlpha(0.0f), 2},
        {"pretty bipolar fill stronger towards the top", " draw-alpha=\"1\" pretty-alpha=\"1\" bipolar=\"1\"",
         high, {150, 70}, segment.withAlpha(0.14f), 3},
        {"no fill", " draw-alpha=\"0\"", flat, {100, 220}, segment.withAlpha(0.0f), 0},
    };
    // The snapshots hold the children: the handles sit at x 100 and 300, over all but
    // the middle row of their segment, and the points at 0, 200 and 400.
    for (const ProbeCase& probe : cases)
    {
        MemoryEnvelopeEditor& editor = Build(kRequired + probe.mAttributes, probe.mPoints);
        const juce::Image snapshot = editor.createComponentSnapshot(editor.getLocalBounds(), false);
        const juce::Colour pixel = snapshot.getPixelAt(probe.mPixel.x, probe.mPixel.y);
        EXPECT_NEAR(pixel.getAlpha(), probe.mColour.getAlpha(), probe.mAlphaTolerance) << probe.mName;
        // Faint pixels lose their colour to premultiplication.
        if (probe.mColour.getAlpha() > 60)
        {
            EXPECT_NEAR(pixel.getRed(), probe.mColour.getRed(), 3) << probe.mName;
            EXPECT_NEAR(pixel.getGreen(), probe.mColour.getGreen(), 3) << probe.mName;
            EXPECT_NEAR(pixel.getBlue(), probe.mColour.getBlue(), 3) << probe.mName;
        }
    }
}

TEST_F(MultiPointEnvelopeEditorTest, AMarkerDrawsConesOnlyForSpreadsWiderThanThePoint)
{
    RandomnessMarker marker("RandMarker 0", 0, {50, 50});
    marker.setSize(100, 100);
    marker.setCentrePosition(50, 50);
    marker.mColour = juce::Colour(0xFF2080F0u);
    marker.mPointSize = 10;
    const auto alphaAt = [&marker](int inX, int inY) {
        return marker.createComponentSnapshot(marker.getLocalBounds(), false).getPixelAt(inX, inY).getAlpha();
    };
    for (const auto& pixel : {juce::Point<int>(50, 40), juce::Point<int>(40, 50), juce::Point<int>(50, 60)})
        EXPECT_EQ(alphaAt(pixel.x, pixel.y), 0);
    marker.mRandomY = 0.5f;
    EXPECT_GT(alphaAt(50, 40), 0);
    EXPECT_GT(alphaAt(50, 60), 0);
    EXPECT_EQ(alphaAt(40, 50), 0);
    // No wider than the point: no cones.
    marker.mRandomY = 0.1f;
    EXPECT_EQ(alphaAt(50, 40), 0);
}

// ---- The description ----

TEST_F(MultiPointEnvelopeEditorTest, TheDescriptionSetsTheEditorUp)
{
    MemoryEnvelopeEditor& defaults = Build(kRequired);
    EXPECT_EQ(defaults.mSegmentColour, juce::Colour(0xFF2080F0u));
    EXPECT_EQ(defaults.mMaxPoints, 8);
    EXPECT_EQ(defaults.mMinPoints, 2);
    EXPECT_EQ(defaults.mMaxTension, 10.0f);
    EXPECT_EQ(defaults.mWidgetsScale, 1.0f);
    const std::vector<bool> defaultFlags{defaults.mConstrainedLastPoint, defaults.mDrawAlpha, defaults.mPrettyAlpha,
                                         defaults.mDrawGlow,           defaults.mFillBottom, defaults.mBipolar,
                                         defaults.mSetValueOnMouseUp};
    EXPECT_EQ(defaultFlags, (std::vector<bool>{true, true, false, true, true, false, false}));
    EXPECT_EQ(defaults.mX.size(), 8u);
    EXPECT_EQ(defaults.mCurves.size(), 7u);
    SignalSlotEntry pointMoved;
    EXPECT_TRUE(defaults.GetSignal("PointMoved", pointMoved));

    // Numbers come from their leading characters; a pretty fill needs draw-alpha.
    MemoryEnvelopeEditor& given
        = Build("segment-color=\"FF2080F0\" max-points=\"5 points\" min-points=\"3\" max-tension=\"2.5x\" "
                "widgets-scale=\"0.5\" pretty-alpha=\"1\" draw-glow=\"0\" fill-bottom=\"0\" "
                "constrained-last-point=\"0\"");
    EXPECT_EQ(given.mMaxPoints, 5);
    EXPECT_EQ(given.mMinPoints, 3);
    EXPECT_EQ(given.mMaxTension, 2.5f);
    EXPECT_EQ(given.mWidgetsScale, 0.5f);
    EXPECT_EQ(given.GetPointSize(), 32);
    EXPECT_FALSE(given.mPrettyAlpha);
    EXPECT_FALSE(given.mDrawGlow);
    EXPECT_FALSE(given.mFillBottom);
    EXPECT_FALSE(given.mConstrainedLastPoint);
}

TEST_F(MultiPointEnvelopeEditorTest, ABadDescriptionStopsTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"max-points=\"8\"", "Attribute (segment-color) required not defined"},
        {"segment-color=\"FF2080F0\"", "Attribute (max-points) required not defined"},
        {kRequired + " bipolar=\"yes\"",
         "Invalid argument for attribute bipolar in node memoryenvelope: required 0 or 1 instead of : yes"},
    };
    for (const auto& [attributes, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(attributes))) << attributes;
        EXPECT_NE(mBuilder->GetLastError().find(message), std::string::npos) << mBuilder->GetLastError();
    }
}
} // namespace
