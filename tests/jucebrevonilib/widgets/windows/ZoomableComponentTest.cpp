// The zoomable viewport built from descriptions by the real builder: zoom and pan
// gestures through the window's peer, scrolling slots, the scrolling signal and the
// autoscroll of a drag at the edges.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "panel_support/SignalRecorder.h"

#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/windows/ZoomableComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using DeclarativeUI::SmartComponent;
using Brevoni::WrapperLib::Testing::CallSlot;
using Brevoni::WrapperLib::Testing::SignalRecorder;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

// Records where the view's OpenGL pass reaches it and the context events it hears.
class OpenGLProbe : public SmartComponent
{
public:
    OpenGLProbe() : SmartComponent("Probe") {}
    void RenderOpenGLChildren(int inOffsetX, int inOffsetY) override { mPasses.push_back({inOffsetX, inOffsetY}); }
    void NewOpenGLContextCreated() override { ++mContexts; }

    std::vector<juce::Point<int>> mPasses;
    int mContexts = 0;
};

class ZoomableComponentTest : public TestSupport::BuilderTest
{
protected:
    // A 400x200 viewport at the window's top left over a "Wave" of the given size.
    bool BuildZoomable(const std::string& inAttributes, int inWaveWidth = 800, int inWaveHeight = 200)
    {
        return BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                         "<zoomablecomponent title=\"Zoom\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" attached_comp=\"Wave\" "
                         + inAttributes + "><smartcomponent title=\"Wave\" x=\"0\" y=\"0\" w=\""
                         + std::to_string(inWaveWidth) + "\" h=\"" + std::to_string(inWaveHeight)
                         + "\" check-bounds=\"0\"/></zoomablecomponent></components></rootnode>");
    }

    ~ZoomableComponentTest() override { juce::ModifierKeys::currentModifiers = {}; }

    // Keyboard modifiers reach mouse events through the global state, as the
    // windowing system's key events leave them.
    static void Send(TestSupport::InjectedMouse& ioMouse, float inX, float inY, int inModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(inModifiers);
        ioMouse.Send(inX, inY, juce::ModifierKeys(inModifiers));
    }

    ZoomableComponent& Zoom() { return *Component<ZoomableComponent>("Zoom"); }
    juce::Rectangle<int> Wave() { return Zoom().GetAttachedComponent()->getBounds(); }
    juce::Point<int> View() { return Zoom().GetViewport().getViewPosition(); }
};
} // namespace

TEST_F(ZoomableComponentTest, TheAttachedChildMovesIntoTheViewportAndStaysFoundByName)
{
    ASSERT_TRUE(BuildZoomable("")) << mBuilder->GetLastError();
    ZoomableComponent& zoom = Zoom();
    SmartComponent* wave = zoom.GetAttachedComponent();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(mBuilder->GetComponent("Wave"), wave);
    EXPECT_EQ(zoom.GetViewport().getViewedComponent(), wave);
    EXPECT_EQ(zoom.GetAttachedComponentName(), "Wave");
    EXPECT_TRUE(zoom.GetChildren().empty());
    EXPECT_EQ(zoom.GetViewport().getBounds(), juce::Rectangle<int>(0, 0, 400, 200));
}

