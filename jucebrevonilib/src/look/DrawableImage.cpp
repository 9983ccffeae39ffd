#include "look/DrawableImage.h"

#include "look/BrevoniImageManager.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
DrawableImage::DrawableImage(const std::string& inName)
    : ADrawable(inName)
{
}

void DrawableImage::Draw(juce::Graphics& inGraphics)
{
    const juce::Colour noOverride(kUnsetColour);
    DrawBackground(inGraphics, false, false, noOverride, false);
    DrawImage(inGraphics);
    if (!IsUnsetColour(mFgColour))
        DrawBackground(inGraphics, false, false, mFgColour, false);
    DrawBorder(inGraphics);
    DrawTextAndGlow(inGraphics, false);
}

bool DrawableImage::SetImagePath(const std::string& inPath)
{
    if (inPath.empty())
    {
        mImageName.clear();
        return true;
    }
    std::string found;
    if (!BrevoniImageManager::GetInstance()->FindImageFile(inPath, found, false, true))
        return false;
    mImageName = found;
    return true;
}

void DrawableImage::DrawImage(juce::Graphics& inGraphics) const
{
    if (mImageName.empty())
        return;
    BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    juce::Image* image = images->FindImage(mImageName);
    if (image == nullptr)
    {
        images->ReloadImage(mImageName);
        image = images->FindImage(mImageName);
    }
    if (image == nullptr || !image->isValid())
        return;
    const juce::Rectangle<float> bounds = GetPixelBounds();
    const juce::Rectangle<int> area(Brevoni::TruncateToInt32(bounds.getX()), Brevoni::TruncateToInt32(bounds.getY()),
                                    Brevoni::TruncateToInt32(bounds.getWidth()),
                                    Brevoni::TruncateToInt32(bounds.getHeight()));
    juce::Graphics::ScopedSaveState savedState(inGraphics);
    const float radius = ToPixels(mCornerSize);
    if (radius > 0.0f)
    {
        juce::Path corners;
        corners.addRoundedRectangle(area.toFloat(), radius);
        inGraphics.reduceClipRegion(corners);
    }
    inGraphics.drawImage(*image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void DrawableImage::GetDrawableImageAttribute(const XMLNode* inElement, DrawableImage& ioDrawable,
                                              const Brevoni::UIBuildContext& inContext)
{
    GetDrawableAttribute(inElement, ioDrawable, inContext, false);
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(inElement->first_attribute("predefined-style"),
                                                           inContext.mPredefinedStyles, inContext.mStringConstants);
    // An image that cannot be found leaves the look without it; the panel still shows.
    if (const XMLAttribute* image = Brevoni::GetAttributeNode("bg-image", inElement, style))
        ioDrawable.SetImagePath(Brevoni::ExpandConstants(image->value(), inContext.mStringConstants));
    ioDrawable.mFgColour = GetColourAttributeOrDefault("fg-color", inElement, style, ioDrawable.mFgColour, inContext);
}
} // namespace Brevoni::JuceBrevoniLib
