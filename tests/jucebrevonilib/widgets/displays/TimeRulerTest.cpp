#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "widgets/displays/TimeRuler.h"

#include "basictools/CException.h"
#include "common/RectangleCounter.h"

#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
// Hears "ZoomChanged" and "AutoZoomReset".
class ZoomListener : public Slots
{
public:
    ZoomListener()
    {
        RegisterSlot<void(double, double)>("Zoom", [this](double inInverse, double inOffset) {
            mZooms.emplace_back(inInverse, inOffset);
        });
        RegisterSlot<void()>("AutoReset", [this] { ++mAutoResets; });
    }
    std::vector<std::pair<double, double>> mZooms;
    int mAutoResets = 0;
};

// Calls the ruler's slots the way a connection of a description does.
class SlotCaller : public Signals
{
public:
    SlotCaller()
    {
        RegisterSignal("Double", &mDouble);
        RegisterSignal("Int", &mInt);
    }
    boost::signals2::signal<void(double)> mDouble;
    boost::signals2::signal<void(int)> mInt;
};

// Two rulers of 400 x 40 pixels with bands of 20 from fixtures/uibuilder/timeruler_gui.xml:
// "ruler" at the window's origin (max time 10, min time interval 0.5, zoom reset)
// and "follower" 100 pixels below it (default zoom 2), which follows the first one's
// "ZoomChanged" through its "NewZoom".
class TimeRulerTest : public TestSupport::BuilderTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Build("timeruler_gui.xml")) << mBuilder->GetLastError();
        mRuler = Component<TimeRuler>("ruler");
        mFollower = Component<TimeRuler>("follower");
        ASSERT_TRUE(mRuler != nullptr && mFollower != nullptr);
        ASSERT_TRUE(SignalConnector(mRuler, &mListener).Connect("ZoomChanged", "Zoom"));
        ASSERT_TRUE(SignalConnector(mRuler, &mListener).Connect("AutoZoomReset", "AutoReset"));
    }

    // The ruler covers the visible area, and the follower lies exactly over it.
    void ExpectCoveredAndFollowed(const std::string& inWhen) const
    {
        EXPECT_LE(mRuler->getX(), 0) << inWhen;
        EXPECT_GE(mRuler->getRight(), 400) << inWhen;
        EXPECT_LE(mRuler->mZoom, 20.0f) << inWhen;
        EXPECT_EQ(mFollower->getWidth(), mRuler->getWidth()) << inWhen;
        EXPECT_EQ(mFollower->getX(), mRuler->getX()) << inWhen;
    }

    // The time under a pixel of the visible area.
    double TimeAt(int inPixel) const
    {
        return double(inPixel - mRuler->getX()) / mRuler->getWidth() * mRuler->mMaxTime;
    }

    TimeRuler* mRuler = nullptr;
    TimeRuler* mFollower = nullptr;
    ZoomListener mListener;
};

