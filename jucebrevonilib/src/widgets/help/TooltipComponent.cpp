#include "widgets/help/TooltipComponent.h"

#include "look/AColour.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kGapToTarget = 5;
} // namespace

TooltipComponent::TooltipComponent(const std::string& inName) : SmartComponent(inName)
{
    setInterceptsMouseClicks(false, true);
}

void TooltipComponent::ShowItems(const DeclarativeUI::ParamDisplayInfos& inRecords)
{
    if (inRecords.empty())
        return;
    const auto preferred = std::find_if(inRecords.begin(), inRecords.end(),
                                        [](const DeclarativeUI::ParamDisplayInfo& inRecord) { return inRecord.mPreferred; });
    const DeclarativeUI::ParamDisplayInfo& chosen = preferred != inRecords.end() ? *preferred : inRecords.front();
    const juce::Colour colour(chosen.mColour);
    SetTextColour(colour == juce::Colour(kUnsetColour) ? mDefaultTextColour : colour);
    if (chosen.mText.empty())
        return;
    mHeight = static_cast<float>(getHeight());
    const float textWidth = std::ceil(mPopupFont.getStringWidthFloat(juce::String::fromUTF8(chosen.mText.c_str())));
    const float width = std::max(textWidth + 0.7f * mHeight, 2.0f * mHeight) + ArrowInset();
    setBounds(getX(), getY(), static_cast<int>(width), getHeight());
    if (mResetFlip)
        mFlipped = false;
    Place();
    mCornerRadius = 0.15f * mHeight;
    SetText(chosen.mText);
    repaint();
}

void TooltipComponent::Place()
{
    const int width = getWidth();
    const int height = getHeight();
    if (mPopupPosition.x != INT_MAX || mPopupPosition.y != INT_MAX)
    {
        const double scale = GetScale();
        setBounds(mTarget.getX() + static_cast<int>(mPopupPosition.x * scale),
                  mTarget.getY() + static_cast<int>(mPopupPosition.y * scale), width, height);
        return;
    }
    int anchorX = mTarget.getRight() + kGapToTarget;
    const int anchorY = mTarget.getY() + mTarget.getHeight() / 2;
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint({anchorX, anchorY});
    if (mFlipped || (display != nullptr && display->userArea.getRight() < anchorX + width))
    {
        mFlipped = true;
        anchorX = mTarget.getX() - kGapToTarget;
    }
    setBounds(mFlipped ? anchorX - width : anchorX, anchorY - height / 2, width, height);
}

void TooltipComponent::PaintComponent(juce::Graphics& inGraphics)
{
    const float width = static_cast<float>(getWidth());
    const float inset = ArrowInset();
    const juce::Rectangle<float> body(mFlipped ? 0.0f : inset, 0.0f, width - inset, mHeight);
    const float arrowBase = mFlipped ? width - inset : inset;
    juce::Path shape;
    shape.addTriangle(mFlipped ? width : 0.0f, mHeight / 2.0f, arrowBase, mHeight / 3.0f, arrowBase,
                      2.0f * mHeight / 3.0f);
    shape.addRoundedRectangle(body, mCornerRadius);
    // A window of its own is opaque where no compositor blends it: what the bubble
    // leaves of it (the arrow's strip, the corners) would show black.
    if (isOnDesktop() && !juce::Desktop::canUseSemiTransparentWindows())
        inGraphics.fillAll(GetBackgroundColour());
    if (!GetBackgroundColour().isTransparent())
    {
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillPath(shape);
    }
    inGraphics.setColour(GetTextColour());
    inGraphics.setFont(mPopupFont);
    inGraphics.drawFittedText(juce::String::fromUTF8(GetText().c_str()), body.toNearestInt(),
                              juce::Justification::centred, 1, 1.0f);
}
} // namespace Brevoni::JuceBrevoniLib