TEST_F(ZoomableComponentTest, ACtrlDragZoomsAroundThePressedPointAndDoubleClickFitsBack)
{
    ASSERT_TRUE(BuildZoomable("")) << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mRoot);
    Zoom().GetViewport().setViewPosition(100, 0);
    ASSERT_EQ(Wave().getX(), -100);

    // The press is at x 100 of the wave; 20 pixels down on a 200-pixel view zoom by 1.1.
    Send(mouse, 0, 50, TestSupport::InjectedMouse::kLeft | kCtrl);
    Send(mouse, 0, 70, TestSupport::InjectedMouse::kLeft | kCtrl);
    EXPECT_EQ(Wave().getX(), -120);
    EXPECT_EQ(Wave().getWidth(), 880);
    EXPECT_EQ(Wave().getHeight(), 200);
    Send(mouse, 0, 70, kCtrl);
    // Zooming out stops at the viewport's width.
    mouse.Pause();
    Send(mouse, 0, 190, TestSupport::InjectedMouse::kLeft | kCtrl);
    Send(mouse, 0, 10, TestSupport::InjectedMouse::kLeft | kCtrl);
    EXPECT_EQ(Wave().getWidth(), 400);
    Send(mouse, 0, 10, kCtrl);

    mouse.Pause();
    Zoom().GetAttachedComponent()->setBounds(-50, 0, 1000, 200);
    for (int click = 0; click < 2; ++click)
    {
        Send(mouse, 100, 50, TestSupport::InjectedMouse::kLeft | kCtrl);
        Send(mouse, 100, 50, kCtrl);
    }
    EXPECT_EQ(Wave(), juce::Rectangle<int>(0, 0, 400, 200));
}

TEST_F(ZoomableComponentTest, ModifiersSelectTheDragActionUnlessCombosAreOff)
{
    struct Case
    {
        const char* mAttributes;
        int mKeys;
        juce::Rectangle<int> mWave;
        int mViewX;
    };
    // Each drag goes 30 left and 20 down from x 100 of the view, with the view at x 100.
    const Case cases[] = {
        // A plain drag only pans.
        {"", 0, {-130, 0, 800, 200}, 130},
        // Without combos the same drag zooms and pans.
        {"button-combos=\"0\"", 0, {-160, 0, 880, 200}, 160},
        // Ctrl + Shift zooms vertically, centred.
        {"", kCtrl | kShift, {-100, -10, 800, 220}, 100},
        // Shift alone does nothing.
        {"", kShift, {-100, 0, 800, 200}, 100},
        {"scroll-x-on-drag=\"0\"", 0, {-100, 0, 800, 200}, 100},
        {"zooming=\"0\"", kCtrl, {-130, 0, 800, 200}, 130},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(std::string(testCase.mAttributes) + " keys " + std::to_string(testCase.mKeys));
        ASSERT_TRUE(BuildZoomable(testCase.mAttributes)) << mBuilder->GetLastError();
        TestSupport::InjectedMouse mouse(mRoot);
        mouse.Pause();
        Zoom().GetViewport().setViewPosition(100, 0);
        Send(mouse, 100, 50, TestSupport::InjectedMouse::kLeft | testCase.mKeys);
        Send(mouse, 70, 70, TestSupport::InjectedMouse::kLeft | testCase.mKeys);
        Send(mouse, 70, 70, testCase.mKeys);
        EXPECT_EQ(Wave(), testCase.mWave);
        EXPECT_EQ(View().x, testCase.mViewX);
    }
}

TEST_F(ZoomableComponentTest, ZoomButtonsStepByATenthAroundTheirPressedPoint)
{
    ASSERT_TRUE(BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                          "<zoomablecomponent title=\"Zoom\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" "
                          "attached_comp=\"Wave\"><smartcomponent title=\"Wave\" x=\"0\" y=\"0\" w=\"800\" "
                          "h=\"200\" check-bounds=\"0\"/>"
                          "<button title=\"h_zoom_in\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" bg-color=\"0xFF202020\"/>"
                          "<button title=\"h_zoom_out\" x=\"20\" y=\"0\" w=\"20\" h=\"20\" "
                          "bg-color=\"0xFF202020\"/></zoomablecomponent></components></rootnode>"))
        << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mRoot);
    // The buttons stay in front of the viewport.
    mouse.Click(10, 10);
    EXPECT_EQ(Wave(), juce::Rectangle<int>(-1, 0, 880, 200));
    mouse.Pause();
    mouse.Click(30, 10);
    mouse.Pause();
    mouse.Click(30, 10);
    EXPECT_EQ(Wave().getWidth(), 711);
    // Never narrower than the viewport.
    for (int click = 0; click < 6; ++click)
    {
        mouse.Pause();
        mouse.Click(30, 10);
    }
    EXPECT_EQ(Wave().getWidth(), 400);
}

