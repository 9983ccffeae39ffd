#pragma once

#include "Params/ParamValue.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace Brevoni::WrapperLib
{
class BaseController;

// Carries parameter changes made off the message thread to the edit controller on
// the message thread. Messages still queued when the listener goes are dropped.
class BaseControllerMessageListener : public juce::MessageListener
{
public:
    // One change: what to do (IParamManager's kinds), its source, the parameter and
    // a copy of the value.
    class PostParamMessage : public juce::Message
    {
    public:
        PostParamMessage(int32_t inKind, int32_t inSource, uint32_t inParamId, const ParamValue& inValue)
            : mKind(inKind), mSource(inSource), mParamId(inParamId), mValue(inValue)
        {
        }

        const int32_t mKind;
        const int32_t mSource;
        const uint32_t mParamId;
        const ParamValue mValue;
    };

    // Work that belongs to the message thread, asked for from another one.
    class CallMessage : public juce::Message
    {
    public:
        explicit CallMessage(std::function<void(BaseController&)> inCall) : mCall(std::move(inCall)) {}

        const std::function<void(BaseController&)> mCall;
    };

    explicit BaseControllerMessageListener(BaseController* inController) : mController(inController) {}

    // A controller that terminates detaches itself; later messages are ignored.
    void Detach() { mController = nullptr; }

    void handleMessage(const juce::Message& inMessage) override;

private:
    std::atomic<BaseController*> mController;
};
} // namespace Brevoni::WrapperLib
