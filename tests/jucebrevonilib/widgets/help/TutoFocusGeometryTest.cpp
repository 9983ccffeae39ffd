// What the tutorial overlay uncovers: holes over the focus or zone components, the
// darkened rest, the glow outlines, and where the overlay takes the mouse.
#include "widgets/help/TutoFocusGeometry.h"

#include <gtest/gtest.h>

namespace
{
using Brevoni::JuceBrevoniLib::TutoFocusGeometry;
using Rect = juce::Rectangle<int>;

const Rect kOverlay(0, 0, 400, 300);

int MaskArea(const TutoFocusGeometry& inGeometry)
{
    int area = 0;
    for (const Rect& part : inGeometry.GetMask())
        area += part.getWidth() * part.getHeight();
    return area;
}

TEST(TutoFocusGeometryTest, NothingUncoveredDarkensAndBlocksEverything)
{
    const TutoFocusGeometry geometry(kOverlay, {}, false, {});
    EXPECT_TRUE(geometry.GetHoles().empty());
    EXPECT_TRUE(geometry.GetInnerOutlines().empty());
    EXPECT_EQ(MaskArea(geometry), 400 * 300);
    EXPECT_TRUE(geometry.GetViewportArea().isEmpty());
    for (const juce::Point<int> point : {juce::Point<int>(0, 0), juce::Point<int>(200, 150), juce::Point<int>(399, 299)})
        EXPECT_TRUE(geometry.TakesMouse(point, std::nullopt));
    // Only the page's scroll bar stays usable.
    EXPECT_FALSE(geometry.TakesMouse({395, 100}, Rect(390, 0, 10, 300)));
}

TEST(TutoFocusGeometryTest, ZonesMakeOneHoleUnlessSplit)
{
    const std::vector<Rect> zones = {{10, 10, 50, 20}, {100, 60, 30, 30}};
    const TutoFocusGeometry together(kOverlay, zones, false, {});
    ASSERT_EQ(together.GetHoles().size(), 1u);
    EXPECT_EQ(together.GetHoles()[0], Rect(10, 10, 120, 80));
    EXPECT_EQ(together.GetInnerOutlines().size(), 1u);
    EXPECT_EQ(MaskArea(together), 400 * 300 - 120 * 80);

    const TutoFocusGeometry split(kOverlay, zones, true, {});
    ASSERT_EQ(split.GetHoles().size(), 2u);
    EXPECT_EQ(split.GetHoles()[1], zones[1]);
    ASSERT_EQ(split.GetOuterOutlines().size(), 2u);
    EXPECT_EQ(MaskArea(split), 400 * 300 - 50 * 20 - 30 * 30);
    // Between the two holes the overlay still takes the mouse.
    EXPECT_TRUE(split.TakesMouse({80, 40}, std::nullopt));
    EXPECT_FALSE(split.TakesMouse({110, 70}, std::nullopt));
    EXPECT_FALSE(together.TakesMouse({80, 40}, std::nullopt));
}

TEST(TutoFocusGeometryTest, TheGlowRunsFiveUnitsOutsideEachHole)
{
    const TutoFocusGeometry geometry(kOverlay, {{20, 30, 40, 50}}, false, {});
    ASSERT_EQ(geometry.GetInnerOutlines().size(), 1u);
    const auto& inner = geometry.GetInnerOutlines()[0];
    const auto& outer = geometry.GetOuterOutlines()[0];
    ASSERT_EQ(inner.size(), outer.size()) << "the glow joins the outlines point by point";
    juce::Rectangle<float> innerBounds = juce::Rectangle<float>::findAreaContainingPoints(inner.data(), int(inner.size()));
    juce::Rectangle<float> outerBounds = juce::Rectangle<float>::findAreaContainingPoints(outer.data(), int(outer.size()));
    EXPECT_NEAR(innerBounds.getX(), 20.0f, 0.01f);
    EXPECT_NEAR(innerBounds.getBottom(), 80.0f, 0.01f);
    EXPECT_NEAR(outerBounds.getX(), 15.0f, 0.01f);
    EXPECT_NEAR(outerBounds.getRight(), 65.0f, 0.01f);
}

TEST(TutoFocusGeometryTest, ZonesOfNoSizeUncoverNothing)
{
    const TutoFocusGeometry geometry(kOverlay, {{50, 50, 0, 40}, {80, 80, 20, 0}}, true, {});
    EXPECT_TRUE(geometry.GetHoles().empty());
    EXPECT_TRUE(geometry.GetInnerOutlines().empty());
    EXPECT_EQ(MaskArea(geometry), 400 * 300);
}

TEST(TutoFocusGeometryTest, OutsideTheViewportItLimitsToTheOverlayTakesTheMouse)
{
    const Rect viewport(0, 40, 400, 220);
    const Rect scrollBar(390, 40, 10, 220);
    const TutoFocusGeometry geometry(kOverlay, {{100, 100, 50, 50}}, false, viewport);
    EXPECT_EQ(geometry.GetViewportArea(), viewport);
    EXPECT_FALSE(geometry.TakesMouse({120, 120}, scrollBar));
    EXPECT_TRUE(geometry.TakesMouse({200, 200}, scrollBar));
    EXPECT_FALSE(geometry.TakesMouse({395, 150}, scrollBar));
    // The toolbars above and below the viewport stay blocked, their part of the hole too.
    EXPECT_TRUE(geometry.TakesMouse({395, 10}, Rect(390, 0, 10, 300)));
    const TutoFocusGeometry overToolbar(kOverlay, {{100, 20, 50, 50}}, false, viewport);
    EXPECT_TRUE(overToolbar.TakesMouse({120, 30}, scrollBar));
    EXPECT_FALSE(overToolbar.TakesMouse({120, 50}, scrollBar));
}
} // namespace
