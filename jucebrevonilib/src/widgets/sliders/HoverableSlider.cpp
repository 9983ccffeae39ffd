#include "widgets/sliders/HoverableSlider.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateHoverableSlider(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    const SliderAttributes attributes = Slider::GetSliderAttribute(element, ioCreation.mTitle, context);
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    ThrowIfAttributeMissing(GetAttributeNode(HoverableSlider::kHoverKey, &element, style), __FILE__, __LINE__,
                            HoverableSlider::kHoverKey, ioCreation.mTitle);
    auto slider = std::make_unique<HoverableSlider>(ioCreation.mTitle, attributes, &ioCreation.mBuilder,
                                                    parameters.mId);
    slider->InitFromNode(element, ioCreation.mTitle, "slider", ioCreation.mBuilder.GetMidiAssignmentManager(),
                         context, parameters, true);
    slider->SetHitRadius(static_cast<float>(GetDoubleAttribute("hit-radius", &element, style, 1.0, context, 1e9)));
    slider->SetHoverStrip(
        GetStringAttributeOrDefault(HoverableSlider::kHoverKey, &element, style, "", context.mStringConstants));
    return slider.release();
}

juce::Rectangle<float> Centred(juce::Rectangle<float> inArea, float inFraction)
{
    return {inArea.getWidth() * (1.0f - inFraction) * 0.5f, inArea.getHeight() * (1.0f - inFraction) * 0.5f,
            inFraction * inArea.getWidth(), inFraction * inArea.getHeight()};
}
} // namespace

HoverableSlider::HoverableSlider(const std::string& inTitle, const SliderAttributes& inAttributes,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : Slider(inTitle, inAttributes, inGenerator, inParamId)
{
}

HoverableSlider::~HoverableSlider() = default;

void HoverableSlider::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("hoverable_knob", CreateHoverableSlider);
}

void HoverableSlider::SetHoverStrip(const std::string& inPath)
{
    if (!AddImageStrip(kHoverKey, inPath))
        BREVONI_THROW("Can't find image strip " + inPath + " for slider " + getName().toStdString());
    const int normalWidth = GetImageStripFrame(kNormalKey, 1).getWidth();
    const int hoverWidth = GetImageStripFrame(kHoverKey, 1).getWidth();
    SetImage(normalWidth > hoverWidth ? kNormalKey : kHoverKey);
}

void HoverableSlider::PaintComponent(juce::Graphics& inGraphics)
{
    const juce::Image frame = GetImageStripFrame(mCurrentKey, GetCurrentFrame());
    if (frame.isNull())
        return;
    juce::Rectangle<float> area = getLocalBounds().toFloat();
    if (mCurrentKey == kNormalKey)
    {
        const int hoverWidth = GetImageStripFrame(kHoverKey, GetCurrentFrame()).getWidth();
        if (hoverWidth > 0)
            area = Centred(area, static_cast<float>(frame.getWidth()) / static_cast<float>(hoverWidth));
    }
    inGraphics.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, false);
    if (GetEntryCount() > 0 && GetOverlay(0).PaintOverlay(inGraphics))
        inGraphics.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
    inGraphics.setColour(GetForegroundColour());
    inGraphics.drawImage(frame, area, juce::RectanglePlacement::stretchToFit, true);
}

bool HoverableSlider::hitTest(int inX, int inY)
{
    const float radius = static_cast<float>(getWidth()) * 0.5f;
    const float dx = static_cast<float>(inX) - radius;
    const float dy = static_cast<float>(inY) - static_cast<float>(getHeight()) * 0.5f;
    if (!(dx * dx + dy * dy < radius * radius * mHitRadius))
        return false;
    if (mAlphaHitTestOff || (GetStyle() != kRotaryKnob && GetStyle() != kVerticalFader))
        return true;
    const juce::Image frame = GetImageStripFrame(kNormalKey, GetCurrentFrame());
    if (frame.isNull())
        return true;
    const int px = inX * frame.getWidth() / getWidth();
    const int py = inY * frame.getHeight() / getHeight();
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    return frame.getPixelAt(px, py).getAlpha() > 63;
}

void HoverableSlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    mCurrentKey = kHoverKey;
    repaint();
    Slider::mouseEnter(inEvent);
}

void HoverableSlider::mouseExit(const juce::MouseEvent& inEvent)
{
    mCurrentKey = kNormalKey;
    repaint();
    Slider::mouseExit(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
