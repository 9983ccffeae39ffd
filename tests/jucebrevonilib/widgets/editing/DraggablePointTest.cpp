#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/editing/DraggablePoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
std::string Text(juce::Point<int> inPoint)
{
    return "(" + std::to_string(inPoint.x) + "," + std::to_string(inPoint.y) + ")";
}

// An editor with one point at (50, 50) that records what its point reports. It reads
// the point style from its element unless the element keeps the initial one, and
// paints nothing itself, so that snapshots show the point alone.
class PointOwner : public SmartComponent, public DraggablePoint::Owner
{
public:
    PointOwner(const std::string& inTitle, const Brevoni::XMLNode& inElement, const Brevoni::UIBuildContext& inContext)
        : SmartComponent(inTitle)
    {
        if (inElement.first_attribute("keep-initial-style") == nullptr)
            ReadPointStyle(inElement, inContext);
    }

    void UpdateAfterChildrenLoading() override
    {
        mPoint = new DraggablePoint("point", this, 0, {50, 50});
        addAndMakeVisible(mPoint);
        AddChild(mPoint);
    }

    void PaintComponent(juce::Graphics& /*inGraphics*/) override {}

    void mouseDown(const juce::MouseEvent& inEvent) override
    {
        SmartComponent::mouseDown(inEvent);
        mCalls.push_back("owner down");
    }

    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent&) override
    {
        Record("drag", inPoint, inIndex, Text(inCentre));
    }
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent&) override
    {
        Record("down", inPoint, inIndex, Text(inCentre));
    }
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent&) override
    {
        Record("up", inPoint, inIndex, Text(inCentre));
    }
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent&) override
    {
        Record("double", inPoint, inIndex, "");
    }
    void OnPointMouseEnter(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent&) override
    {
        Record("enter", inPoint, inIndex, "");
    }
    void OnPointMouseExit(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent&) override
    {
        Record("exit", inPoint, inIndex, "");
    }

    juce::Image Snapshot() { return createComponentSnapshot(getLocalBounds(), true, 1.0f); }

    DraggablePoint* mPoint = nullptr;
    std::vector<std::string> mCalls;

private:
    void Record(const std::string& inWhat, DraggablePoint* inPoint, int inIndex, const std::string& inCentre)
    {
        EXPECT_EQ(inPoint, mPoint);
        EXPECT_EQ(inIndex, 0);
        mCalls.push_back(inCentre.empty() ? inWhat : inWhat + " " + inCentre);
    }
};

// The owners of fixtures/uibuilder/points_gui.xml, built by the real builder into a
// window of 800 x 300 pixels; "read" lies at the window's origin.
class DraggablePointTest : public TestSupport::BuilderTest
{
protected:
    DraggablePointTest()
    {
        ComponentRegistry::GetInstance().Register("pointowner", [](ComponentCreation& inCreation) -> SmartComponent* {
            return new PointOwner(inCreation.mTitle, inCreation.mElement, inCreation.mBuilder.GetContext());
        });
        mResources.WritePng("bitmap/dot.png", 4, 4, juce::Colours::red);
        mRoot.setSize(800, 300);
    }

    void SetUp() override
    {
        UseResources(mResources.Folder());
        ASSERT_TRUE(Build("points_gui.xml")) << mBuilder->GetLastError();
    }

    PointOwner& Owner(const std::string& inTitle)
    {
        auto* owner = Component<PointOwner>(inTitle);
        EXPECT_NE(owner, nullptr) << inTitle;
        return *owner;
    }

    TestSupport::ScratchFolder mResources;
};

// The point's centre is the owner's (50, 50); its ring at rest spans radii 4.2 to 6.2,
// so pixels 44 and 55 of row 50 lie wholly on it.
TEST_F(DraggablePointTest, APointGrowsWhileHoveredAndShrinksBackWithItsTimerStopped)
{
    PointOwner& owner = Owner("read");
    DraggablePoint& point = *owner.mPoint;
    EXPECT_EQ(point.getBounds(), juce::Rectangle<int>(37, 37, 26, 26));
    EXPECT_FLOAT_EQ(point.mDrawnSize, 10.4f);

    juce::Image rest = owner.Snapshot();
    EXPECT_EQ(rest.getPixelAt(50, 50).getAlpha(), 76);
    EXPECT_EQ(rest.getPixelAt(50, 50).withAlpha(juce::uint8(255)), juce::Colours::white);
    for (const int x : {44, 55})
        EXPECT_EQ(rest.getPixelAt(x, 50), juce::Colours::white) << x;
    EXPECT_EQ(rest.getPixelAt(53, 50).getAlpha(), 76);
    for (const int x : {42, 57})
        EXPECT_EQ(rest.getPixelAt(x, 50).getAlpha(), 0) << x;

    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Move(50, 50);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(owner.Snapshot().getPixelAt(50, 50).getAlpha(), 153);
    EXPECT_TRUE(point.isTimerRunning());
    EXPECT_EQ(point.getTimerInterval(), 20);
    std::vector<float> sizes;
    for (int tick = 0; tick < 6; ++tick)
    {
        point.timerCallback();
        sizes.push_back(point.mDrawnSize);
    }
    EXPECT_EQ(sizes, (std::vector<float>{11.4f, 12.4f, 13.4f, 14.4f, 15.4f, 15.6f}));
    EXPECT_FALSE(point.isTimerRunning());

    mouse.Move(150, 90);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_TRUE(point.isTimerRunning());
    sizes.clear();
    for (int tick = 0; tick < 6; ++tick)
    {
        point.timerCallback();
        sizes.push_back(point.mDrawnSize);
    }
    EXPECT_EQ(sizes, (std::vector<float>{14.6f, 13.6f, 12.6f, 11.6f, 10.6f, 10.4f}));
    EXPECT_FALSE(point.isTimerRunning());
    EXPECT_EQ(owner.Snapshot().getPixelAt(50, 50).getAlpha(), 76);
}

