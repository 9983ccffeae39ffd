#include "widgets/help/Tooltip.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kFontHeight = 14.0f;
constexpr float kMaxTextWidth = 256.0f;
constexpr int kContentMargin = 16;
} // namespace

Tooltip::Tooltip()
{
    setAlwaysOnTop(true);
    setComponentEffect(nullptr);
}

Tooltip::~Tooltip()
{
    stopTimer();
}

void Tooltip::ShowAt(juce::Component& inTarget, const std::string& inText)
{
    // Refreshed while its control counts as hovered, which a closed editor never ends.
    if (!inTarget.isShowing())
    {
        if (isVisible())
            Expire();
        return;
    }
    mExpiry = 0;
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.append(juce::String::fromUTF8(inText.c_str()), juce::Font(kFontHeight),
                findColour(juce::TooltipWindow::textColourId));
    mLayout.createLayoutWithBalancedLineLengths(text, kMaxTextWidth);
    setPosition(&inTarget);
    toFront(false);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    setVisible(true);
    setAlpha(1.0f);
    repaint();
}

void Tooltip::Expire()
{
    mExpiry = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(kHideDelayMs);
    StartExpiryCheck();
}

void Tooltip::StartExpiryCheck()
{
    if (!isTimerRunning())
        startTimer(kExpiryCheckMs);
}

void Tooltip::getContentSize(int& outWidth, int& outHeight)
{
    outWidth = static_cast<int>(std::ceil(mLayout.getWidth())) + kContentMargin;
    outHeight = static_cast<int>(std::ceil(mLayout.getHeight())) + kContentMargin;
}

void Tooltip::paintContent(juce::Graphics& inGraphics, int inWidth, int inHeight)
{
    inGraphics.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(inGraphics, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(inWidth),
                                                    static_cast<float>(inHeight)));
}

void Tooltip::mouseDown(const juce::MouseEvent&)
{
    mExpiry = 0;
    StartExpiryCheck();
}

void Tooltip::OnTimer()
{
    if (mExpiry == 0 || juce::Time::getMillisecondCounter() < mExpiry)
        return;
    stopTimer();
    mExpiry = 0;
    if (isShowing())
        juce::Desktop::getInstance().getAnimator().fadeOut(this, kFadeOutMs);
    setVisible(false);
    // A hidden window keeps its display timer ticking: the bubble leaves the desktop
    // (the fade runs on a picture of its own) and comes back with the next help.
    removeFromDesktop();
}
} // namespace Brevoni::JuceBrevoniLib