TEST_F(TimeRulerTest, AVerticalDragZoomsAroundThePressedTimeOncePastHalfTheBand)
{
    EXPECT_EQ(mRuler->mBaseWidth, 400);
    EXPECT_FLOAT_EQ(mRuler->GetBandFraction(), 0.5f);
    EXPECT_EQ(mRuler->GetMaxZoom(), 20);
    EXPECT_FLOAT_EQ(mFollower->mZoom, 2.0f);
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Down(100, 5);
    mouse.Drag(100, 14);
    EXPECT_EQ(mListener.mZooms, (std::vector<std::pair<double, double>>{{1.0, 0.0}}));
    EXPECT_FLOAT_EQ(mRuler->mZoom, 1.0f);
    mouse.Drag(100, 15);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 1.0f);
    EXPECT_EQ(mListener.mZooms.size(), 2u);
    mouse.Drag(100, 25);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 1.1f);
    EXPECT_EQ(mRuler->getBounds(), juce::Rectangle<int>(-10, 0, 440, 40));
    EXPECT_NEAR(TimeAt(100), 2.5, 1e-9);
    EXPECT_TRUE(mRuler->mLastDragZoomed);
    ASSERT_EQ(mListener.mZooms.size(), 3u);
    EXPECT_NEAR(mListener.mZooms.back().first, 1.0 / 1.1, 1e-6);
    EXPECT_NEAR(mListener.mZooms.back().second, 10.0 / 440.0, 1e-9);
    ExpectCoveredAndFollowed("after the first zoom");

    // Zooming on and back out never passes max time / min time interval and never
    // shows empty space.
    for (int y = 40; y <= 400; y += 15)
    {
        mouse.Drag(100, float(y));
        ExpectCoveredAndFollowed("zooming in to y " + std::to_string(y));
    }
    EXPECT_FLOAT_EQ(mRuler->mZoom, 20.0f);
    EXPECT_EQ(mRuler->getWidth(), 8000);
    for (int y = 385; y >= -300; y -= 15)
    {
        mouse.Drag(100, float(y));
        ExpectCoveredAndFollowed("zooming out to y " + std::to_string(y));
    }
    EXPECT_FLOAT_EQ(mRuler->mZoom, 1.0f);
    EXPECT_EQ(mRuler->getBounds(), juce::Rectangle<int>(0, 0, 400, 40));
    mouse.Up(100, -300);

    // Pressed at 300 on a ruler zoomed to 4, the time there stays under the mouse.
    mouse.Pause();
    mouse.Down(300, 5);
    mouse.Drag(300, 15);
    for (int y = 25; y <= 165; y += 10)
        mouse.Drag(300, float(y));
    EXPECT_GT(mRuler->mZoom, 3.0f);
    EXPECT_NEAR(TimeAt(300), 7.5, 10.0 / mRuler->getWidth());
    ExpectCoveredAndFollowed("zoomed around 300");
    mouse.Up(300, 165);
}

TEST_F(TimeRulerTest, AHorizontalDragScrollsAndAClickBelowTheBandDoesNothing)
{
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Down(200, 30);
    mouse.Drag(200, 200);
    mouse.Drag(50, 200);
    mouse.Up(50, 200);
    EXPECT_TRUE(mListener.mZooms.empty());
    EXPECT_EQ(mRuler->getBounds(), juce::Rectangle<int>(0, 0, 400, 40));

    mouse.Pause();
    mouse.Down(200, 5);
    mouse.Drag(200, 15);
    mouse.Drag(200, 115);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 2.0f);
    const int zoomedX = mRuler->getX();
    const int anchor = mRuler->mAnchorPixel;
    mouse.Drag(150, 115);
    EXPECT_EQ(mRuler->getX(), zoomedX - 50);
    EXPECT_EQ(mRuler->mAnchorPixel, anchor - 50);
    EXPECT_FALSE(mRuler->mLastDragZoomed);
    ExpectCoveredAndFollowed("scrolled left");
    mouse.Drag(-1000, 115);
    EXPECT_EQ(mRuler->getX(), -400);
    ExpectCoveredAndFollowed("scrolled to the right end");
    mouse.Drag(1000, 115);
    EXPECT_EQ(mRuler->getX(), 0);
    ExpectCoveredAndFollowed("scrolled to the left end");
    mouse.Up(1000, 115);

    // A double click in the band goes back to the default zoom.
    mouse.Pause();
    mouse.Click(100, 5);
    mouse.Click(100, 5);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 1.0f);
    EXPECT_EQ(mRuler->getBounds(), juce::Rectangle<int>(0, 0, 400, 40));
    EXPECT_EQ(mListener.mZooms.back(), (std::pair<double, double>(1.0, 0.0)));
    ExpectCoveredAndFollowed("after the double click");
    EXPECT_EQ(mListener.mAutoResets, 0);
}

