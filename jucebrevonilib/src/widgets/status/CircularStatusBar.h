#pragma once

#include "widgets/status/IStatusBar.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// The progress as an arc clockwise from 12 o'clock, with its percentage as text. A
// value owned elsewhere is polled every kPollMs while the bar is visible and active;
// the bar's own value (SetProgress) repaints at each change instead. Message thread only.
class CircularStatusBar : public IStatusBar
{
public:
    static constexpr int kPollTimer = 1;
    static constexpr int kPollMs = 100;

    // Element "circularstatusbar" with its required radius and thickness. Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    CircularStatusBar(const std::string& inName, float inRadius, float inThickness);

    // Read by widgets that make bars looking like a template one.
    float GetRadius() const { return mRadius; }
    float GetThickness() const { return mThickness; }

    void HideProgress() override;
    bool IsProgressShown() const override { return mActive; }
    void ShowProgress(std::shared_ptr<const double> inProgress, bool inShowPercentage,
                      const std::string& inText) override;

    void PaintComponent(juce::Graphics& inGraphics) override;
    void timerCallback(int inTimerId) override;
    void visibilityChanged() override;

private:
    void Poll();
    // Values outside 0..1 leave the text as it was.
    void ShowPercentage(double inValue);

    float mRadius;
    float mThickness;
    std::shared_ptr<const double> mWatched;
    double mLastShown = 0.0;
    bool mActive = false;
    bool mShowPercentage = false;
};
} // namespace Brevoni::JuceBrevoniLib