TEST_F(ZoomableComponentTest, ScrollSlotsClampProportionsToTheContent)
{
    ASSERT_TRUE(BuildZoomable("show-scrollbar=\"0\"", 800, 600)) << mBuilder->GetLastError();
    ZoomableComponent& zoom = Zoom();
    zoom.GetViewport().setViewPosition(100, 50);
    ASSERT_TRUE(CallSlot<void(double, double)>(zoom, "ScrollToProportion", 1.5, -2.0));
    EXPECT_EQ(View(), juce::Point<int>(400, 0));
    ASSERT_TRUE(CallSlot<void()>(zoom, "ScrollToTopLeft"));
    EXPECT_EQ(View(), juce::Point<int>(0, 0));
    ASSERT_TRUE(CallSlot<void()>(zoom, "ScrollToBottomRight"));
    EXPECT_EQ(View(), juce::Point<int>(400, 400));
}

TEST_F(ZoomableComponentTest, ScrollingIsToldAtOnceAndItsEndAfterHalfASecondOfQuiet)
{
    ASSERT_TRUE(BuildZoomable("", 800, 600)) << mBuilder->GetLastError();
    RunUntil([this] { return !Zoom().IsScrolling(); });
    SignalRecorder<void(int)> scrolling(Zoom(), "IsScrolling");
    Zoom().GetViewport().setViewPosition(50, 0);
    Zoom().GetViewport().setViewPosition(60, 0);
    EXPECT_THAT(scrolling.Get(), ElementsAre("1", "1"));
    // Each move starts the quiet period again.
    EXPECT_EQ(Zoom().getTimerInterval(ZoomableComponent::kScrollEndTimer), 500);
    ASSERT_TRUE(RunUntil([&] { return scrolling.Get().size() == 3; }));
    EXPECT_EQ(scrolling.Get().back(), "0");
    EXPECT_FALSE(Zoom().IsScrolling());
}

TEST_F(ZoomableComponentTest, ADragAtAnEdgeScrollsAfterADelayUntilTheNextCall)
{
    ASSERT_TRUE(BuildZoomable("", 400, 600)) << mBuilder->GetLastError();
    ZoomableComponent& zoom = Zoom();
    zoom.GetViewport().setViewPosition(0, 35);
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 5));
    EXPECT_EQ(zoom.GetAutoScrollStep(), -10);
    EXPECT_EQ(zoom.getTimerInterval(ZoomableComponent::kAutoScrollTimer), 500);
    EXPECT_EQ(View().y, 35);
    // Each tick moves 10 pixels and comes again 20 ms later while the view moves.
    std::vector<int> positions;
    while (zoom.isTimerRunning(ZoomableComponent::kAutoScrollTimer) && positions.size() < 10)
    {
        zoom.timerCallback(ZoomableComponent::kAutoScrollTimer);
        positions.push_back(View().y);
        if (zoom.isTimerRunning(ZoomableComponent::kAutoScrollTimer))
            EXPECT_EQ(zoom.getTimerInterval(ZoomableComponent::kAutoScrollTimer), 20);
    }
    EXPECT_THAT(positions, ElementsAre(25, 15, 5, 0, 0));

    // The scroll stopped at the top, yet only the next call ends it.
    EXPECT_EQ(zoom.GetAutoScrollStep(), -10);
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 195));
    EXPECT_EQ(zoom.GetAutoScrollStep(), 0);
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 195));
    EXPECT_EQ(zoom.GetAutoScrollStep(), 10);
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 195));
    EXPECT_EQ(zoom.GetAutoScrollStep(), 0);
    EXPECT_FALSE(zoom.isTimerRunning(ZoomableComponent::kAutoScrollTimer));
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 5));
    ASSERT_TRUE(CallSlot<void(int)>(zoom, "ChildDraggedY", 100));
    EXPECT_EQ(zoom.GetAutoScrollStep(), 0);
}