TEST_F(TimeRulerTest, SlotsZoomToAFractionOfTheTimeAndLimitTheZoomToTheMaxTime)
{
    SlotCaller caller;
    ASSERT_TRUE(SignalConnector(&caller, mFollower).Connect("Double", "AutoZoom"));
    caller.mDouble(0.5);
    EXPECT_FLOAT_EQ(mFollower->mZoom, float(1.0 / 0.525));
    EXPECT_EQ(mFollower->getX(), 0);
    for (const double fraction : {0.0, -1.0})
    {
        caller.mDouble(fraction);
        EXPECT_FLOAT_EQ(mFollower->mZoom, 2.0f) << fraction;
    }
    EXPECT_TRUE(mListener.mZooms.empty());

    // With a min time interval, a shorter max time lowers the max zoom.
    SlotCaller maxima;
    ASSERT_TRUE(SignalConnector(&maxima, mRuler).Connect("Double", "SetMaxValue"));
    ASSERT_TRUE(SignalConnector(&maxima, mRuler).Connect("Int", "SetMaxValueInt"));
    mRuler->ApplyZoomFactor(100.0f);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 20.0f);
    maxima.mDouble(5.0);
    EXPECT_EQ(mRuler->GetMaxZoom(), 10);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 10.0f);
    EXPECT_EQ(mRuler->getWidth(), 4000);
    maxima.mInt(40);
    EXPECT_EQ(mRuler->GetMaxZoom(), 80);
    EXPECT_FLOAT_EQ(mRuler->mMaxTime, 40.0f);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 10.0f);
}

// Runs a call on this thread; should it not come back, a watchdog ends the process
// with the case's name, so a hang fails the test instead of stalling the suite.
template <typename Call>
std::chrono::milliseconds TimeOfCallThatMustReturn(const std::string& inCase, Call&& inCall)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
        {
            std::fprintf(stderr, "%s: the call did not return\n", inCase.c_str());
            std::abort();
        }
    });
    const auto start = std::chrono::steady_clock::now();
    inCall();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watchdog.join();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
}

// A max time beyond a float, not a number, or below zero is limited or refused, and
// the ruler still paints at once.
TEST_F(TimeRulerTest, AnExtremeMaxTimeIsLimitedOrRefusedAndPaintingReturns)
{
    SlotCaller maxima;
    ASSERT_TRUE(SignalConnector(&maxima, mRuler).Connect("Double", "SetMaxValue"));
    ASSERT_TRUE(SignalConnector(&maxima, mRuler).Connect("Int", "SetMaxValueInt"));
    const struct
    {
        const char* mName;
        double mValue;
        float mKept;
    } cases[]{
        {"1e39", 1e39, std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<double>::infinity(), 10.0f},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 10.0f},
        {"-5", -5.0, 10.0f},
    };
    for (const auto& c : cases)
    {
        maxima.mDouble(10.0);
        mRuler->ApplyZoomFactor(4.0f);
        maxima.mDouble(c.mValue);
        EXPECT_EQ(mRuler->mMaxTime, c.mKept) << c.mName;
        EXPECT_GE(mRuler->GetMaxZoom(), 1) << c.mName;
        juce::Image image(juce::Image::ARGB, 400, 40, true);
        juce::Graphics graphics(image);
        const auto elapsed = TimeOfCallThatMustReturn(c.mName, [&] { mRuler->paintEntireComponent(graphics, true); });
        // Generous: the bound is about returning at all, not about speed.
        EXPECT_LT(elapsed.count(), 2000) << c.mName;
    }
    maxima.mInt(-3);
    EXPECT_EQ(mRuler->mMaxTime, 10.0f);
}

