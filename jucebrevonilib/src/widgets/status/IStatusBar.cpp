#include "widgets/status/IStatusBar.h"

namespace Brevoni::JuceBrevoniLib
{
IStatusBar::IStatusBar(const std::string& inName) : SmartComponent(inName)
{
}

void IStatusBar::SetProgress(double inValue)
{
    *mProgress = inValue;
    ShowProgress(mProgress, false, std::string());
}

void IStatusBar::HideProgress()
{
    stopTimer(kHideTimer);
}

void IStatusBar::PaintComponent(juce::Graphics& inGraphics)
{
    DrawBackground(inGraphics, false, false, juce::Colour(kUnsetColour), mBackgroundGradient);
}

void IStatusBar::timerCallback(int inTimerId)
{
    if (inTimerId == kHideTimer)
        HideProgress();
}
} // namespace Brevoni::JuceBrevoniLib