TEST_F(ZoomableComponentTest, ScrollbarThicknessFollowsTheViewScale)
{
    ASSERT_TRUE(BuildZoomable("show-scrollbar=\"horizontal\" scrollbar-width=\"8\"", 800, 600))
        << mBuilder->GetLastError();
    DeclarativeUI::ViewCompImageCache cache;
    cache.SetScale(1.5);
    ZoomableComponent& zoom = Zoom();
    zoom.SetViewImageCache(&cache);
    zoom.setSize(401, 200);
    juce::Viewport& viewport = zoom.GetViewport();
    EXPECT_EQ(viewport.getScrollBarThickness(), 12);
    EXPECT_TRUE(viewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ(viewport.getHorizontalScrollBar().getHeight(), 12);
    EXPECT_FALSE(viewport.getVerticalScrollBar().isVisible());
    zoom.SetViewImageCache(nullptr);
}

TEST_F(ZoomableComponentTest, StretchWidthKeepsTheAttachedChildAsWideAsTheView)
{
    ASSERT_TRUE(BuildZoomable("stretch-width=\"1\" show-scrollbar=\"0\"", 200, 400)) << mBuilder->GetLastError();
    EXPECT_EQ(Wave().getWidth(), 400);
    EXPECT_EQ(Wave().getHeight(), 800);
    Zoom().setSize(300, 200);
    EXPECT_EQ(Wave().getWidth(), 300);
    EXPECT_EQ(Wave().getHeight(), 600);
}

TEST_F(ZoomableComponentTest, TheOpenGLPassReachesTheAttachedChildWhereTheViewShowsIt)
{
    ASSERT_TRUE(BuildZoomable("show-scrollbar=\"0\"")) << mBuilder->GetLastError();
    ZoomableComponent& zoom = Zoom();
    SmartComponent& wave = *zoom.GetAttachedComponent();
    auto* probe = new OpenGLProbe();
    wave.addAndMakeVisible(probe);
    wave.AddChild(probe);
    probe->setBounds(150, 20, 10, 10);
    zoom.GetViewport().setViewPosition(100, 0);
    DeclarativeUI::ViewCompImageCache cache;
    for (SmartComponent* component : {static_cast<SmartComponent*>(&zoom), &wave, static_cast<SmartComponent*>(probe)})
        component->SetViewImageCache(&cache);

    zoom.RenderOpenGLChildren(30, 40);
    EXPECT_THAT(probe->mPasses, ElementsAre(juce::Point<int>(80, 60)));
    wave.setVisible(false);
    zoom.RenderOpenGLChildren(30, 40);
    EXPECT_EQ(probe->mPasses.size(), 1u);
    zoom.NewOpenGLContextCreated();
    EXPECT_EQ(probe->mContexts, 1);
    for (SmartComponent* component : {static_cast<SmartComponent*>(&zoom), &wave, static_cast<SmartComponent*>(probe)})
        component->SetViewImageCache(nullptr);
}

TEST_F(ZoomableComponentTest, UnknownChildrenFailTheBuild)
{
    const struct
    {
        const char* mAttributes;
        const char* mError;
    } cases[] = {
        {"attached_comp=\"Missing\"", "ZoomableComponent Zoom : undefined attached_comp Missing"},
        {"attached_comp=\"Wave\" controller_comp=\"Handle\"", "ZoomableComponent Zoom : undefined controller_comp Handle"},
        {"", "Zoom: Attribute (attached_comp) required not defined"},
        {"attached_comp=\"Wave\" show-scrollbar=\"both\"", "required 0 or 1"},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_FALSE(BuildText(std::string("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                                           "<zoomablecomponent title=\"Zoom\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" ")
                               + testCase.mAttributes
                               + "><smartcomponent title=\"Wave\" x=\"0\" y=\"0\" w=\"400\" h=\"200\"/>"
                                 "</zoomablecomponent></components></rootnode>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(testCase.mError));
    }
}
