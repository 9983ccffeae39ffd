#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::Updater
{
// The updater's look: JUCE's third look with a flat progress bar that shows exactly
// the fraction it is given, and no animation when the progress cannot be told.
class UpdaterLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // Light blue; the application gives it to the bar's foreground.
    static constexpr juce::uint32 kProgressBarForeground = 0xffadd8e6;

    void drawProgressBar(juce::Graphics& ioGraphics, juce::ProgressBar& inBar, int inWidth, int inHeight,
                         double inProgress, const juce::String& inText) override;
};
} // namespace Brevoni::Updater
