#include "widgets/cables/CableModel.h"
#include "widgets/cables/CablePhysicsParams.h"
#include "widgets/cables/CableStyle.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
// A straight horizontal cable whose points lie 10 px apart.
constexpr double kStartX = 0.0;
constexpr double kEndX = 390.0;
constexpr double kHeight = 100.0;

CablePhysicsParams Settings(double inAirDamping = CablePhysicsParams{}.mAirDamping)
{
    CablePhysicsParams settings;
    settings.mAirDamping = inAirDamping;
    return settings;
}

std::unique_ptr<CableModel> StraightCable(const CablePhysicsParams& inSettings)
{
    return std::make_unique<CableModel>("Cable Input 1", kStartX, kHeight, kEndX, kHeight, inSettings);
}

void ExpectSamePoints(const CableModel& inActual, const CableModel& inExpected)
{
    for (std::size_t i = 0; i < CableModel::kPointCount; ++i)
    {
        EXPECT_EQ(inActual.GetPoints()[i].mX, inExpected.GetPoints()[i].mX) << "point " << i;
        EXPECT_EQ(inActual.GetPoints()[i].mY, inExpected.GetPoints()[i].mY) << "point " << i;
    }
}

TEST(CableModel, OneStepOfGravityMovesTheInnerPointsAndNeverTheEnds)
{
    const CablePhysicsParams settings = Settings(0.0);
    auto cable = StraightCable(settings);
    EXPECT_EQ(cable->GetStyle().getName(), "Cable Input 1");
    cable->Step(5);
    const auto& points = cable->GetPoints();
    for (std::size_t i = 1; i + 1 < CableModel::kPointCount; ++i)
    {
        // Two velocity passes of gravity x time step each, one position update.
        EXPECT_NEAR(points[i].mVelocityY, 10.0, 1e-9) << "point " << i;
        EXPECT_NEAR(points[i].mY, kHeight + 0.1, 1e-9) << "point " << i;
        EXPECT_NEAR(points[i].mX, 10.0 * static_cast<double>(i), 1e-9) << "point " << i;
    }
    for (int now = 15; now < 3000; now += 15)
        cable->Step(now);
    EXPECT_EQ(points.front().mX, kStartX);
    EXPECT_EQ(points.front().mY, kHeight);
    EXPECT_EQ(points.back().mX, kEndX);
    EXPECT_EQ(points.back().mY, kHeight);
    EXPECT_GT(points[20].mY, kHeight + 1.0);

    // Reconnected: straight again, at rest, with fixed ends.
    cable->ResetChain(10.0, 20.0, 400.0, 20.0);
    for (std::size_t i = 0; i < CableModel::kPointCount; ++i)
    {
        EXPECT_DOUBLE_EQ(points[i].mX, 10.0 + 10.0 * static_cast<double>(i)) << "point " << i;
        EXPECT_EQ(points[i].mY, 20.0) << "point " << i;
        EXPECT_EQ(points[i].mVelocityY, 0.0) << "point " << i;
        EXPECT_EQ(points[i].mMovable, i > 0 && i + 1 < CableModel::kPointCount) << "point " << i;
    }
}

TEST(CableModel, StepsFollowTheClockOnePer10MsBetweenOneAndAHundred)
{
    struct ClockCase
    {
        const char* mWhat;
        std::vector<int> mCalls;
        int mSingleSteps;
    };
    const CablePhysicsParams settings;
    for (const ClockCase& c : {ClockCase{"first call after creation", {1000}, 100},
                               ClockCase{"a long stall is capped", {2000, 2000}, 101},
                               ClockCase{"5 ms apart", {5, 10}, 2},
                               ClockCase{"a clock going back", {500, 400}, 51},
                               ClockCase{"whole tens only", {29}, 2}})
    {
        SCOPED_TRACE(c.mWhat);
        auto cable = StraightCable(settings);
        for (int now : c.mCalls)
            cable->Step(now);
        auto reference = StraightCable(settings);
        for (int step = 1; step <= c.mSingleSteps; ++step)
            reference->Step(10 * step);
        ExpectSamePoints(*cable, *reference);
    }
}

