#pragma once

#include "Params/IHardwareTextDisplay.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
}

namespace Brevoni::WrapperLib
{
class IParamManager;
class ParamMappingMgr;

// Writes short texts for the display of the connected hardware controller. It never
// sends MIDI itself: the text becomes the value of the reserved data parameter
// "Hardware Display", which a controller description's "lcd" action sends on. A
// parameter moved from a MIDI controller is shown 100 ms after the first change of a
// burst; in the preset player the browser's text comes back a second later.
// Message thread only.
class OutputHWDisplay : public juce::MultiTimer, public IHardwareTextDisplay
{
public:
    static constexpr int kBrowserTimer = 0;
    static constexpr int kValueTimer = 1;
    static constexpr int kValueDelayMs = 100;
    static constexpr int kBrowserDelayMs = 1000;
    static constexpr size_t kLineLength = 16;

    // The mapping and preset managers may be null; texts then skip what they give.
    OutputHWDisplay(IParamManager& ioParams, ParamMappingMgr* inMappings, JuceBrevoniLib::IPresetManager* inPresetManager);
    ~OutputHWDisplay() override;
    OutputHWDisplay(const OutputHWDisplay&) = delete;
    OutputHWDisplay& operator=(const OutputHWDisplay&) = delete;

    void SetPresetManager(JuceBrevoniLib::IPresetManager* inPresetManager) { mPresetManager = inPresetManager; }

    void DisplayText(const std::string& inText) override;
    void DisplayParameterValue(int32_t inParamId, float inNormalized);
    static std::string FormatValueText(const std::string& inTitle, const std::string& inValue);
    void RestartTimers();
    void timerCallback(int inTimerId) override;

    const std::string& GetValueText() const { return mValueText; }
    const std::string& GetOneLineText() const { return mOneLineText; }

private:
    // The name of the parameter the id finally stands for, or false when a mapping
    // leads nowhere.
    bool FollowMappings(int32_t& ioParamId, std::string& outName);
    std::string ValueString(int32_t inParamId, float inNormalized) const;
    void ShowBrowserText();

    IParamManager& mParams;
    ParamMappingMgr* mMappings;
    JuceBrevoniLib::IPresetManager* mPresetManager;
    std::string mValueText;
    std::string mOneLineText;
};
} // namespace Brevoni::WrapperLib
