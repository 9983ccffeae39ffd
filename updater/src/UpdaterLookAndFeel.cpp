#include "updater/src/UpdaterLookAndFeel.h"

#include <algorithm>

namespace Brevoni::Updater
{
namespace
{
constexpr float kTextHeightRatio = 0.6f;
}

void UpdaterLookAndFeel::drawProgressBar(juce::Graphics& ioGraphics, juce::ProgressBar& inBar, int inWidth,
                                         int inHeight, double inProgress, const juce::String& inText)
{
    const juce::Colour background = inBar.findColour(juce::ProgressBar::backgroundColourId);
    const juce::Colour foreground = inBar.findColour(juce::ProgressBar::foregroundColourId);
    ioGraphics.fillAll(background);

    // Written so that a value that is not a number also draws an empty bar.
    const double fraction = inProgress > 0.0 ? std::min(inProgress, 1.0) : 0.0;
    ioGraphics.setColour(foreground);
    ioGraphics.fillRect(0, 0, static_cast<int>(inWidth * fraction), inHeight);

    if (inText.isEmpty())
        return;
    ioGraphics.setColour(juce::Colour::contrasting(background, foreground));
    ioGraphics.setFont(static_cast<float>(inHeight) * kTextHeightRatio);
    ioGraphics.drawText(inText, 0, 0, inWidth, inHeight, juce::Justification::centred, false);
}
} // namespace Brevoni::Updater
