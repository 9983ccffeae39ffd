#include "PresetBrowser/search/FilterItem.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const juce::Colour kSideColour{0xFF1E1E23u};
constexpr float kCornerControl = 0.45f;

void StrokeCorner(juce::Graphics& ioGraphics, juce::Point<float> inFrom, juce::Point<float> inCorner,
                  juce::Point<float> inTo, float inRadius, juce::Colour inFromColour, juce::Colour inToColour)
{
    const juce::Point<float> control1 = inFrom + (inCorner - inFrom) * (1.0f - kCornerControl);
    const juce::Point<float> control2 = inTo + (inCorner - inTo) * (1.0f - kCornerControl);
    juce::Path path;
    path.startNewSubPath(inFrom);
    path.cubicTo(control1, control2, inTo);
    ioGraphics.setGradientFill(juce::ColourGradient(inFromColour, inFrom, inToColour, inTo, false));
    if (inRadius > 0.0f)
        ioGraphics.strokePath(path, juce::PathStrokeType(1.0f));
}
} // namespace

void FilterItem::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("filteritem", [](DeclarativeUI::ComponentCreation& ioCreation) {
        const ElementSettings settings = ReadElement(ioCreation.mElement, ioCreation.mBuilder.GetContext());
        auto item = std::make_unique<FilterItem>(ioCreation.mTitle, settings.mEditable);
        item->ApplyElement(settings);
        return static_cast<DeclarativeUI::SmartComponent*>(item.release());
    });
}

void FilterItem::SetDisabledTextColour(juce::Colour inColour)
{
    mDisabledTextColour = inColour;
    enablementChanged();
}

void FilterItem::SetDisabledColour(juce::Colour inColour)
{
    mDisabledVeilColour = inColour;
    enablementChanged();
}

void FilterItem::RemoveNamedImage(const std::string& inKey)
{
    mNamedImages.erase(std::remove_if(mNamedImages.begin(), mNamedImages.end(),
                                      [&inKey](const NamedImage& inImage) { return inImage.mKey == inKey; }),
                       mNamedImages.end());
    repaint();
}

void FilterItem::DrawBevelOutline(juce::Graphics& inGraphics, float inX, float inY, float inWidth, float inHeight,
                                  float inRadius, juce::Colour inLight, juce::Colour inDark, bool /*inPressed*/)
{
    if (!isEnabled())
        return;
    const juce::Rectangle<float> area = juce::Rectangle<float>(inX, inY, inWidth, inHeight).reduced(0.5f);
    const float radius = std::max(0.0f, std::min({inRadius - 0.5f, (inHeight - 1.0f) / 2.0f, (inWidth - 1.0f) / 2.0f}));
    const float left = area.getX();
    const float right = area.getRight();
    const float top = area.getY();
    const float bottom = area.getBottom();
    juce::Graphics::ScopedSaveState saved(inGraphics);
    inGraphics.setColour(inLight);
    inGraphics.drawLine(left + radius, top, right - radius, top, 1.0f);
    inGraphics.setColour(inDark);
    inGraphics.drawLine(left + radius, bottom, right - radius, bottom, 1.0f);
    inGraphics.setColour(kSideColour);
    inGraphics.drawLine(left, top + radius, left, bottom - radius, 1.0f);
    inGraphics.drawLine(right, top + radius, right, bottom - radius, 1.0f);
    StrokeCorner(inGraphics, {left + radius, top}, {left, top}, {left, top + radius}, radius, inLight, kSideColour);
    StrokeCorner(inGraphics, {right - radius, top}, {right, top}, {right, top + radius}, radius, inLight, kSideColour);
    StrokeCorner(inGraphics, {left, bottom - radius}, {left, bottom}, {left + radius, bottom}, radius, kSideColour,
                 inDark);
    StrokeCorner(inGraphics, {right, bottom - radius}, {right, bottom}, {right - radius, bottom}, radius, kSideColour,
                 inDark);
}
} // namespace Brevoni::JuceBrevoniLib
