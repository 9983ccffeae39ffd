#include "widgets/selectors/VocalFilterComponentXY.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/VocalFilterComponentXY";
constexpr juce::uint8 kDiscAlpha = 0x33;
constexpr juce::uint8 kPointAlpha = 0xCC;
} // namespace

void VocalFilterComponentXY::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("vocalfilter", [](DeclarativeUI::ComponentCreation& ioCreation) {
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
        return static_cast<DeclarativeUI::SmartComponent*>(new VocalFilterComponentXY(
            ioCreation.mTitle, &ioCreation.mBuilder, DeclarativeUI::ListedParamIds(parameters)));
    });
}

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& inName,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               const ParamIds& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    if (GetEntryCount() < 2)
        throw CException(inName + ": a vocal filter pad needs two parameters, X then Y", kLocation, __LINE__);
}

float VocalFilterComponentXY::GetPointScale() const
{
    return mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
}

// A pad out of sight keeps its old point and catches up when it is shown.
void VocalFilterComponentXY::Refresh()
{
    if (!isVisible() || !isShowing())
        return;
    mX = GetParameter(GetParamIdFromIdx(std::int32_t(0))).GetValue();
    mY = 1.0f - GetParameter(GetParamIdFromIdx(std::int32_t(1))).GetValue();
    repaint();
}

void VocalFilterComponentXY::ParamChanged(std::uint32_t /*inId*/)
{
    Refresh();
}

void VocalFilterComponentXY::ResetParameters(bool inNotify)
{
    IViewControlled::ResetParameters(inNotify);
    for (const ChildEntry& child : GetChildren())
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(child.mChild.get()))
            bound->ResetParameters(inNotify);
}

void VocalFilterComponentXY::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    Refresh();
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& inEvent)
{
    mDragging = true;
    SmartComponent::mouseDown(inEvent);
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& inEvent)
{
    mDragging = false;
    SmartComponent::mouseUp(inEvent);
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mDragging)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    float mx = inEvent.position.x;
    float my = inEvent.position.y;
    const float distance2 = (mx - cx) * (mx - cx) + (my - cy) * (my - cy);
    const float radius2 = cx * cy;
    if (distance2 > radius2)
    {
        const float pull = std::sqrt(distance2 / radius2);
        mx = cx + (mx - cx) / pull;
        my = cy + (my - cy) / pull;
    }
    if (w > 0.0f && h > 0.0f)
    {
        mX = mx / w;
        mY = my / h;
    }
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(0)), mX, false);
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(1)), 1.0f - mY, false);
    Refresh();
    SmartComponent::mouseDrag(inEvent);
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
}

// Children keep their place and take their share of the pad's size.
void VocalFilterComponentXY::UpdateChildrenBounds()
{
    const double w = getWidth();
    const double h = getHeight();
    for (const ChildEntry& entry : GetChildren())
    {
        SmartComponent& child = *entry.mChild;
        child.setSize(int(w * entry.mProportional[2] + 0.5), int(h * entry.mProportional[3] + 0.5));
    }
    Refresh();
}

void VocalFilterComponentXY::PaintComponent(juce::Graphics& inGraphics)
{
    const float k = GetPointScale();
    const float diameter = kPointDiameter * k;
    const float r = diameter / 2.0f;
    const int w = getWidth();
    const int h = getHeight();
    const float cx = float(w / 2);
    const float cy = float(h / 2);
    const float hx = (float(w) - diameter) * mX + r;
    const float hy = (float(h) - diameter) * mY + r;
    const float m = std::hypot(hx - cx, hy - cy);
    const juce::Colour colour = mForegroundColour;
    const juce::Rectangle<float> disc(cx - m, cy - m, 2.0f * m, 2.0f * m);
    inGraphics.setColour(colour);
    inGraphics.drawEllipse(disc, 2.0f * k);
    inGraphics.setColour(colour.withAlpha(kDiscAlpha));
    inGraphics.fillEllipse(disc);
    inGraphics.setColour(colour.withAlpha(kPointAlpha));
    inGraphics.fillEllipse(hx - r, hy - r, diameter, diameter);
}
} // namespace Brevoni::JuceBrevoniLib