TEST_F(TimeRulerTest, TheAutoScrollStepBringsAPositionInsideTheMarginWithoutUncoveringTheArea)
{
    mRuler->ApplyZoomFactor(2.0f);
    ASSERT_EQ(mRuler->getBounds(), juce::Rectangle<int>(0, 0, 800, 40));
    EXPECT_EQ(mRuler->GetAutoScrollStep(0, 5), 0);
    EXPECT_EQ(mRuler->GetAutoScrollStep(399, 5), -4);
    mRuler->ScrollBy(-1000);
    ASSERT_EQ(mRuler->getX(), -400);
    EXPECT_EQ(mRuler->GetAutoScrollStep(800, 5), 0);
    mRuler->ScrollBy(200);
    ASSERT_EQ(mRuler->getX(), -200);
    EXPECT_EQ(mRuler->GetAutoScrollStep(202, 5), 3);
    EXPECT_EQ(mRuler->GetAutoScrollStep(100, 5), 105);
    EXPECT_EQ(mRuler->GetAutoScrollStep(0, 5), 200);
}

// A resize from outside takes the new width as the visible one and keeps the zoom.
TEST_F(TimeRulerTest, AnOutsideResizeKeepsTheZoom)
{
    mRuler->ApplyZoomFactor(2.0f);
    Component<SmartComponent>("area")->setSize(200, 40);
    EXPECT_EQ(mRuler->mBaseWidth, 200);
    EXPECT_FLOAT_EQ(mRuler->mZoom, 2.0f);
    EXPECT_EQ(mRuler->getWidth(), 400);
}

