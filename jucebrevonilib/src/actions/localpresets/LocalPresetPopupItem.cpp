#include "actions/localpresets/LocalPresetPopupItem.h"

#include "look/AFont.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kIconFontFile = "Brevoni.ttf";
constexpr float kDeleteArea = 0.85f;

juce::Colour Lightened(juce::Colour inColour)
{
    const auto lighten = [](juce::uint8 inValue) {
        return static_cast<juce::uint8>(255.0 - (255.0 - inValue) * 0.8333333);
    };
    return juce::Colour(lighten(inColour.getRed()), lighten(inColour.getGreen()), lighten(inColour.getBlue()),
                        inColour.getAlpha());
}
} // namespace

LocalPresetPopupItem::LocalPresetPopupItem(const std::string& inText, LocalPresetMenu& ioMenu, bool inDeletable,
                                           bool inCurrent)
    : SmartComponent(inText), mMenu(ioMenu), mText(inText), mDeletable(inDeletable), mCurrent(inCurrent)
{
    // A missing icon font costs the glyph, not the menu.
    try
    {
        mIconFont = AFont::GetInstance()->GetFont(kIconFontFile);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Local preset menu without its icon font: " << inError.what());
    }
    SetHoverColour(ioMenu.mHoverColour);
    setRepaintsOnMouseActivity(!ioMenu.mHoverColour.isTransparent());
    if (mCurrent)
        SetBackgroundColour(Lightened(ioMenu.mHoverColour));
    setSize(GetIdealWidth(), mMenu.mItemHeight);
}

int LocalPresetPopupItem::GetIdealWidth() const
{
    return static_cast<int>(std::ceil(mMenu.mFont.getStringWidthFloat(mText)) + 50.0 * GetScale());
}

bool LocalPresetPopupItem::IsHighlightedByMenu() const
{
    const auto* wrapper = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return wrapper != nullptr && wrapper->isItemHighlighted();
}

void LocalPresetPopupItem::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    const int width = getWidth();
    const int height = getHeight();
    const int innerHeight = height - 2;
    const int innerWidth = width < 3 || height < 3 ? 0 : width - 2;
    const int left = std::min(innerWidth, innerHeight * 5 / 4);
    const int margin = mDeletable ? static_cast<int>(width * 0.12) + 3 : 3;
    inGraphics.setFont(mMenu.mFont);
    inGraphics.setColour(IsHighlightedByMenu() || mCurrent ? mMenu.mHighlightTextColour : mMenu.mTextColour);
    inGraphics.drawFittedText(mText, left + 1, 1, innerWidth - left - std::min(innerWidth - left, margin),
                              innerHeight, juce::Justification::centredLeft, 1);
    if (!mDeletable)
        return;
    inGraphics.setFont(mIconFont.withHeight(static_cast<float>(height) * 0.75f));
    inGraphics.drawText(juce::String::charToString(kDeleteGlyph), static_cast<int>(width * 0.88), 0,
                        static_cast<int>(width * 0.1), height, juce::Justification::centred);
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& inEvent)
{
    if (mDeletable && static_cast<float>(inEvent.x) > static_cast<float>(getWidth()) * kDeleteArea)
        mMenu.mDeleteRequested = true;
    SmartComponent::mouseDown(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
