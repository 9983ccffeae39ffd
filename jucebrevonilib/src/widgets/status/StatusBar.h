#pragma once

#include "widgets/status/IStatusBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// A JUCE progress bar over a shared value, showing its percentage or a fixed text.
// Every ShowProgress makes a fresh bar. Message thread only.
class StatusBar : public IStatusBar
{
public:
    // Element "statusbar": a plain bar without parameters, else one driven by them.
    // Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    explicit StatusBar(const std::string& inName);
    ~StatusBar() override;

    void HideProgress() override;
    bool IsProgressShown() const override { return mBar != nullptr; }
    void ShowProgress(std::shared_ptr<const double> inProgress, bool inShowPercentage,
                      const std::string& inText) override;

    // Null while nothing is shown.
    juce::ProgressBar* GetProgressBar() const { return mBar.get(); }
    // What the shown bar reads; 0 while nothing is shown.
    double GetShownValue() const { return mShownValue != nullptr ? *mShownValue : 0.0; }

private:
    void RemoveBar();

    // Declared before the bar, which reads it to its last paint.
    std::shared_ptr<const double> mShownValue;
    std::unique_ptr<juce::ProgressBar> mBar;
};
} // namespace Brevoni::JuceBrevoniLib
