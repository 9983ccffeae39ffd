#include "widgets/sliders/SoftImageKnob.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <climits>

namespace Brevoni::JuceBrevoniLib
{
void SoftImageKnob::RegisterImageKnobSlots()
{
    RegisterSlot<void(const std::string&)>("SetBgImageColor", [this](const std::string& inText) {
        mBgImageColor = GetColourFromHexString(inText);
        repaint();
    });
    RegisterSlot<void(const std::string&)>("SetSpanHoverImageColor", [this](const std::string& inText) {
        mSpanHoverImageColor = GetColourFromHexString(inText);
        if (mHoverPart == kHoverRing)
            repaint();
    });
}

void SoftImageKnob::RegisterNamedImage(const char* inKey, const std::string& inPath)
{
    if (!AddImage(inKey, inPath, false))
        BREVONI_THROW("Can't find " + std::string(inKey) + " " + inPath + " for component " + getName().toStdString());
}

void SoftImageKnob::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    SoftKnob::ReadViewAttributes(inNode, ioContext);
    RegisterImageKnobSlots();
    const XMLNode* style = GetPredefinedStyleNode(inNode.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto text = [&](const char* inName) {
        return GetStringAttributeOrDefault(inName, &inNode, style, "", ioContext.mStringConstants);
    };
    const auto integer = [&](const char* inName, std::int32_t inDefault) {
        return GetIntAttribute(inName, &inNode, style, inDefault, ioContext, INT_MAX);
    };
    mBgImageColor = GetColourAttributeOrDefault("bg-image-color", &inNode, style, mBgImageColor, ioContext);
    const std::string centre = text("center-image");
    if (!centre.empty())
        RegisterNamedImage("center-image", centre);
    const std::string centreHover = text("center-hover-image");
    if (!centreHover.empty())
        RegisterNamedImage("center-hover-image", centreHover);
    else if (!centre.empty())
        RegisterNamedImage("center-hover-image", centre);
    const std::string spanHover = text("span-hover-image");
    if (!spanHover.empty())
        RegisterNamedImage("span-hover-image", spanHover);
    mCenterImageX = integer("center-image-x", mCenterImageX);
    mCenterImageY = integer("center-image-y", mCenterImageY);
    mCenterImageW = integer("center-image-w", mCenterImageW);
    mCenterImageH = integer("center-image-h", mCenterImageH);
    mSpanHoverImageColor
        = GetColourAttributeOrDefault("span-hover-image-color", &inNode, style, mSpanHoverImageColor, ioContext);
}

void SoftImageKnob::UpdateAfterChildrenLoading()
{
    SoftKnob::UpdateAfterChildrenLoading();
    juce::Image* centre = GetImage("center-image");
    if (centre == nullptr)
        return;
    if (mCenterImageW == -1)
        mCenterImageW = centre->getWidth();
    if (mCenterImageH == -1)
        mCenterImageH = centre->getHeight();
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& inEvent)
{
    SoftKnob::mouseEnter(inEvent);
    repaint();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& inEvent)
{
    SoftKnob::mouseExit(inEvent);
    repaint();
}

void SoftImageKnob::DrawTinted(juce::Graphics& ioGraphics, const juce::Image& inImage, juce::Rectangle<float> inArea,
                               juce::Colour inTint)
{
    ioGraphics.setColour(juce::Colours::white);
    ioGraphics.drawImage(inImage, inArea);
    if (IsUnsetColour(inTint) || inTint.getAlpha() == 0)
        return;
    ioGraphics.setColour(inTint);
    ioGraphics.drawImage(inImage, inArea, juce::RectanglePlacement::stretchToFit, true);
}

void SoftImageKnob::DrawBackgroundImage(juce::Graphics& ioGraphics)
{
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    if (juce::Image* background = GetImage("bg-image"))
        DrawTinted(ioGraphics, *background, area, mBgImageColor);
    if (!IsPointerOverRing())
        return;
    juce::Image* hover = GetImage("span-hover-image");
    if (hover == nullptr)
        return;
    if (IsUnsetColour(mSpanHoverImageColor))
    {
        ioGraphics.setColour(juce::Colours::white);
        ioGraphics.drawImage(*hover, area);
    }
    else if (mSpanHoverImageColor.getAlpha() != 0)
    {
        ioGraphics.setColour(mSpanHoverImageColor);
        ioGraphics.drawImage(*hover, area, juce::RectanglePlacement::stretchToFit, true);
    }
}

juce::Rectangle<int> SoftImageKnob::GetCenterImageBounds() const
{
    const float scale = mInitialHeight > 0 ? float(getHeight()) / float(mInitialHeight) : 1.0f;
    return juce::Rectangle<float>(float(mCenterImageX), float(mCenterImageY), float(mCenterImageW),
                                  float(mCenterImageH))
        .transformedBy(juce::AffineTransform::scale(scale))
        .toNearestInt();
}

void SoftImageKnob::DrawCenter(juce::Graphics& ioGraphics, bool inHovered, bool inEnabled)
{
    if (juce::Image* image = GetImage(inHovered ? "center-hover-image" : "center-image"))
        DrawTinted(ioGraphics, *image, GetCenterImageBounds().toFloat(), GetOverlayColour());
    DrawCenterValue(ioGraphics, inEnabled);
}
} // namespace Brevoni::JuceBrevoniLib
