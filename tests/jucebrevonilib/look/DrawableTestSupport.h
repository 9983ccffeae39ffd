#pragma once

#include "look/ADrawable.h"
#include "look/DrawableImage.h"
#include "look/DrawableLine.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{
// The drawables with their fields in reach of the tests.
class InspectableDrawable : public Brevoni::JuceBrevoniLib::ADrawable
{
public:
    using ADrawable::ADrawable;
    using ADrawable::GetDisplayedText;
    using ADrawable::GetPaintFont;
    using ADrawable::mBgColour;
    using ADrawable::mBorder;
    using ADrawable::mBorderBottom;
    using ADrawable::mBorderColour;
    using ADrawable::mBorderDashed;
    using ADrawable::mBorderResize;
    using ADrawable::mBorderThickness;
    using ADrawable::mCornerFlags;
    using ADrawable::mCornerSize;
    using ADrawable::mDashLength;
    using ADrawable::mFitted;
    using ADrawable::mFittedMaxLines;
    using ADrawable::mFittedMinHorizontalScale;
    using ADrawable::mFont;
    using ADrawable::mGradDown;
    using ADrawable::mGradientColour;
    using ADrawable::mGradientDirection;
    using ADrawable::mGradientSize;
    using ADrawable::mGradInvertHover;
    using ADrawable::mGradOutlineColour;
    using ADrawable::mGradVerticalOutline;
    using ADrawable::mInnerShadowMode;
    using ADrawable::mInnerShadowRadius;
    using ADrawable::mJustification;
    using ADrawable::mMultiline;
    using ADrawable::mRelBounds;
    using ADrawable::mRelFontSize;
    using ADrawable::mResizeFont;
    using ADrawable::mText;
    using ADrawable::mTextColour;
    using ADrawable::mTextColourStyle;
    using ADrawable::mTextDisplay;
    using ADrawable::mTextGlow;
    using ADrawable::mTextRelBounds;
    using ADrawable::mTextRotateLeft;
    using ADrawable::mTextRotation;
    using ADrawable::mUppercase;

    // Every float the drawable keeps, for checks that none went non-finite.
    std::vector<float> Floats() const
    {
        return {mBorderThickness,       mInnerShadowRadius,      mCornerSize,           mRelBounds.getX(),
                mRelBounds.getY(),      mRelBounds.getWidth(),   mRelBounds.getHeight(), mGradientSize,
                mDashLength,            mRelFontSize,            mTextRotation,          mTextRelBounds.getX(),
                mTextRelBounds.getY(),  mTextRelBounds.getWidth(), mTextRelBounds.getHeight(),
                mFittedMinHorizontalScale};
    }
};

class InspectableLine : public Brevoni::JuceBrevoniLib::DrawableLine
{
public:
    using DrawableLine::DrawableLine;
    using DrawableLine::mArrow;
    using DrawableLine::mArrowLength;
    using DrawableLine::mArrowWidth;
    using DrawableLine::mColour;
    using DrawableLine::mRelPoints;
    using DrawableLine::mStraight;
    using DrawableLine::mThickness;
};

class InspectableImage : public Brevoni::JuceBrevoniLib::DrawableImage
{
public:
    using DrawableImage::DrawableImage;
    using DrawableImage::mFgColour;
    using DrawableImage::mImageName;
};

// A component that paints its own look as a panel does (background with or without
// gradient, border, text) and then its extra drawables, resizing them with itself.
class LookComponent : public juce::Component
{
public:
    LookComponent(int inWidth, int inHeight) { setSize(inWidth, inHeight); }

    template <typename Drawable>
    Drawable& AddExtra(std::unique_ptr<Drawable> inDrawable)
    {
        Drawable& added = *inDrawable;
        added.SetParentBounds(getWidth(), getHeight());
        mExtras.push_back(std::move(inDrawable));
        return added;
    }

    void resized() override
    {
        mLook.SetParentBounds(getWidth(), getHeight());
        for (const auto& extra : mExtras)
            extra->SetParentBounds(getWidth(), getHeight());
    }

    void paint(juce::Graphics& inGraphics) override
    {
        mLook.DrawBackground(inGraphics, mPressed, false, juce::Colour(Brevoni::JuceBrevoniLib::kUnsetColour),
                             mWithGradient);
        mLook.DrawBorder(inGraphics);
        mLook.DrawTextAndGlow(inGraphics, false);
        for (const auto& extra : mExtras)
            extra->Draw(inGraphics);
    }

    juce::Image Snapshot() { return createComponentSnapshot(getLocalBounds(), true, 1.0f); }

    InspectableDrawable mLook{"look"};
    bool mWithGradient = false;
    bool mPressed = false;
    std::vector<std::unique_ptr<Brevoni::JuceBrevoniLib::IDrawable>> mExtras;
};

// A software renderer that notes the alpha of every path it fills.
class FillRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FillRecorder(const juce::Image& inImage)
        : LowLevelGraphicsSoftwareRenderer(inImage)
    {
    }

    void setFill(const juce::FillType& inFill) override
    {
        mFill = inFill;
        LowLevelGraphicsSoftwareRenderer::setFill(inFill);
    }

    void fillPath(const juce::Path& inPath, const juce::AffineTransform& inTransform) override
    {
        mFillAlphas.push_back(mFill.colour.getAlpha());
        LowLevelGraphicsSoftwareRenderer::fillPath(inPath, inTransform);
    }

    std::vector<int> mFillAlphas;

private:
    juce::FillType mFill;
};

// Drawables read from the cases of fixtures/drawables.xml.
class DrawableTest : public InterfaceTest
{
protected:
    Brevoni::XMLNode* Case(const std::string& inName) const { return mFixture.GetCase(inName); }

    void Read(Brevoni::JuceBrevoniLib::ADrawable& ioDrawable, const std::string& inCase, bool inIgnoreBounds = false)
    {
        Brevoni::JuceBrevoniLib::ADrawable::GetDrawableAttribute(Case(inCase), ioDrawable, mContext, inIgnoreBounds);
    }

    // The message of the error reading the case raises, or "read".
    std::string ReadError(Brevoni::JuceBrevoniLib::ADrawable& ioDrawable, const std::string& inCase)
    {
        try
        {
            Read(ioDrawable, inCase);
            return "read";
        }
        catch (const Brevoni::CException& error)
        {
            return MessageOf(error);
        }
    }

    Brevoni::UIBuildContext mContext;
    FixtureDocument mFixture{"drawables.xml"};
};

inline bool IsInked(const juce::Image& inImage, int inX, int inY)
{
    return inImage.getPixelAt(inX, inY).getAlpha() != 0;
}
} // namespace TestSupport
