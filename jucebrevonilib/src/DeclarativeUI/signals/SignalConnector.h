#pragma once

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <array>
#include <cstddef>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class Signals;
class Slots;

// Joins or parts one named signal of an emitting object and one named slot of a
// receiving object, made on the stack for one wiring step. Wiring errors are logged
// and answered false: a miswired description still opens.
class SignalConnector
{
public:
    SignalConnector(Signals* inSignals, Slots* inSlots);
    virtual ~SignalConnector() = default;

    bool Connect(const std::string& inSignalName, const std::string& inSlotName);
    // Parts every connection from ioSignals to inReceiver's slots, so that a receiver
    // torn down before the emitter leaves nothing of itself behind; answers how many
    // there were.
    static std::size_t DisconnectReceiver(Signals& ioSignals, const Slots& inReceiver);
    static std::size_t CountConnections(const Signals& inSignals);
    bool Disconnect(const std::string& inSignalName, const std::string& inSlotName);

    // Finds both ends (creating built-in ones on demand) and checks that their
    // signatures are identical.
    bool CheckConnection(const std::string& inSignalName, const std::string& inSlotName, SignalSlotEntry& outSignal,
                         SignalSlotEntry& outSlot);

private:
    template <typename Signature>
    bool ConnectTyped(Signals& inSignals, Slots& inSlots, const SignalSlotEntry& inSignal,
                      const SignalSlotEntry& inSlot);

    template <typename... Signatures>
    static constexpr auto GetConnectors(SignatureList<Signatures...>)
    {
        return std::array{&SignalConnector::ConnectTyped<Signatures>...};
    }

    Signals* mSignals;
    Slots* mSlots;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
