#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using namespace TestSupport;

namespace
{
using DrawableLook = DrawableTest;

constexpr juce::uint32 kRed = 0xFFFF0000u;
constexpr juce::uint32 kGreen = 0xFF00FF00u;
constexpr juce::uint32 kBlue = 0xFF0000FFu;

juce::Image RoundedReference(int inWidth, int inHeight, juce::Rectangle<float> inShape, float inRadius)
{
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
    juce::Graphics graphics(image);
    graphics.setColour(juce::Colour(kRed));
    juce::Path shape;
    shape.addRoundedRectangle(inShape.getX(), inShape.getY(), inShape.getWidth(), inShape.getHeight(), inRadius,
                              inRadius, true, true, true, true);
    graphics.fillPath(shape);
    return image;
}

// The number of pixels that differ, and where the first one is.
testing::AssertionResult SamePixels(const juce::Image& inActual, const juce::Image& inExpected)
{
    int differing = 0;
    std::string first;
    for (int y = 0; y < inExpected.getHeight(); ++y)
    {
        for (int x = 0; x < inExpected.getWidth(); ++x)
        {
            const juce::Colour actual = inActual.getPixelAt(x, y);
            const juce::Colour expected = inExpected.getPixelAt(x, y);
            if (actual != expected && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y)
                        + "): " + actual.toDisplayString(true).toStdString() + " instead of "
                        + expected.toDisplayString(true).toStdString();
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

// Inked pixels of the image and the box around them.
struct Ink
{
    int mCount = 0;
    juce::Rectangle<int> mBounds;
};

Ink FindInk(const juce::Image& inImage)
{
    Ink ink;
    for (int y = 0; y < inImage.getHeight(); ++y)
    {
        for (int x = 0; x < inImage.getWidth(); ++x)
        {
            if (!IsInked(inImage, x, y))
                continue;
            const juce::Rectangle<int> pixel(x, y, 1, 1);
            ink.mBounds = ink.mCount++ == 0 ? pixel : ink.mBounds.getUnion(pixel);
        }
    }
    return ink;
}

TEST_F(DrawableLook, CornerRadiusIsAFractionOfTheDrawableWidth)
{
    LookComponent panel(200, 100);
    auto& drawable = panel.AddExtra(std::make_unique<InspectableDrawable>("corner"));
    Read(drawable, "corner");
    EXPECT_FLOAT_EQ(drawable.mCornerSize, 0.1f);
    EXPECT_EQ(drawable.mCornerFlags, 15);
    EXPECT_TRUE(SamePixels(panel.Snapshot(), RoundedReference(200, 100, {0, 0, 100, 50}, 10.0f)));
    // A radius of 9 pixels would not do: the comparison sees a pixel's difference.
    EXPECT_FALSE(SamePixels(panel.Snapshot(), RoundedReference(200, 100, {0, 0, 100, 50}, 9.0f)));

    panel.setSize(400, 200);
    EXPECT_FLOAT_EQ(drawable.mCornerSize, 0.1f);
    EXPECT_TRUE(SamePixels(panel.Snapshot(), RoundedReference(400, 200, {0, 0, 200, 100}, 20.0f)));
}

TEST_F(DrawableLook, AResizingBorderKeepsItsShareOfTheWidth)
{
    struct BorderCase
    {
        const char* mCase;
        float mStored;
        int mPaintedAt200;
    };
    for (const BorderCase& border : {BorderCase{"border", 0.02f, 4}, BorderCase{"border-fixed", 2.0f, 2}})
    {
        SCOPED_TRACE(border.mCase);
        LookComponent panel(100, 40);
        Read(panel.mLook, border.mCase, true);
        EXPECT_FLOAT_EQ(panel.mLook.mBorderThickness, border.mStored);
        panel.setSize(200, 40);
        const juce::Image snapshot = panel.Snapshot();
        for (int x = 0; x < border.mPaintedAt200; ++x)
        {
            EXPECT_EQ(snapshot.getPixelAt(x, 20).getARGB(), kGreen) << "x " << x;
            // The stroker's arithmetic leaves the far edge a hair short of the last column.
            EXPECT_GE(snapshot.getPixelAt(199 - x, 20).getAlpha(), 250) << "x " << 199 - x;
        }
        EXPECT_FALSE(IsInked(snapshot, border.mPaintedAt200, 20));
        EXPECT_FALSE(IsInked(snapshot, 199 - border.mPaintedAt200, 20));
    }
}

TEST_F(DrawableLook, StraightLinesAreBarsOfWholePixels)
{
    for (const char* name : {"straight", "straight-backwards"})
    {
        SCOPED_TRACE(name);
        LookComponent panel(100, 100);
        auto& line = panel.AddExtra(std::make_unique<InspectableLine>(name));
        DrawableLine::GetDrawableLineAttribute(Case(name), line, mContext);
        EXPECT_TRUE(line.mStraight);
        const juce::Image snapshot = panel.Snapshot();
        const Ink ink = FindInk(snapshot);
        EXPECT_EQ(ink.mBounds, juce::Rectangle<int>(10, 19, 40, 3));
        EXPECT_EQ(ink.mCount, 120);
        EXPECT_EQ(snapshot.getPixelAt(10, 19).getARGB(), kBlue);
        EXPECT_EQ(snapshot.getPixelAt(49, 21).getARGB(), kBlue);
    }

    // Without the flag the line is a path, whose edges fall between pixel rows.
    LookComponent panel(100, 100);
    auto& segment = panel.AddExtra(std::make_unique<InspectableLine>("segment"));
    DrawableLine::GetDrawableLineAttribute(Case("segment"), segment, mContext);
    const juce::Image snapshot = panel.Snapshot();
    EXPECT_EQ(FindInk(snapshot).mBounds, juce::Rectangle<int>(10, 18, 40, 4));
    EXPECT_GT(snapshot.getPixelAt(30, 18).getAlpha(), 0);
    EXPECT_LT(snapshot.getPixelAt(30, 18).getAlpha(), 255);
}

TEST_F(DrawableLook, CornerFlagsNameSidesAndTheTabIsOpenBelow)
{
    struct ShapeCase
    {
        const char* mCase;
        // Whether the top-left, top-right, bottom-left and bottom-right corner pixels stay clear.
        bool mClear[4];
    };
    const ShapeCase cases[] = {
        {"top-corners", {true, true, false, false}},
        {"top-and-left", {true, true, true, false}},
        // The tab is rounded on top whatever the flags say.
        {"tab", {true, true, false, false}},
    };
    for (const ShapeCase& shape : cases)
    {
        SCOPED_TRACE(shape.mCase);
        LookComponent panel(80, 40);
        Read(panel.mLook, shape.mCase, true);
        const juce::Image snapshot = panel.Snapshot();
        const juce::Point<int> corners[] = {{0, 0}, {79, 0}, {0, 39}, {79, 39}};
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(IsInked(snapshot, corners[corner].x, corners[corner].y), !shape.mClear[corner])
                << "corner " << corner;
    }
}

TEST_F(DrawableLook, OnlyAVisibleRoundedBackgroundGetsTheGradientOutline)
{
    LookComponent clear(60, 30);
    Read(clear.mLook, "clear-outlined", true);
    EXPECT_EQ(FindInk(clear.Snapshot()).mCount, 0);

    const juce::Colour background(0xFF804020u);
    LookComponent rounded(60, 30);
    Read(rounded.mLook, "opaque-outlined", true);
    // The vertical outline lights the top edge with the background made brighter.
    EXPECT_EQ(rounded.Snapshot().getPixelAt(30, 0), background.withMultipliedBrightness(1.3f));
    EXPECT_EQ(rounded.Snapshot().getPixelAt(30, 15), background);

    LookComponent square(60, 30);
    Read(square.mLook, "square-outlined", true);
    EXPECT_EQ(square.Snapshot().getPixelAt(30, 0), background);
}

TEST_F(DrawableLook, AnUnsetOverrideLeavesTheBackgroundColour)
{
    InspectableDrawable drawable("hover");
    drawable.SetParentBounds(10, 10);
    drawable.mBgColour = juce::Colour(kRed);
    juce::Image canvas = Canvas(10, 10);
    {
        juce::Graphics graphics(canvas);
        drawable.DrawBackground(graphics, false, true, juce::Colour(kUnsetColour), false);
    }
    EXPECT_EQ(canvas.getPixelAt(5, 5).getARGB(), kRed);
    {
        juce::Graphics graphics(canvas);
        drawable.DrawBackground(graphics, false, true, juce::Colour(kGreen), false);
    }
    EXPECT_EQ(canvas.getPixelAt(5, 5).getARGB(), kGreen);
}

TEST_F(DrawableLook, TheBevelSitsOnTheDrawableAndSwapsItsColoursWhenPressed)
{
    const juce::Colour light(0xFFE0E0E0u);
    const juce::Colour dark = light.withMultipliedBrightness(0.4f);
    for (const bool pressed : {false, true})
    {
        SCOPED_TRACE(pressed ? "pressed" : "released");
        LookComponent panel(100, 50);
        panel.mPressed = pressed;
        // The bevel of the panel's own look, drawn at the drawable's place.
        Read(panel.mLook, "bevel");
        const juce::Image snapshot = panel.Snapshot();
        // The 2-pixel stroke covers the drawable's top rows 10 and 11 and bottom rows 38 and 39.
        EXPECT_EQ(snapshot.getPixelAt(50, 10), pressed ? dark : light);
        EXPECT_EQ(snapshot.getPixelAt(50, 39), pressed ? light : dark);
        EXPECT_FALSE(IsInked(snapshot, 10, 25));
        // Not at the component's origin, where the drawable is not.
        EXPECT_FALSE(IsInked(snapshot, 5, 1));
    }
}

TEST_F(DrawableLook, ADashedBorderLeavesGaps)
{
    LookComponent panel(100, 40);
    Read(panel.mLook, "dashed", true);
    EXPECT_TRUE(panel.mLook.mBorderDashed);
    EXPECT_FLOAT_EQ(panel.mLook.mDashLength, 0.06f);
    const juce::Image snapshot = panel.Snapshot();
    int changes = 0;
    for (int x = 1; x < 100; ++x)
        changes += IsInked(snapshot, x, 0) != IsInked(snapshot, x - 1, 0) ? 1 : 0;
    // Dashes and gaps of 6 pixels: about eight dashes along the top edge.
    EXPECT_GE(changes, 12);
    EXPECT_LE(changes, 20);
}

TEST_F(DrawableLook, AGlowFadesInwardsFromItsPathInLayers)
{
    InspectableDrawable drawable("glow");
    drawable.SetParentBounds(100, 100);
    juce::Image canvas = Canvas(100, 100);
    FillRecorder recorder(canvas);
    {
        juce::Graphics graphics(recorder);
        juce::Path square;
        square.addRectangle(10.0f, 10.0f, 80.0f, 80.0f);
        drawable.DrawGlow(graphics, square, juce::Colours::black, 4.0f, 2.0f);
    }
    // Widths 6 down to 2, each adding what exp(-(2i / 4)²) of the colour asks at its width.
    EXPECT_EQ(recorder.mFillAlphas, (std::vector<int>{5, 23, 75, 166, 255}));
    EXPECT_EQ(canvas.getPixelAt(10, 50).getAlpha(), 255);
    int previous = 256;
    for (int x = 10; x <= 12; ++x)
    {
        const int alpha = canvas.getPixelAt(x, 50).getAlpha();
        EXPECT_LT(alpha, previous) << "x " << x;
        previous = alpha;
    }
    // Outside the path and beyond the widest layer nothing is drawn.
    EXPECT_FALSE(IsInked(canvas, 9, 50));
    EXPECT_FALSE(IsInked(canvas, 14, 50));
}

TEST_F(DrawableLook, AnImageIsStretchedOverTheDrawableAndTinted)
{
    ScratchFolder resources;
    resources.WritePng("bitmap/night/dot.png", 2, 2, juce::Colour(kGreen));
    UseResources(resources.Folder());
    BrevoniImageManager::GetInstance()->SetSkin("night");

    LookComponent panel(100, 50);
    auto& picture = panel.AddExtra(std::make_unique<InspectableImage>("picture"));
    DrawableImage::GetDrawableImageAttribute(Case("picture"), picture, mContext);
    EXPECT_EQ(picture.mImageName, resources.Folder() + "bitmap/__SKIN__/dot.png");
    juce::Image snapshot = panel.Snapshot();
    EXPECT_EQ(FindInk(snapshot).mBounds, juce::Rectangle<int>(10, 10, 40, 20));
    EXPECT_EQ(snapshot.getPixelAt(30, 20).getARGB(), kGreen);

    auto& tinted = panel.AddExtra(std::make_unique<InspectableImage>("tinted"));
    DrawableImage::GetDrawableImageAttribute(Case("tinted-picture"), tinted, mContext);
    snapshot = panel.Snapshot();
    const juce::Colour expected = juce::Colour(kGreen).overlaidWith(juce::Colour(0x80000000u));
    EXPECT_NEAR(snapshot.getPixelAt(30, 20).getGreen(), expected.getGreen(), 1);
    EXPECT_EQ(snapshot.getPixelAt(30, 20).getAlpha(), 255);

    // A name the resources do not hold leaves the image as it was.
    DrawableImage::GetDrawableImageAttribute(Case("missing-picture"), tinted, mContext);
    EXPECT_EQ(tinted.mImageName, resources.Folder() + "bitmap/__SKIN__/dot.png");
}

TEST_F(DrawableLook, AParentWithoutSizeIsRefusedAndNoFractionGoesNonFinite)
{
    struct ParentCase
    {
        int mWidth;
        int mHeight;
        const char* mMessage;
    };
    for (const ParentCase& parent : {ParentCase{0, 50, "Parent Component WIDTH of drawable X is null"},
                                     ParentCase{50, 0, "Parent Component HEIGHT of drawable X is null"}})
    {
        InspectableDrawable drawable("X");
        drawable.SetParentBounds(parent.mWidth, parent.mHeight);
        EXPECT_EQ(ReadError(drawable, "border"), parent.mMessage);
        try
        {
            drawable.SetRelBounds(0, 0, 10, 10);
            ADD_FAILURE() << "relative bounds in an empty parent";
        }
        catch (const CException& error)
        {
            EXPECT_EQ(MessageOf(error), "Parent Bounds should be defined before parsing the line");
            EXPECT_NE(std::string(error.what()).find("Brevoni::JuceBrevoniLib::ADrawable::SetRelBounds"),
                      std::string::npos);
        }
        InspectableLine line("X");
        line.SetParentBounds(parent.mWidth, parent.mHeight);
        EXPECT_THROW(line.SetRelPoints(0, 1, 0, 1), CException);
        for (const float value : drawable.Floats())
            EXPECT_TRUE(std::isfinite(value));
    }

    // A drawable of no width keeps its lengths in pixels, and paints nothing amiss.
    LookComponent panel(100, 40);
    auto& empty = panel.AddExtra(std::make_unique<InspectableDrawable>("empty"));
    Read(empty, "sized-late");
    for (const float value : empty.Floats())
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(empty.mCornerSize, 8.0f);
    EXPECT_EQ(FindInk(panel.Snapshot()).mCount, 0);

    // A parent that shrinks to nothing and grows again keeps the radius as it was.
    LookComponent corner(200, 100);
    auto& rounded = corner.AddExtra(std::make_unique<InspectableDrawable>("corner"));
    Read(rounded, "corner");
    corner.setSize(0, 0);
    juce::Image canvas = Canvas(10, 10);
    {
        juce::Graphics graphics(canvas);
        rounded.Draw(graphics);
    }
    corner.setSize(200, 100);
    EXPECT_FLOAT_EQ(rounded.mCornerSize, 0.1f);
    EXPECT_TRUE(SamePixels(corner.Snapshot(), RoundedReference(200, 100, {0, 0, 100, 50}, 10.0f)));
}
} // namespace
