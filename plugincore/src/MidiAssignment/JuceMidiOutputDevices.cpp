#include "JuceMidiOutputDevices.h"

#include "JuceMidiOutputPort.h"

#include "basictools/CLog.h"
#include "basictools/platform/MidiSequencer.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Brevoni::WrapperLib
{
std::vector<std::string> JuceMidiOutputDevices::GetDeviceNames()
{
    std::vector<std::string> names;
    mIdentifiers.clear();
    if (!Platform::IsMidiSequencerAvailable())
    {
        if (!mToldNoSequencer)
            BREVONI_LOG("midi", CLog::kNotice, "No MIDI sequencer device: no MIDI output is listed");
        mToldNoSequencer = true;
        return names;
    }
    for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
    {
        names.push_back(device.name.toStdString());
        mIdentifiers.push_back(device.identifier.toStdString());
    }
    return names;
}

std::unique_ptr<IMidiOutputPort> JuceMidiOutputDevices::OpenDevice(int inPosition)
{
    if (inPosition < 0 || static_cast<std::size_t>(inPosition) >= mIdentifiers.size())
        return nullptr;
    std::unique_ptr<juce::MidiOutput> output =
        juce::MidiOutput::openDevice(juce::String(mIdentifiers[static_cast<std::size_t>(inPosition)]));
    if (output == nullptr)
        return nullptr;
    return std::make_unique<JuceMidiOutputPort>(std::move(output));
}
} // namespace Brevoni::WrapperLib