// The owner decides where a point goes: a drag reports the drag start plus the
// rounded mouse offset, clamped to the owner, and leaves the point where it was.
TEST_F(DraggablePointTest, ADragReportsTheClampedCentreAndNeverMovesThePoint)
{
    PointOwner& owner = Owner("read");
    DraggablePoint& point = *owner.mPoint;
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Down(50, 50);
    mouse.Drag(350.4f, -30.6f);
    EXPECT_EQ(point.getBounds(), juce::Rectangle<int>(37, 37, 26, 26));
    // The owner moves the point meanwhile; the drag still counts from where it began.
    point.SetPosition(100, 20);
    EXPECT_EQ(point.mRelativePosition, juce::Point<float>(0.5f, 0.2f));
    mouse.Drag(-80.0f, 420.0f);
    mouse.Drag(60.4f, 55.6f);
    mouse.Up(60.4f, 55.6f);
    // The mouse is released away from the moved point, which it then leaves.
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"enter", "down (50,50)", "drag (200,0)", "drag (0,100)",
                                                      "drag (60,56)", "up (100,20)", "exit"}));

    mouse.Pause();
    owner.mCalls.clear();
    mouse.Click(100, 20);
    mouse.Click(100, 20);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"enter", "down (100,20)", "up (100,20)", "down (100,20)",
                                                      "up (100,20)", "double"}));

    mouse.Pause();
    owner.mCalls.clear();
    point.setEnabled(false);
    mouse.Click(100, 20);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"exit", "owner down"}));
}

TEST_F(DraggablePointTest, TheStyleIsReadFromTheOwnersElementOrItsPredefinedStyle)
{
    // Probes in owner pixels: the body's centre, a corner of the square that the
    // circle's ring only grazes, and a spot of shadow outside both bodies.
    const juce::Point<int> centre(50, 50), corner(45, 45), shadow(50, 41);
    struct Case
    {
        const char* mOwner;
        int mShape;
        juce::Point<int> mProbe;
        // An opaque colour is compared whole, a translucent one by its alpha only.
        juce::Colour mExpected;
    };
    const std::vector<Case> cases{
        {"read", 0, shadow, juce::Colours::transparentBlack},
        {"square", 1, corner, juce::Colours::white},
        {"square", 1, shadow, juce::Colours::transparentBlack},
        {"filled", 0, centre, juce::Colour(0xFF00FF00u)},
        {"image", 0, centre, juce::Colours::red},
        {"missing-image", 0, centre, juce::Colours::white.withAlpha(juce::uint8(76))},
        {"on-hover", 0, centre, juce::Colours::transparentBlack},
    };
    for (const Case& item : cases)
    {
        PointOwner& owner = Owner(item.mOwner);
        EXPECT_EQ(owner.mPoint->mShape, item.mShape) << item.mOwner;
        const juce::Colour pixel = owner.Snapshot().getPixelAt(item.mProbe.x, item.mProbe.y);
        EXPECT_EQ(pixel.getAlpha(), item.mExpected.getAlpha()) << item.mOwner;
        if (item.mExpected.getAlpha() == 255)
            EXPECT_EQ(pixel, item.mExpected) << item.mOwner;
    }
    EXPECT_LT(Owner("read").Snapshot().getPixelAt(corner.x, corner.y).getAlpha(), 100);

    // With a shadow the halo darkens what lies around the body.
    for (const char* name : {"initial", "shadowed-square"})
    {
        const juce::Colour pixel = Owner(name).Snapshot().getPixelAt(shadow.x, shadow.y);
        EXPECT_GT(pixel.getAlpha(), 40) << name;
        EXPECT_LT(pixel.getBrightness(), 0.1f) << name;
    }
    const DraggablePoint& initial = *Owner("initial").mPoint;
    EXPECT_TRUE(initial.mDisplayShadow);
    EXPECT_EQ(initial.mColour, juce::Colours::white);

    // The ring of a circled point lies at radius 11.7.
    EXPECT_GT(Owner("circled").Snapshot().getPixelAt(61, 50).getAlpha(), 60);
    EXPECT_EQ(Owner("read").Snapshot().getPixelAt(61, 50).getAlpha(), 0);

    // A shape that is neither word leaves the one read before.
    PointOwner& square = Owner("square");
    Brevoni::XMLDocument document;
    std::string text = "<pointowner pt-shape=\"triangle\"/>";
    document.parse<0>(text.data());
    square.ReadPointStyle(*document.first_node(), mBuilder->GetContext());
    EXPECT_EQ(square.mPointStyle.mShape, 1);
}

TEST_F(DraggablePointTest, APointShowsItsTextOnlyOnceItsOwnerSwitchesItOn)
{
    PointOwner& owner = Owner("read");
    DraggablePoint& point = *owner.mPoint;
    point.SetText("8");
    const juce::Image plain = owner.Snapshot();
    point.SetTextDisplay(true);
    const juce::Image numbered = owner.Snapshot();
    // The white glyph covers part of the translucent body.
    int changed = 0;
    for (int y = 37; y < 63; ++y)
        for (int x = 37; x < 63; ++x)
            changed += plain.getPixelAt(x, y) != numbered.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(changed, 0);
}

TEST_F(DraggablePointTest, APointShownOnHoverAppearsUnderTheMouse)
{
    PointOwner& owner = Owner("on-hover");
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Move(50, 250);
    EXPECT_EQ(owner.Snapshot().getPixelAt(50, 50).getAlpha(), 153);
}
} // namespace
