#include "JuceMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Brevoni::WrapperLib
{
JuceMidiOutputPort::JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> inOutput) : mOutput(std::move(inOutput)) {}

JuceMidiOutputPort::~JuceMidiOutputPort() = default;

void JuceMidiOutputPort::SendMessageNow(const std::vector<uint8_t>& inMessage)
{
    if (inMessage.empty())
        return;
    mOutput->sendMessageNow(juce::MidiMessage(inMessage.data(), static_cast<int>(inMessage.size())));
}
} // namespace Brevoni::WrapperLib
