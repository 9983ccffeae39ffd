#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using namespace TestSupport;

namespace
{
class DrawableAttributes : public DrawableTest
{
protected:
    DrawableAttributes()
    {
        mContext.mNumericConstants = {{"W", 150.0}};
        mContext.mStringConstants = {{"STYLE_NAME", "LOOK"}};
        mContext.mPredefinedStyles = {{"LOOK", Case("LOOK")}, {"LINE", Case("LINE")}};
        mDrawable.SetParentBounds(150, 60);
    }

    std::string LineError(const std::string& inCase)
    {
        InspectableLine line(inCase);
        line.SetParentBounds(100, 100);
        try
        {
            DrawableLine::GetDrawableLineAttribute(Case(inCase), line, mContext);
            return "read";
        }
        catch (const CException& error)
        {
            return MessageOf(error);
        }
    }

    InspectableDrawable mDrawable{"look"};
};

TEST_F(DrawableAttributes, EveryReadResetsTheGradient)
{
    Read(mDrawable, "gradient");
    EXPECT_TRUE(mDrawable.mGradDown);
    EXPECT_EQ(mDrawable.mGradientColour.getARGB(), 0xFF102030u);
    EXPECT_EQ(mDrawable.mGradOutlineColour.getARGB(), 0xFF405060u);
    EXPECT_TRUE(mDrawable.mGradVerticalOutline);
    EXPECT_FLOAT_EQ(mDrawable.mGradientSize, 75.0f);
    EXPECT_TRUE(mDrawable.mGradInvertHover);
    EXPECT_EQ(mDrawable.mGradientDirection, 2);

    Read(mDrawable, "plain");
    EXPECT_FALSE(mDrawable.mGradDown);
    EXPECT_TRUE(IsUnsetColour(mDrawable.mGradientColour));
    EXPECT_TRUE(IsUnsetColour(mDrawable.mGradOutlineColour));
    EXPECT_FALSE(mDrawable.mGradVerticalOutline);
    EXPECT_FLOAT_EQ(mDrawable.mGradientSize, 0.0f);
    EXPECT_FALSE(mDrawable.mGradInvertHover);
    EXPECT_EQ(mDrawable.mGradientDirection, 1);

    // Directions are compared with their case.
    Read(mDrawable, "gradient-unknown-direction");
    EXPECT_EQ(mDrawable.mGradientDirection, 1);
}

TEST_F(DrawableAttributes, TheGradientColoursAreRecordedWhenAsked)
{
    Read(mDrawable, "gradient");
    EXPECT_TRUE(mContext.mUsedNames.empty());
    mContext.mRecordUsedNames = true;
    Read(mDrawable, "plain");
    EXPECT_TRUE(mContext.mUsedNames.empty());
    Read(mDrawable, "gradient");
    EXPECT_EQ(mContext.mUsedNames, (std::set<std::string>{"gradient-color", "grad-outline-color"}));
}

TEST_F(DrawableAttributes, TheFontGroupStartsFromTheLibraryFont)
{
    mDrawable.mUppercase = false;
    Read(mDrawable, "uppercase-zero");
    EXPECT_TRUE(mDrawable.mUppercase);

    // "resize-font" alone is not a font attribute.
    const juce::Font before = mDrawable.mFont;
    Read(mDrawable, "resize-font-only");
    EXPECT_TRUE(mDrawable.mResizeFont);
    EXPECT_EQ(mDrawable.mFont, before);

    mDrawable.mFont = AFont::GetInstance()->GetFont("RobotoCondensed-Regular.ttf");
    Read(mDrawable, "fontsize-only");
    EXPECT_EQ(mDrawable.mFont.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_NEAR(mDrawable.mFont.getHeightInPoints(), 20.0f, 0.01f);
    // Points per pixel of the drawable's 60-pixel height.
    EXPECT_NEAR(mDrawable.mRelFontSize, 20.0f / 60.0f, 1e-4f);

    Read(mDrawable, "bold-italic-font");
    EXPECT_TRUE(mDrawable.mFont.isBold());
    EXPECT_TRUE(mDrawable.mFont.isItalic());
    EXPECT_EQ(mDrawable.mFont.getTypefaceName(), "Roboto Condensed");
    EXPECT_NEAR(mDrawable.mFont.getHeightInPoints(), 12.0f, 0.01f);

    // The library's default font is checked under the family it stands for.
    Read(mDrawable, "bold-default-font");
    EXPECT_TRUE(mDrawable.mFont.isBold());

    // "bold" 0 does not take bold away; "italic" 0 does.
    Read(mDrawable, "bold-zero-on-bold-font");
    EXPECT_TRUE(mDrawable.mFont.isBold());
    Read(mDrawable, "italic-zero-on-italic-font");
    EXPECT_FALSE(mDrawable.mFont.isItalic());
    EXPECT_EQ(mDrawable.mFont.getTypefaceName(), "Roboto Condensed");
    EXPECT_FALSE(mDrawable.mResizeFont);
}

TEST_F(DrawableAttributes, MultilineAndFittedTextExcludeEachOther)
{
    Read(mDrawable, "fitted");
    EXPECT_TRUE(mDrawable.mFitted);
    EXPECT_FALSE(mDrawable.mMultiline);
    EXPECT_EQ(mDrawable.mFittedMaxLines, 2);
    EXPECT_FLOAT_EQ(mDrawable.mFittedMinHorizontalScale, 0.8f);

    Read(mDrawable, "multiline-not-fitted");
    EXPECT_TRUE(mDrawable.mMultiline);
    EXPECT_FALSE(mDrawable.mFitted);
    // Read only together with "text-fitted" alone.
    EXPECT_EQ(mDrawable.mFittedMaxLines, 2);

    // With "text-multiline" present, "text-fitted" is not applied.
    Read(mDrawable, "fitted-under-multiline");
    EXPECT_FALSE(mDrawable.mMultiline);
    EXPECT_FALSE(mDrawable.mFitted);
}

TEST_F(DrawableAttributes, BorderAndCornerSizesAreFractionsOfTheWidth)
{
    struct SizeCase
    {
        const char* mCase;
        std::function<void(const InspectableDrawable&)> mCheck;
    };
    const SizeCase cases[] = {
        {"border-150",
         [](const InspectableDrawable& inDrawable) {
             EXPECT_TRUE(inDrawable.mBorder);
             EXPECT_FLOAT_EQ(inDrawable.mBorderThickness, 0.02f);
         }},
        {"border-150-fixed",
         [](const InspectableDrawable& inDrawable) {
             EXPECT_FALSE(inDrawable.mBorderResize);
             EXPECT_FLOAT_EQ(inDrawable.mBorderThickness, 3.0f);
         }},
        {"border-on", [](const InspectableDrawable& inDrawable) {
             EXPECT_FLOAT_EQ(inDrawable.mBorderThickness, 1.0f / 150.0f);
         }},
        {"corner-size-only",
         [](const InspectableDrawable& inDrawable) {
             EXPECT_EQ(inDrawable.mCornerFlags, 15);
             EXPECT_FLOAT_EQ(inDrawable.mCornerSize, 8.0f / 150.0f);
         }},
        {"corner-number-15", [](const InspectableDrawable& inDrawable) { EXPECT_EQ(inDrawable.mCornerFlags, 0); }},
        {"corner-letters", [](const InspectableDrawable& inDrawable) { EXPECT_EQ(inDrawable.mCornerFlags, 9); }},
    };
    for (const SizeCase& sizeCase : cases)
    {
        SCOPED_TRACE(sizeCase.mCase);
        InspectableDrawable drawable(sizeCase.mCase);
        drawable.SetParentBounds(150, 60);
        Read(drawable, sizeCase.mCase);
        sizeCase.mCheck(drawable);
    }

    // Switching "border-resize" keeps the thickness in pixels.
    InspectableDrawable drawable("switch");
    drawable.SetParentBounds(150, 60);
    Read(drawable, "border-150-fixed");
    Read(drawable, "border-on");
    EXPECT_TRUE(drawable.mBorderResize);
    EXPECT_FLOAT_EQ(drawable.mBorderThickness, 1.0f / 150.0f);
}

TEST_F(DrawableAttributes, TextBoxJustificationAndRotation)
{
    Read(mDrawable, "text-box");
    EXPECT_EQ(mDrawable.GetText(), "Hi");
    EXPECT_EQ(mDrawable.mJustification, 33);
    EXPECT_FLOAT_EQ(mDrawable.mTextRelBounds.getX(), 10.0f / 150.0f);
    EXPECT_FLOAT_EQ(mDrawable.mTextRelBounds.getY(), 5.0f / 60.0f);
    EXPECT_FLOAT_EQ(mDrawable.mTextRelBounds.getWidth(), 50.0f / 150.0f);
    EXPECT_FLOAT_EQ(mDrawable.mTextRelBounds.getHeight(), 20.0f / 60.0f);

    // Without "text-rotate" the style is not even looked at.
    EXPECT_EQ(ReadError(mDrawable, "rotate-style-alone"), "read");
    EXPECT_FALSE(mDrawable.mTextRotateLeft);
    Read(mDrawable, "rotated-left");
    EXPECT_NEAR(mDrawable.mTextRotation, juce::MathConstants<float>::halfPi, 1e-5f);
    EXPECT_TRUE(mDrawable.mTextRotateLeft);
}

TEST_F(DrawableAttributes, JustificationAndCornerTexts)
{
    struct FlagCase
    {
        const char* mText;
        int mFlags;
    };
    for (const FlagCase& justification : {FlagCase{"tr", 10}, FlagCase{"c", 36}, FlagCase{"l", 33},
                                          FlagCase{"0x21", 33}, FlagCase{"0", 0}, FlagCase{"B", 20},
                                          FlagCase{"jb", 80}, FlagCase{"010", 8}})
        EXPECT_EQ(ADrawable::GetJustificationFromAttribute(justification.mText, "d"), justification.mFlags)
            << justification.mText;
    for (const FlagCase& corners : {FlagCase{"1", 15}, FlagCase{"0", 0}, FlagCase{"2", 0}, FlagCase{"15", 0},
                                    FlagCase{"a", 15}, FlagCase{"tR", 9}, FlagCase{"bl", 6}, FlagCase{"B", 2}})
        EXPECT_EQ(ADrawable::GetCornerFromAttribute(corners.mText, "drawable"), corners.mFlags) << corners.mText;
}

TEST_F(DrawableAttributes, StylesAndSkinsFeedTheLook)
{
    Read(mDrawable, "styled");
    EXPECT_EQ(mDrawable.mBgColour.getARGB(), 0xFF010203u);
    EXPECT_EQ(mDrawable.GetText(), "styled");
    // The drawable's style name may be a string constant.
    InspectableDrawable byConstant("constant");
    byConstant.SetParentBounds(10, 10);
    Read(byConstant, "styled-by-constant");
    EXPECT_EQ(byConstant.GetText(), "from the style");

    AColour::GetInstance()->LoadSkin(Case("day"), mContext);
    mContext.mCurrentSkin = "day";
    Read(mDrawable, "skin-text");
    EXPECT_EQ(mDrawable.mTextColourStyle, "label");
    EXPECT_EQ(mDrawable.mTextColour.getARGB(), 0xFF445566u);
    EXPECT_EQ(ReadError(mDrawable, "unknown-skin-style"), "This font style doesn't exist");
    mContext.mCurrentSkin = "dusk";
    EXPECT_EQ(ReadError(mDrawable, "skin-text"), "This skin doesn't exist");
}

TEST_F(DrawableAttributes, LinesAndArrows)
{
    InspectableLine half("half");
    half.SetParentBounds(100, 50);
    DrawableLine::GetDrawableLineAttribute(Case("arrow-half"), half, mContext);
    EXPECT_FALSE(half.mArrow);
    EXPECT_FALSE(half.mStraight);

    InspectableLine arrow("arrow");
    arrow.SetParentBounds(100, 50);
    DrawableLine::GetDrawableLineAttribute(Case("arrow"), arrow, mContext);
    EXPECT_TRUE(arrow.mArrow);
    EXPECT_FLOAT_EQ(arrow.mArrowWidth, 0.06f);
    EXPECT_FLOAT_EQ(arrow.mArrowLength, 0.2f);
    EXPECT_FLOAT_EQ(arrow.mRelPoints.mX2, 0.5f);
    EXPECT_FLOAT_EQ(arrow.mRelPoints.mY2, 1.0f);

    InspectableLine styled("styled");
    styled.SetParentBounds(100, 50);
    DrawableLine::GetDrawableLineAttribute(Case("line-styled"), styled, mContext);
    EXPECT_EQ(styled.mColour.getARGB(), 0xFF0A0B0Cu);
    EXPECT_FLOAT_EQ(styled.mThickness, 2.5f);
    // A line's style is named exactly.
    EXPECT_EQ(LineError("line-styled-by-constant"), "Style STYLE_NAME not existing");
}

TEST_F(DrawableAttributes, BadDescriptionsAreRefusedWithTheirReason)
{
    struct ErrorCase
    {
        const char* mCase;
        std::string mMessage;
    };
    const ErrorCase cases[] = {
        {"justify-lr", "2 horizontal flags in justification type for drawable look: \"lr\"."},
        {"justify-two-vertical", "2 vertical flags in justification type for drawable look: \"Bt\"."},
        {"justify-empty", "Bad justification type for drawable look: \"\"."},
        {"justify-too-long", "Bad justification type for drawable look: \"tlc\"."},
        {"justify-unknown", "Unknown justification flag 'x' for drawable look: \"tx\"."},
        {"corner-unknown", "Unknown Corner flag 'x' for drawable drawable: \"x\"."},
        {"corner-too-long", "Bad corner flag for drawable drawable: \"tlb\"."},
        {"multiline-and-fitted", "Component: look, text-multiline and text-fitted are exclusive."},
        {"bold-without-bold", "Component: look, bold type not available for the following font : "
                              "Brevoni<Regular> Available: [Regular]"},
        {"rotate-style-capital", "Component: look, text-rotate-style expected string value left."},
        {"infinite-thickness", "Component: look, border-thickness is not a finite number."},
    };
    for (const ErrorCase& error : cases)
    {
        InspectableDrawable drawable("look");
        drawable.SetParentBounds(150, 60);
        EXPECT_EQ(ReadError(drawable, error.mCase), error.mMessage) << error.mCase;
    }
    EXPECT_NE(ReadError(mDrawable, "bad-bool"), "read");
    EXPECT_EQ(LineError("line-without-x2"), "Attribute (x2) required not defined");

    // Fields read before the error keep their values.
    InspectableDrawable drawable("look");
    drawable.SetParentBounds(150, 60);
    ReadError(drawable, "rotate-style-capital");
    EXPECT_NEAR(drawable.mTextRotation, juce::MathConstants<float>::halfPi, 1e-5f);
}
} // namespace
