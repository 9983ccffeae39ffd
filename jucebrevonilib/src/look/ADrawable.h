#pragma once

#include "look/AColour.h"
#include "look/IDrawable.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The drawn look of a component: background colour or gradient in a square, rounded
// or tab-shaped rectangle, bevelled outline, border with its inner glow, and a text.
// Positions and sizes are fractions of the parent's size; thicknesses, radii and dash
// lengths are fractions of the drawable's own width, so that a resized component
// repaints its look without reading its description again.
class ADrawable : public IDrawable
{
public:
    explicit ADrawable(const std::string& inName);
    // Member-wise: the copy shares the font's typeface.
    ADrawable(const ADrawable& inOther) = default;
    ~ADrawable() override = default;

    void SetParentBounds(int inWidth, int inHeight) override;
    void Draw(juce::Graphics& inGraphics) override;
    // Takes the text colour of mTextColourStyle in that skin; an unknown skin or style throws.
    void SetSkin(const std::string& inSkin) override;
    void SetRoomShrink(float inShrink) override { mRoomShrink = inShrink; }
    virtual void SetText(const std::string& inText);
    virtual void SetTextColour(juce::Colour inColour);
    virtual const std::string& GetText() const;
    // Remembers the font's size relative to the drawable's height.
    virtual void SetFont(const juce::Font& inFont);
    // What a help display copies from the component that describes its look.
    const std::string& GetTooltip() const { return mTooltip; }
    // Read each time the help shows: a component registered for help by its first
    // text shows the new one from its next hover.
    void SetTooltip(const std::string& inTooltip) { mTooltip = inTooltip; }
    juce::Font GetScaledFont() const { return GetPaintFont(); }
    juce::Colour GetBackgroundColour() const { return mBgColour; }
    void SetBackgroundColour(juce::Colour inColour) { mBgColour = inColour; }
    // The gradient a widget gives an item to mark it; the outline settings are kept.
    void SetGradient(std::int32_t inDirection, bool inDown, juce::Colour inColour, float inSize, bool inInvertHover);
    juce::Colour GetTextColour() const { return mTextColour; }
    std::int32_t GetJustification() const { return mJustification; }
    void SetJustification(std::int32_t inJustification) { mJustification = inJustification; }
    // The border, for widgets that mark another component by its outline.
    bool HasBorder() const { return mBorder; }
    juce::Colour GetBorderColour() const { return mBorderColour; }
    void SetBorderColour(juce::Colour inColour) { mBorderColour = inColour; }
    // Draws the border at a thickness in pixels, which follows the drawable's width
    // when its border resizes with it.
    void SwitchBorderOn(float inThicknessInPixels);
    virtual void DrawBevelOutline(juce::Graphics& inGraphics, float inX, float inY, float inWidth, float inHeight,
                                  float inRadius, juce::Colour inLight, juce::Colour inDark, bool inPressed);

    // Pixels inside the parent; throws when the parent has no size.
    void SetRelBounds(int inX, int inY, int inWidth, int inHeight);

    // inOverride replaces the background colour unless it is the unset colour.
    void DrawBackground(juce::Graphics& inGraphics, bool inPressed, bool inHovered, juce::Colour inOverride,
                        bool inWithGradient);
    void DrawBorder(juce::Graphics& inGraphics);
    // An empty area stands for the drawable's rectangle.
    void DrawBorderRect(juce::Graphics& inGraphics, juce::Colour inColour, float inThickness,
                        juce::Rectangle<float> inArea);
    // A soft glow inside inPath, fading away from it over inGlowSize pixels.
    void DrawGlow(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour, float inGlowSize,
                  float inThickness);
    void DrawTextAndGlow(juce::Graphics& inGraphics, bool inUseEllipsis);

    struct MultilineLayout
    {
        juce::GlyphArrangement mGlyphs;
        // To be added to every glyph's y: the glyphs are laid out from baseline 0.
        float mVerticalOffset = 0.0f;
    };
    MultilineLayout LayoutMultilineText(const juce::String& inText, juce::Rectangle<int> inBox,
                                        bool inUseEllipsis) const;
    // Where the multiline layout of the current text lies, in the parent's coordinates.
    juce::Rectangle<float> GetMultilineTextBounds() const;

    // Multi-line text wraps inside the drawable; it excludes fitted text.
    void SetMultiline()
    {
        mMultiline = true;
        mFitted = false;
    }

    // The drawable's rectangle in the parent's pixels.
    juce::Rectangle<float> GetPixelBounds() const;
    // A length stored relative to the drawable's width, in pixels.
    float ToPixels(float inRelativeLength) const;