TEST(CableModel, ThePointerPushesNearbyPointsAwayAndATinyMassIsNotMovedByForces)
{
    CablePhysicsParams settings;
    settings.mGravity = 0.0;
    settings.mFingerX = 195.0;
    settings.mFingerY = 105.0;
    auto cable = StraightCable(settings);
    cable->Step(10);
    const auto& points = cable->GetPoints();
    EXPECT_LT(points[19].mY, kHeight);
    EXPECT_LT(points[20].mY, kHeight);
    EXPECT_LT(points[19].mX, 190.0) << "pushed left, away from the pointer";
    EXPECT_GT(points[20].mX, 200.0) << "pushed right, away from the pointer";
    EXPECT_EQ(points[2].mY, kHeight) << "out of the pointer's reach";

    CablePhysicsParams weightless;
    weightless.mMass = 1e-26;
    weightless.mFingerX = 195.0;
    weightless.mFingerY = 105.0;
    auto still = StraightCable(weightless);
    for (int now = 10; now <= 500; now += 10)
        still->Step(now);
    for (const CablePoint& point : still->GetPoints())
    {
        EXPECT_EQ(point.mY, kHeight);
        EXPECT_EQ(point.mVelocityY, 0.0);
    }
}

TEST(CableModel, WithoutTheFingerTheCableFadesUnderARestingPointer)
{
    CablePhysicsParams settings;
    settings.mFingerActive = false;
    settings.mGravity = 0.0; // the cable stays where the pointer rests
    auto cable = StraightCable(settings);
    CableStyle& view = cable->GetStyle();
    // The opacity is kept in 8 bits, so tenths drift by a rounding at each step; the
    // limits themselves are exact.
    const auto expectOpacity = [&](float inExpected) { EXPECT_NEAR(view.getAlpha(), inExpected, 0.01f); };

    int now = 10;
    cable->Step(now);
    expectOpacity(0.8f);

    settings.mFingerX = 195.0;
    settings.mFingerY = 100.0;
    for (now = 20; now <= 310; now += 10)
    {
        cable->Step(now);
        expectOpacity(0.8f);
    }
    for (float expected : {0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f})
    {
        cable->Step(now += 10);
        expectOpacity(expected);
    }
    EXPECT_EQ(view.getAlpha(), 51.0f / 255.0f);

    // A pointer on an end handles the end: it does not hover over the cable.
    settings.mFingerX = kStartX + 10.0;
    for (float expected : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f})
    {
        cable->Step(now += 10);
        expectOpacity(expected);
    }
    EXPECT_EQ(view.getAlpha(), 204.0f / 255.0f);

    // While its end is dragged the cable keeps its opacity.
    settings.mFingerX = 195.0;
    cable->SetDragged(true);
    for (int i = 0; i < 50; ++i)
        cable->Step(now += 10);
    expectOpacity(0.8f);
}

TEST(CableModel, TheViewIsPlacedAroundTheChainAndRedrawnOnlyWhenItMovedVisibly)
{
    const CablePhysicsParams settings = Settings(0.0);
    auto cable = StraightCable(settings);
    CableStyle& view = cable->GetStyle();
    cable->RepaintIfMoved();
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(-10, 90, 410, 20));
    EXPECT_EQ(view.GetDrawnPositions()[39], juce::Point<int>(390, 100));
    EXPECT_EQ(view.GetPath().getBounds(), juce::Rectangle<float>(10.0f, 10.0f, 390.0f, 0.0f));

    cable->Step(5);
    cable->RepaintIfMoved();
    EXPECT_EQ(view.GetDrawnPositions()[20], juce::Point<int>(200, 100)) << "0.1 px is not redrawn";

    for (int now = 10; now <= 300; now += 10)
        cable->Step(now);
    cable->RepaintIfMoved();
    const auto& drawn = view.GetDrawnPositions();
    EXPECT_EQ(drawn[20], CableStyle::ToPixel(cable->GetPoints()[20]));
    EXPECT_GT(drawn[20].y, 105);
    // The lowest point sets the bottom, 10 px of margin below it.
    const auto lowest = std::max_element(drawn.begin(), drawn.end(), [](auto inA, auto inB) { return inA.y < inB.y; });
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(-10, 90, 410, lowest->y - 100 + 20));
}