TEST(TimeRulerLabelTest, LabelsAndMaxTimesAreWrittenAndReadWithoutTheLocale)
{
    const std::vector<std::pair<double, std::string>> labels{
        {0.0, "0"}, {2.0, "2"}, {2.25, "2.25"}, {2.125, "2.125"}, {2.5, "2.50"}, {1000.0, "1000"}, {0.375, "0.375"}};
    for (const auto& [time, text] : labels)
        EXPECT_EQ(TimeRuler::FormatLabel(time), text) << time;

    EXPECT_FLOAT_EQ(TimeRuler::ReadMaxTime("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(TimeRuler::ReadMaxTime(" +12.5"), 12.5f);
    const std::vector<std::pair<std::string, std::string>> refused{
        {"abc", "Time Ruler - max_time is not a number: abc"},
        {"", "Time Ruler - max_time is not a number: "},
        {"nan", "Time Ruler - max_time is not a number: nan"},
        {"1e60", "Time Ruler - max_time out of range: 1e60"},
    };
    for (const auto& [text, message] : refused)
    {
        try
        {
            TimeRuler::ReadMaxTime(text);
            ADD_FAILURE() << text;
        }
        catch (const Brevoni::CException& inError)
        {
            EXPECT_EQ(TestSupport::MessageOf(inError), message);
        }
    }
}

// Columns of the label row that hold text, grouped into labels: glyphs of one label
// lie closer together than kGap.
std::vector<std::pair<int, int>> LabelExtents(const juce::Image& inImage, int inTop, int inBottom)
{
    constexpr int kGap = 6;
    std::vector<std::pair<int, int>> labels;
    for (int x = 0; x < inImage.getWidth(); ++x)
    {
        bool text = false;
        for (int y = inTop; y < inBottom && !text; ++y)
            text = inImage.getPixelAt(x, y).getBrightness() > 0.3f;
        if (!text)
            continue;
        if (!labels.empty() && x - labels.back().second < kGap)
            labels.back().second = x;
        else
            labels.emplace_back(x, x);
    }
    return labels;
}

// Ticks are 1 pixel wide at int(t * pixels per unit); labelled ones are a quarter of
// the band high (5 pixels), the others 3. Every labelled tick gets its own label.
TEST_F(TimeRulerTest, TicksLieOnTheirTimesAndLabelsNeverOverlap)
{
    for (const float zoom : {1.0f, 4.0f, 20.0f})
    {
        mRuler->ApplyZoomFactor(zoom / mRuler->mZoom);
        mRuler->ScrollBy(-int(mRuler->getWidth() / 3));
        juce::Component& area = *Component<SmartComponent>("area");
        const juce::Image image = area.createComponentSnapshot(area.getLocalBounds(), true, 1.0f);
        const double perUnit = mRuler->getWidth() / 10.0;
        int labelled = 0;
        for (int step = 0; step <= 80; ++step)
        {
            const int x = int(step * 0.125 * perUnit) + mRuler->getX();
            if (x < 0 || x >= 400)
                continue;
            if (image.getPixelAt(x, 4).getBrightness() > 0.5f)
                ++labelled;
        }
        const std::vector<std::pair<int, int>> labels = LabelExtents(image, 5, 20);
        EXPECT_GE(labelled, 2) << zoom;
        // A label cut by the edge of the area may belong to a tick outside it.
        EXPECT_GE(int(labels.size()), labelled) << zoom;
        EXPECT_LE(int(labels.size()), labelled + 2) << zoom;
        for (int x = 0; x < 400; ++x)
        {
            const bool tick = image.getPixelAt(x, 0).getBrightness() > 0.5f;
            const double units = (x - mRuler->getX()) / perUnit;
            const double nearest = std::round(units * 8.0) / 8.0;
            if (tick)
                EXPECT_EQ(int(nearest * perUnit) + mRuler->getX(), x) << zoom << " at " << x;
        }
        EXPECT_EQ(image.getPixelAt(5, 30), juce::Colours::transparentBlack) << "below the band";
    }
}

TEST_F(TimeRulerTest, AtZoomOneTheTicksFallOnWholeTimesAndLabelsOnFives)
{
    juce::Component& area = *Component<SmartComponent>("area");
    const juce::Image image = area.createComponentSnapshot(area.getLocalBounds(), true, 1.0f);
    for (int t = 0; t < 10; ++t)
    {
        EXPECT_EQ(image.getPixelAt(t * 40, 0), juce::Colours::white) << t;
        EXPECT_EQ(image.getPixelAt(t * 40 + 20, 0), juce::Colours::black) << t;
        EXPECT_EQ(image.getPixelAt(t * 40, 4) == juce::Colours::white, t % 5 == 0) << t;
    }
    // "0", "5" and the visible half of "10".
    EXPECT_EQ(LabelExtents(image, 5, 20).size(), 3u);
}

class TimeRulerDescriptionTest : public TestSupport::BuilderTest
{
protected:
    bool BuildRuler(const std::string& inAttributes)
    {
        return BuildText("<rootnode><predefined-styles><predefined-style title=\"ten\" max_time=\"10\"/>"
                         "</predefined-styles><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                         "<timeruler title=\"r\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" bg-color=\"FF000000\" "
                         "fg-color=\"FFFFFFFF\" "
                         + inAttributes + "/></components></rootnode>");
    }
};

TEST_F(TimeRulerDescriptionTest, BadDescriptionsEndTheBuildWithTheirMessages)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"max_time=\"10\" ruler_height=\"20\" max-zoom-factor=\"8\" min-time-interval=\"1\"",
         "TimeRuler 'r': max-zoom-factor and min-time-interval are mutually exclusive."},
        {"ruler_height=\"20\"", "Time Ruler - undefined max time value"},
        {"max_time=\"10\"", "Time Ruler - undefined ruler height"},
        {"max_time=\"ten\" ruler_height=\"20\"", "Time Ruler - max_time is not a number: ten"},
    };
    for (const auto& [attributes, message] : cases)
    {
        EXPECT_FALSE(BuildRuler(attributes)) << attributes;
        EXPECT_EQ(Failure(), message) << attributes;
    }
}

