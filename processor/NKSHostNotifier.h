#pragma once

#include <cstdint>

namespace Brevoni::Processor
{
// Notifications for hosts that speak the NKS extensions: key colours of the
// keyboard and single status bytes, each sent as a numbered message.
class NKSHostNotifier
{
public:
    static constexpr int kKeyColourMessage = 20;
    static constexpr int kByteMessage = 22;

    virtual ~NKSHostNotifier() = default;

    // Sends {key, colour}.
    virtual void NotifyKeyColour(int inKey, int inColour);
    // Sends the one byte.
    virtual void NotifyByte(int inByte);
    // Delivers a message to the host.
    virtual void Send(int inMessage, const void* inData, int inSize) = 0;
};
} // namespace Brevoni::Processor
