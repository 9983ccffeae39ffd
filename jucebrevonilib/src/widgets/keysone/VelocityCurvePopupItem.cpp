#include "widgets/keysone/VelocityCurvePopupItem.h"

#include "look/AFont.h"
#include "widgets/keysone/VelocityCurvePresetMenu.h"

#include "basictools/CLog.h"

#include <exception>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Without the icon font the mark is drawn in the default font rather than the popup failing.
juce::Font IconFont()
{
    try
    {
        return AFont::GetInstance()->GetFont("Brevoni.ttf");
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, inError.what());
        return {};
    }
}
} // namespace

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& inName, bool inIsUser,
                                               VelocityCurvePresetMenu& inMenu)
    : mPresetName(inName), mIsUser(inIsUser), mMenu(inMenu), mIconFont(IconFont())
{
    setName(inName);
}

void VelocityCurvePopupItem::SetLook(const juce::Font& inFont, juce::Colour inText, juce::Colour inHighlightText,
                                     juce::Colour inHover)
{
    mFont = inFont;
    mTextColour = inText;
    mHighlightTextColour = inHighlightText;
    mHoverColour = inHover;
}

void VelocityCurvePopupItem::SetSize(int inWidth, int inHeight)
{
    mWidth = inWidth;
    mHeight = inHeight;
}

juce::Colour VelocityCurvePopupItem::GetSelectedBackground() const
{
    const auto lighten = [](juce::uint8 inChannel) { return juce::uint8(255.0f - (255.0f - float(inChannel)) * 0.8333333f); };
    return juce::Colour(lighten(mHoverColour.getRed()), lighten(mHoverColour.getGreen()),
                        lighten(mHoverColour.getBlue()), mHoverColour.getAlpha());
}

void VelocityCurvePopupItem::getIdealSize(int& outWidth, int& outHeight)
{
    outWidth = mWidth;
    outHeight = mHeight;
}

void VelocityCurvePopupItem::paint(juce::Graphics& inGraphics)
{
    const bool highlighted = isItemHighlighted();
    if (mSelected)
        inGraphics.fillAll(GetSelectedBackground());
    else if (highlighted)
        inGraphics.fillAll(mHoverColour);
    const float width = float(getWidth());
    const float height = float(getHeight());
    inGraphics.setColour(highlighted || mSelected ? mHighlightTextColour : mTextColour);
    inGraphics.setFont(mFont.withHeight(0.55f * height));
    inGraphics.drawText(mPresetName, juce::Rectangle<float>(0.09f * width, 0.0f, float(int(0.9f * width)), height),
                        juce::Justification::centredLeft, true);
    if (!mIsUser)
        return;
    inGraphics.setFont(mIconFont.withHeight(0.7f * height));
    inGraphics.drawText(juce::String::charToString(kDeleteGlyph),
                        juce::Rectangle<float>(float(int(0.9f * width)), 0.0f, 0.1f * width, height),
                        juce::Justification::centred, false);
}

// The menu still reports the item as chosen once the click completes.
void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& inEvent)
{
    if (mIsUser && float(juce::roundToInt(inEvent.position.x)) > kDeleteZone * float(getWidth()))
        mMenu.RequestDelete();
}
} // namespace Brevoni::JuceBrevoniLib
