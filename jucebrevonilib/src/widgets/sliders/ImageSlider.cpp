#include "widgets/sliders/ImageSlider.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
ImageSlider::ImageSlider(const std::string& inName, const ISliderAttribute& inAttributes,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : ISlider(inName, inAttributes, inGenerator, inIds)
{
}

std::int32_t ImageSlider::FrameCountFromPath(const std::string& inPath, const std::string& inAttribute,
                                             const std::string& inComponentName)
{
    const std::size_t dot = inPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && inPath.find('\\', dot) == std::string::npos;
    const std::string stem = hasExtension ? inPath.substr(0, dot) : inPath;
    const std::size_t underscore = stem.rfind('_');
    const std::string rest = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    if (!rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '-'
                          || rest.front() == '+'))
    {
        std::size_t used = 0;
        const int count = std::stoi(rest, &used);
        if (used == rest.size())
            return count;
    }
    BREVONI_THROW(inComponentName + ": Attribute (" + inAttribute + ") required not defined");
}

std::int32_t ImageSlider::FrameOf(float inValue, std::int32_t inCount)
{
    if (inCount <= 0)
        return 1;
    const auto frame = static_cast<std::int32_t>(std::trunc(static_cast<float>(inCount) * inValue));
    return std::max(std::min(frame, inCount - 1), 0) + 1;
}

void ImageSlider::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inNode.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const std::string name = getName().toStdString();
    const auto text = [&](const char* inAttribute) {
        return GetStringAttributeOrDefault(inAttribute, &inNode, style, "", ioContext.mStringConstants);
    };
    const auto count = [&](const char* inAttribute, const std::string& inPath) {
        const std::int32_t given = GetIntAttribute(inAttribute, &inNode, style, -1, ioContext, INT_MAX);
        return given != -1 ? given : FrameCountFromPath(inPath, inAttribute, name);
    };
    const std::string image = GetStringAttribute("image", &inNode, style, ioContext.mStringConstants, name);
    mImageCount = count("image-nb", image);
    if (!AddImageStrip("image", image))
        BREVONI_THROW("Can't find image strip " + image + " for slider " + name);
    SetImage("image");
    if (const std::string hover = text("hover-image"); !hover.empty())
    {
        if (!AddImageStrip("hover-image", hover))
            BREVONI_THROW("Can't find (hover) image strip " + hover + " for slider " + name);
        mHasHoverImage = true;
    }
    const std::string marker = text("marker-image");
    if (marker.empty())
        return;
    mMarkerCount = count("marker-image-nb", marker);
    if (!AddImageStrip("marker-image", marker))
        BREVONI_THROW("Can't find marker image strip " + marker + " for slider " + name);
    mMarkerX = GetIntAttribute("marker-x", &inNode, style, 0, ioContext, INT_MAX);
    mMarkerY = GetIntAttribute("marker-y", &inNode, style, 0, ioContext, INT_MAX);
    std::int32_t width = 0;
    std::int32_t height = 0;
    LoadIndexedImageSize("marker-image", 1, width, height);
    mMarkerWidth = GetIntAttribute("marker-w", &inNode, style, width, ioContext, INT_MAX);
    mMarkerHeight = GetIntAttribute("marker-h", &inNode, style, height, ioContext, INT_MAX);
}

// Takes the size of one frame rather than of the whole strip.
void ImageSlider::SetImage(const std::string& inKey)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const bool found = mImageCount < 2 ? LoadImageSize(inKey, width, height)
                                       : LoadIndexedImageSize("image", 1, width, height);
    if (found)
        setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

void ImageSlider::ShowFrameOfValue()
{
    const std::int32_t frame = FrameOf(GetDisplayValue(GetPaintedParamId()), mImageCount);
    if (frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        repaint();
    }
}

void ImageSlider::ParamChanged(std::uint32_t inId)
{
    ISlider::ParamChanged(inId);
    if (inId != GetPaintedParamId())
        return;
    if (mImageCount == 0)
    {
        mCurrentFrame = 1;
        repaint();
        return;
    }
    ShowFrameOfValue();
}

void ImageSlider::SetParamIdxToPaint(std::int64_t inIndex)
{
    ISlider::SetParamIdxToPaint(inIndex);
    ShowFrameOfValue();
}

void ImageSlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    mHovered = true;
    ISlider::mouseEnter(inEvent);
}

void ImageSlider::mouseExit(const juce::MouseEvent& inEvent)
{
    mHovered = false;
    ISlider::mouseExit(inEvent);
}

bool ImageSlider::hitTest(int inX, int inY)
{
    if (IsAlphaHitTestOff())
        return true;
    const juce::Image frame = GetImageStripFrame("image", mCurrentFrame);
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const auto x = static_cast<int>(std::trunc(static_cast<double>(frame.getWidth()) / getWidth() * inX));
    const auto y = static_cast<int>(std::trunc(static_cast<double>(frame.getHeight()) / getHeight() * inY));
    if (x < 0 || y < 0 || x >= frame.getWidth() || y >= frame.getHeight())
        return false;
    return frame.getPixelAt(x, y).getAlpha() >= 64;
}

void ImageSlider::PaintComponent(juce::Graphics& ioGraphics)
{
    if (mImageCount <= 0)
        return;
    ioGraphics.setColour(juce::Colours::white);
    const char* strip = mHasHoverImage && mHovered ? "hover-image" : "image";
    DrawTintedImage(ioGraphics, GetImageStripFrame(strip, mCurrentFrame), getLocalBounds(), GetLearnOverlayColour());
}

void ImageSlider::DrawTintedImage(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea,
                                  juce::Colour inTint)
{
    if (!inImage.isValid())
        return;
    const auto draw = [&](bool inFillAlpha) {
        ioGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), 0, 0,
                             inImage.getWidth(), inImage.getHeight(), inFillAlpha);
    };
    draw(false);
    const bool enabled = IsEnabledWithAncestors();
    const juce::Colour layers[] = {
        inTint,
        enabled && isMouseOver(false) ? mHoverColour : juce::Colours::transparentBlack,
        mForegroundColour,
        enabled ? juce::Colours::transparentBlack : mDisabledVeilColour,
    };
    for (const juce::Colour layer : layers)
        if (layer.getAlpha() != 0)
        {
            ioGraphics.setColour(layer);
            draw(true);
        }
}

juce::Rectangle<int> ImageSlider::GetMarkerBounds() const
{
    const double scale = mInitialHeight > 0 ? static_cast<double>(getHeight()) / mInitialHeight : 1.0;
    const auto scaled = [scale](std::int32_t inLength) { return static_cast<int>(std::trunc(inLength * scale)); };
    return {scaled(mMarkerX), scaled(mMarkerY), scaled(mMarkerWidth), scaled(mMarkerHeight)};
}

void ImageSlider::DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                                  juce::Colour inOverlay)
{
    if (mMarkerCount <= 0)
        return;
    ioGraphics.setColour(inColour);
    DrawTintedImage(ioGraphics, GetImageStripFrame("marker-image", FrameOf(inPosition, mMarkerCount)),
                    GetMarkerBounds(), inOverlay);
}

void ImageSlider::RepaintValueMarkers(float /*inA*/, float /*inB*/)
{
    repaint(GetMarkerBounds());
}
} // namespace Brevoni::JuceBrevoniLib
