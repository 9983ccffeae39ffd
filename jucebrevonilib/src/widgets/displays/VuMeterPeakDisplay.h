#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The highest level a group of meters has reached, as text in decibels ("CLIP" at
// full scale). The peak only rises; a double click takes the levels as they are now,
// and so does the reset time after a clip while the hold parameter is on.
class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlled,
                           private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kDefaultResetTimeMs = 1500;

    // Adds the creator of "vumeterpeak", which throws CException without a
    // "multi-param" list of level parameters.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // "-inf" for 0, "CLIP" for 1, otherwise "-6.0 dB" and a line break.
    static std::string FormatPeak(float inPeak);

    // inHoldId is kNoParamId for a display without a hold switch.
    VuMeterPeakDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const ParamIds& inLevelIds, std::uint32_t inHoldId, int inResetTimeMs);
    ~VuMeterPeakDisplay() override;

    float GetPeak() const { return mPeak; }
    bool IsHoldEnabled() const { return mHoldEnabled; }
    int GetResetTime() const { return mResetTimeMs; }

    void ParamChanged(std::uint32_t inId) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

private:
    void OnTimer() override;
    void TakeCurrentLevels();
    void UpdateText();
    bool IsLevel(std::uint32_t inId) const;

    ParamIds mLevelIds;
    std::uint32_t mHoldId;
    bool mHoldEnabled = false;
    int mResetTimeMs;
    float mPeak = 0.0f;
};
} // namespace Brevoni::JuceBrevoniLib
