#pragma once

#include <cstdint>

namespace Brevoni::Processor
{
// Notifications for hosts that speak the NKS extensions: key colours of the
// keyboard, notes and single status bytes, each sent as a numbered message.
class NKSHostNotifier
{
public:
    static constexpr int kNoteMessage = 19;
    static constexpr int kKeyColourMessage = 20;
    static constexpr int kByteMessage = 22;

    virtual ~NKSHostNotifier() = default;

    // Sends {key, colour}.
    virtual bool NotifyKeyColour(int inKey, int inColour);
    // Sends {key, on}.
    virtual bool NotifyNote(int inKey, int inOn);
    // Sends the one byte.
    virtual bool NotifyByte(int inByte);
    // Delivers a message to the host.
    virtual bool Send(int inMessage, const void* inData, int inSize) = 0;
};
} // namespace Brevoni::Processor
