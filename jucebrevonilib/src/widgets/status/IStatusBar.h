#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The base of the progress displays. Callers that own a progress value hand it over
// with shared ownership, so that a display never reads a value its owner has freed.
// Timer kHideTimer hides the progress when it fires. Message thread only.
class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    static constexpr int kHideTimer = 0;

    explicit IStatusBar(const std::string& inName);

    // Shows the bar's own value, without percentage or text.
    void SetProgress(double inValue);
    double GetProgress() const { return *mProgress; }

    virtual void HideProgress();
    virtual bool IsProgressShown() const = 0;
    // An empty text shows no text at all unless inShowPercentage asks for the percentage.
    virtual void ShowProgress(std::shared_ptr<const double> inProgress, bool inShowPercentage,
                              const std::string& inText)
        = 0;

    void PaintComponent(juce::Graphics& inGraphics) override;
    void timerCallback(int inTimerId) override;

protected:
    // Shared with the displays that follow it, so that it outlives them.
    const std::shared_ptr<double> mProgress = std::make_shared<double>(0.0);
};
} // namespace Brevoni::JuceBrevoniLib