    // Reads the look from a description element. The parent's size must be set; with
    // inIgnoreBounds the drawable fills its parent whatever the element says.
    static void GetDrawableAttribute(const XMLNode* inElement, ADrawable& ioDrawable,
                                     const Brevoni::UIBuildContext& inContext, bool inIgnoreBounds);
    // A number, or one or two of the letters l, r, j, c, t, b: juce::Justification flags.
    static int GetJustificationFromAttribute(const std::string& inText, const std::string& inDrawableName);
    // 1 for all corners, or one or two of the letters a, t, b, l, r: 1 top, 2 bottom,
    // 4 left, 8 right.
    static int GetCornerFromAttribute(const std::string& inText, const std::string& inElementName);

protected:
    float PixelWidth() const;
    float PixelHeight() const;
    // Relative lengths need a drawable of some width; without one they stay pixels.
    bool CanHoldRelativeLengths() const;
    float ToRelativeLength(float inPixels) const;
    float BorderThicknessInPixels() const;
    juce::Font GetPaintFont() const;
    juce::Rectangle<int> GetTextBox() const;
    std::string GetDisplayedText() const;

    juce::Font mFont{15.0f};
    float mBorderThickness = 0.0f;
    float mInnerShadowRadius = 0.0f;
    // 0 dark inner shadow, 1 backlight, 2 linear backlight.
    std::int32_t mInnerShadowMode = 0;
    float mCornerSize = 0.0f;
    bool mBorderResize = true;
    // Off: the tab shape, rounded on top and open at the bottom.
    bool mBorderBottom = true;
    juce::Rectangle<float> mRelBounds{0.0f, 0.0f, 1.0f, 1.0f};
    // 1 top, 2 bottom, 4 left, 8 right: a corner is rounded when one of its sides is.
    std::int32_t mCornerFlags = 0;
    juce::Colour mBgColour{kUnsetColour};
    // 0 up, 1 down, 2 left, 3 right: the edge where the gradient starts.
    std::int32_t mGradientDirection = 0;
    bool mGradDown = false;
    juce::Colour mGradientColour{kUnsetColour};
    float mGradientSize = 1.0f;
    bool mGradInvertHover = false;
    juce::Colour mGradOutlineColour{kUnsetColour};
    bool mGradVerticalOutline = false;
    juce::Colour mBorderColour{kUnsetColour};
    bool mBorder = false;
    bool mBorderDashed = false;
    float mDashLength = 5.0f;
    bool mTextDisplay = true;
    std::string mTooltip;
    // Font point height per pixel of the drawable's height; negative while unknown.
    float mRelFontSize = -1.0f;
    bool mResizeFont = true;
    std::int32_t mJustification = juce::Justification::centred;
    std::string mText;
    float mTextRotation = 0.0f;
    bool mTextRotateLeft = false;
    juce::Rectangle<float> mTextRelBounds;
    bool mMultiline = false;
    bool mFitted = false;
    std::int32_t mFittedMaxLines = 1000;
    float mFittedMinHorizontalScale = 0.0f;
    juce::Colour mTextColour;
    std::string mTextColourStyle;
    bool mUppercase = false;
    bool mTextGlow = false;
    // Set before each paint by the component that draws this text.
    float mRoomShrink = 1.0f;
    // Whether mCornerSize and mDashLength are fractions of the width yet: they are read
    // as pixels until the drawable first has a width, and stay fractions when the
    // parent later shrinks to nothing and grows again.
    bool mLengthsRelative = false;

private:
    // Fills the fields from a description element.
    class AttributeReader;

    juce::Rectangle<float> GetSnappedBounds(juce::Graphics& inGraphics) const;
    juce::Path MakeShapePath(juce::Rectangle<float> inBounds, float inRadius) const;
    juce::ColourGradient MakeBackgroundGradient(juce::Colour inFill, bool inHovered) const;
    void DrawGradientOutline(juce::Graphics& inGraphics, juce::Rectangle<float> inBounds, float inRadius,
                             bool inPressed);
    void DrawInnerGlow(juce::Graphics& inGraphics, const juce::Path& inOutline, juce::Rectangle<float> inArea,
                       float inThickness);
    void DrawLinearBacklight(juce::Graphics& inGraphics, juce::Rectangle<float> inArea, float inGlowSize) const;
    juce::Font GetReadableFont(const juce::Font& inFont, const juce::String& inText, juce::Rectangle<int> inBox) const;
    void DrawFittedText(juce::Graphics& inGraphics, juce::Font inFont, const juce::String& inText,
                        juce::Rectangle<int> inBox) const;
    void DrawGlowingText(juce::Graphics& inGraphics, const juce::Font& inFont, const juce::String& inText,
                         juce::Rectangle<int> inBox) const;
    void AddFittedText(juce::GlyphArrangement& ioGlyphs, const juce::Font& inFont, const juce::String& inText,
                       juce::Rectangle<int> inBox) const;
    void ConvertLengthsToFractions();

    static void StrokeGlowLayers(juce::Graphics& inGraphics, const juce::Path& inPath, juce::Colour inColour,
                                 int inPeakAlpha, float inGlowSize, float inThickness);
};
} // namespace Brevoni::JuceBrevoniLib