TEST(CableStyle, ShadesRunFromADarkToALightPalerColour)
{
    CableStyle view("cable");
    EXPECT_EQ(view.GetShade(128), juce::Colour()) << "transparent black before a colour is set";
    view.SetColour(juce::Colour(0xFF808080u));
    EXPECT_EQ(view.GetShade(0), juce::Colour(0xFF404040u));
    EXPECT_EQ(view.GetShade(170), juce::Colour(0xFFC0C0C0u));
    EXPECT_EQ(view.GetShade(255), juce::Colour(0xFFFFFFFFu));

    view.SetColour(juce::Colour(0x80FF0000u));
    EXPECT_EQ(view.GetShade(0), juce::Colour(0x80800000u));
    EXPECT_EQ(view.GetShade(255), juce::Colour(0x80FF8080u));
}

TEST(CableStyle, TheTubeIsStrokedWidestAndDarkestFirst)
{
    CableStyle view("cable");
    view.SetColour(juce::Colour(0xFF808080u));
    struct StrokeCase
    {
        int mThickness;
        std::vector<std::pair<std::size_t, float>> mShadesAndWidths;
    };
    for (const StrokeCase& c : {StrokeCase{5, {{0, 10.0f / 3.0f}, {170, 7.0f / 3.0f}, {255, 4.0f / 3.0f}}},
                                StrokeCase{2, {{255, 4.0f / 3.0f}}},
                                StrokeCase{1, {{0, 2.0f / 3.0f}}},
                                StrokeCase{0, {}},
                                StrokeCase{-4, {}}})
    {
        SCOPED_TRACE(c.mThickness);
        view.SetWidth(c.mThickness);
        EXPECT_EQ(view.getWidth(), 0) << "the thickness is not the component's width";
        const auto strokes = view.GetTubeStrokes();
        ASSERT_EQ(strokes.size(), c.mShadesAndWidths.size());
        for (std::size_t k = 0; k < strokes.size(); ++k)
        {
            const auto [shade, width] = c.mShadesAndWidths[k];
            const juce::Colour expected
                = k == 0 ? view.GetShade(shade).withAlpha(juce::uint8(127)) : view.GetShade(shade);
            EXPECT_EQ(strokes[k].mColour, expected) << "stroke " << k;
            EXPECT_NEAR(strokes[k].mWidth, width, 1e-5f) << "stroke " << k;
        }
    }
}

TEST(CableStyle, ItDrawsOnlyItsTubeAndLetsClicksThrough)
{
    const CablePhysicsParams settings = Settings(0.0);
    auto cable = StraightCable(settings);
    CableStyle& view = cable->GetStyle();
    view.SetColour(juce::Colour(0xFF808080u));
    cable->RepaintIfMoved();

    bool clicksOnSelf = true;
    bool clicksOnChildren = true;
    view.getInterceptsMouseClicks(clicksOnSelf, clicksOnChildren);
    EXPECT_FALSE(clicksOnSelf);
    EXPECT_FALSE(clicksOnChildren);

    for (int thickness : {5, 0})
    {
        SCOPED_TRACE(thickness);
        view.SetWidth(thickness);
        juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        {
            juce::Graphics graphics(image);
            view.PaintComponent(graphics);
        }
        // The chain runs along y = 10 in the view's coordinates.
        EXPECT_EQ(image.getPixelAt(200, 10).getAlpha() > 0, thickness > 0);
        EXPECT_EQ(image.getPixelAt(200, 1).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(3, 10).getAlpha(), 0);
    }
}
} // namespace
