#pragma once

#include "IMidiOutputDevices.h"

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The system's MIDI output devices as JUCE lists them (ALSA sequencer ports on Linux).
// Devices are opened by the identifier listed with their name, so a device that
// appeared or went between listing and opening cannot shift another one into its
// place. Without a sequencer device nothing is listed, and that is logged once.
class JuceMidiOutputDevices : public IMidiOutputDevices
{
public:
    std::vector<std::string> GetDeviceNames() override;
    std::unique_ptr<IMidiOutputPort> OpenDevice(int inPosition) override;

private:
    std::vector<std::string> mIdentifiers;
    bool mToldNoSequencer = false;
};
} // namespace Brevoni::WrapperLib
