#pragma once

#include <juce_events/juce_events.h>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;

// Carries the preset manager's notifications onto the message thread.
class IPresetManagerMessageListener : public juce::MessageListener
{
public:
    class Message : public juce::Message
    {
    public:
        explicit Message(int inCode) : mCode(inCode) {}
        const int mCode;
    };

    explicit IPresetManagerMessageListener(IPresetManager& inOwner) : mOwner(inOwner) {}

    void handleMessage(const juce::Message& inMessage) override;

private:
    IPresetManager& mOwner;
};
} // namespace Brevoni::JuceBrevoniLib
