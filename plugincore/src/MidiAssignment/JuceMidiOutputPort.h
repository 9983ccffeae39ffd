#pragma once

#include "IMidiOutputPort.h"

#include <memory>

namespace juce
{
class MidiOutput;
}

namespace Brevoni::WrapperLib
{
// An open JUCE MIDI output; closing it is JUCE's destructor.
class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> inOutput);
    ~JuceMidiOutputPort() override;
    JuceMidiOutputPort(const JuceMidiOutputPort&) = delete;
    JuceMidiOutputPort& operator=(const JuceMidiOutputPort&) = delete;

    void SendMessageNow(const std::vector<uint8_t>& inMessage) override;

private:
    std::unique_ptr<juce::MidiOutput> mOutput;
};
} // namespace Brevoni::WrapperLib
