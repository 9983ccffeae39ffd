#include "widgets/status/CircularStatusBar.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"

#include <cfloat>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
float RequiredFloat(const char* inName, XMLNode& inElement, const XMLNode* inStyle, const UIBuildContext& inContext)
{
    ThrowIfAttributeMissing(GetAttributeNode(inName, &inElement, inStyle), __FILE__, __LINE__, inName, "");
    return float(GetDoubleAttribute(inName, &inElement, inStyle, 0.0, inContext, FLT_MAX));
}

bool IsWithinTurn(double inValue)
{
    return inValue >= 0.0 && inValue <= 1.0;
}
} // namespace

DeclarativeUI::SmartComponent* CircularStatusBar::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const float radius = RequiredFloat("radius", ioCreation.mElement, style, context);
    const float thickness = RequiredFloat("thickness", ioCreation.mElement, style, context);
    return new CircularStatusBar(ioCreation.mTitle, radius, thickness);
}

void CircularStatusBar::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("circularstatusbar", Create);
}

CircularStatusBar::CircularStatusBar(const std::string& inName, float inRadius, float inThickness)
    : IStatusBar(inName), mRadius(inRadius), mThickness(inThickness)
{
}

void CircularStatusBar::HideProgress()
{
    IStatusBar::HideProgress();
    mActive = false;
    *mProgress = 0.0;
    stopTimer(kPollTimer);
}

void CircularStatusBar::ShowProgress(std::shared_ptr<const double> inProgress, bool inShowPercentage,
                                     const std::string& inText)
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
    mWatched = std::move(inProgress);
    mActive = mWatched != nullptr;
    mLastShown = mActive ? *mWatched : 0.0;
    mShowPercentage = inShowPercentage;
    if (!mShowPercentage)
        SetText(inText);
    else if (mActive)
        ShowPercentage(mLastShown);
    if (!isVisible())
        return;
    if (mActive && mWatched != mProgress)
        startTimer(kPollTimer, kPollMs);
    repaint();
}

void CircularStatusBar::ShowPercentage(double inValue)
{
    if (IsWithinTurn(inValue))
        SetText(std::to_string(std::lround(inValue * 100.0)) + "%");
}

void CircularStatusBar::timerCallback(int inTimerId)
{
    if (inTimerId == kPollTimer)
        Poll();
    else
        IStatusBar::timerCallback(inTimerId);
}

void CircularStatusBar::Poll()
{
    if (mWatched == nullptr || *mWatched == mLastShown)
        return;
    mLastShown = *mWatched;
    if (mShowPercentage)
        ShowPercentage(mLastShown);
    repaint();
}

void CircularStatusBar::visibilityChanged()
{
    if (isVisible() && mActive)
        startTimer(kPollTimer, kPollMs);
    else
        stopTimer(kPollTimer);
}

void CircularStatusBar::PaintComponent(juce::Graphics& inGraphics)
{
    IStatusBar::PaintComponent(inGraphics);
    if (mWatched == nullptr || !mActive || !IsWithinTurn(*mWatched))
        return;
    const float scale = float(GetScale());
    juce::Path arc;
    arc.addCentredArc(float(getWidth()) * 0.5f, float(getHeight()) * 0.5f, mRadius * scale, mRadius * scale, 0.0f,
                      0.0f, float(*mWatched * juce::MathConstants<double>::twoPi), true);
    inGraphics.setColour(mForegroundColour);
    inGraphics.strokePath(arc, juce::PathStrokeType(mThickness * scale, juce::PathStrokeType::mitered,
                                                    juce::PathStrokeType::butt));
    DrawTextAndGlow(inGraphics, false);
}
} // namespace Brevoni::JuceBrevoniLib