TEST_F(TimeRulerDescriptionTest, KeysComeFromTheElementOrItsStyle)
{
    ASSERT_TRUE(BuildRuler("predefined-style=\"ten\" ruler_height=\"10 * 2\" max-zoom-factor=\"0\" "
                           "default_zoom=\"0.5\""))
        << mBuilder->GetLastError();
    auto* ruler = Component<TimeRuler>("r");
    ASSERT_NE(ruler, nullptr);
    EXPECT_FLOAT_EQ(ruler->mMaxTime, 10.0f);
    EXPECT_FLOAT_EQ(ruler->GetBandFraction(), 0.5f);
    EXPECT_EQ(ruler->GetMaxZoom(), 1);
    EXPECT_FLOAT_EQ(ruler->mZoom, 1.0f);
    ruler->ApplyZoomFactor(3.0f);
    EXPECT_EQ(ruler->getWidth(), 400);
}

TEST_F(TimeRulerDescriptionTest, ADoubleClickWithAutoZoomResetAsksForTheAutomaticZoom)
{
    ASSERT_TRUE(BuildRuler("max_time=\"10\" ruler_height=\"20\" zoom_reset=\"1\" auto_zoom_reset=\"1\""))
        << mBuilder->GetLastError();
    auto* ruler = Component<TimeRuler>("r");
    ASSERT_NE(ruler, nullptr);
    ZoomListener listener;
    ASSERT_TRUE(SignalConnector(ruler, &listener).Connect("ZoomChanged", "Zoom"));
    ASSERT_TRUE(SignalConnector(ruler, &listener).Connect("AutoZoomReset", "AutoReset"));
    ruler->ApplyZoomFactor(3.0f);
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Click(100, 5);
    mouse.Click(100, 5);
    EXPECT_EQ(listener.mAutoResets, 1);
    EXPECT_FLOAT_EQ(ruler->mZoom, 3.0f);
    ASSERT_EQ(listener.mZooms.size(), 1u);
    EXPECT_NEAR(listener.mZooms[0].first, 1.0 / 3.0, 1e-6);
}

// Times far longer than the steps foresee get longer steps, so labels still fit.
TEST_F(TimeRulerDescriptionTest, ALongMaxTimeGetsNoMoreTicksThanItsWidthCanShow)
{
    for (const char* maxTime : {"100000", "10000000000"})
    {
        ASSERT_TRUE(BuildRuler(std::string("max_time=\"") + maxTime + "\" ruler_height=\"20\""))
            << mBuilder->GetLastError();
        auto* ruler = Component<TimeRuler>("r");
        ASSERT_NE(ruler, nullptr);
        juce::Image image(juce::Image::ARGB, ruler->getWidth(), ruler->getHeight(), true);
        TestSupport::RectangleCounter counter(image);
        juce::Graphics graphics(counter);
        ruler->paintEntireComponent(graphics, true);
        // The band and at least the ticks at 0 and the next label.
        EXPECT_GE(counter.mCount, 3) << maxTime;
        EXPECT_LE(counter.mCount, 1 + ruler->getWidth() / 4) << maxTime;
        const std::vector<std::pair<int, int>> labels = LabelExtents(image, 5, 20);
        EXPECT_GE(labels.size(), 1u) << maxTime;
    }
}

TEST_F(TimeRulerDescriptionTest, AMaxTimeOfZeroDrawsOnlyTheBand)
{
    ASSERT_TRUE(BuildRuler("max_time=\"0\" ruler_height=\"20\"")) << mBuilder->GetLastError();
    auto* ruler = Component<TimeRuler>("r");
    ASSERT_NE(ruler, nullptr);
    const juce::Image image = ruler->createComponentSnapshot(ruler->getLocalBounds(), true, 1.0f);
    for (int x = 0; x < 400; x += 7)
    {
        EXPECT_EQ(image.getPixelAt(x, 0), juce::Colours::black) << x;
        EXPECT_EQ(image.getPixelAt(x, 19), juce::Colours::black) << x;
        EXPECT_EQ(image.getPixelAt(x, 20).getAlpha(), 0) << x;
    }
}
} // namespace
