#include "DeclarativeUI/signals/SignalConnector.h"

#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
SignalConnector::SignalConnector(Signals* inSignals, Slots* inSlots)
    : mSignals(inSignals)
    , mSlots(inSlots)
{
}

bool SignalConnector::CheckConnection(const std::string& inSignalName, const std::string& inSlotName,
                                      SignalSlotEntry& outSignal, SignalSlotEntry& outSlot)
{
    if (!mSignals->GetSignal(inSignalName, outSignal))
    {
        BREVONI_LOG("description", CLog::kError, "The signal " << inSignalName << " does not exist in this component");
        return false;
    }
    if (!mSlots->GetSlot(inSlotName, outSlot))
    {
        BREVONI_LOG("description", CLog::kError, "The slot " << inSlotName << " does not exist in this component");
        return false;
    }
    if (outSignal.mType != outSlot.mType)
    {
        BREVONI_LOG("description", CLog::kError,
                    "The signal type " << GetSignalTypeName(outSignal.mType) << " is not compatible with the slot type "
                                       << GetSignalTypeName(outSlot.mType));
        return false;
    }
    return true;
}

template <typename Signature>
bool SignalConnector::ConnectTyped(Signals& inSignals, Slots& inSlots, const SignalSlotEntry& inSignal,
                                   const SignalSlotEntry& inSlot)
{
    using SignalObject = boost::signals2::signal<Signature>;

    // The pointer form of any_cast answers null on a mismatch instead of throwing,
    // so an entry of the wrong kind is refused like an empty one.
    SignalObject* const* signalObject = boost::any_cast<SignalObject*>(&inSignal.mValue);
    if (signalObject == nullptr || *signalObject == nullptr)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
        return false;
    }
    const auto* slotFunction = boost::any_cast<std::function<Signature>>(&inSlot.mValue);
    if (slotFunction == nullptr || !*slotFunction)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
        return false;
    }

    Signals::ConnectionKey key(&inSignals, inSignal.mName, &inSlots, inSlot.mName);
    const auto existing = inSignals.mConnections.find(key);
    // A connection whose receiving registry has died is gone already; its key must not
    // keep a new registry at the same address from connecting.
    if (existing != inSignals.mConnections.end() && existing->second.connected())
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "[SignalConnector::Connect] connection already exists " << inSignal.mName);
        return false;
    }

    typename SignalObject::slot_type slot(*slotFunction);
    slot.track_foreign(inSlots.GetLifetimeToken());
    inSignals.mConnections.insert_or_assign(std::move(key), (*signalObject)->connect(slot));
    return true;
}

bool SignalConnector::Connect(const std::string& inSignalName, const std::string& inSlotName)
{
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!CheckConnection(inSignalName, inSlotName, signal, slot))
        return false;

    if (IsKnownSignalType(signal.mType))
    {
        // One ConnectTyped per signature, indexed by SignalType value.
        static constexpr auto kConnectors = GetConnectors(SignalSignatures{});
        return (this->*kConnectors[static_cast<std::size_t>(signal.mType)])(*mSignals, *mSlots, signal, slot);
    }
    BREVONI_LOG("description", CLog::kError, "This signal type does not exist");
    return false;
}

std::size_t SignalConnector::DisconnectReceiver(Signals& ioSignals, const Slots& inReceiver)
{
    std::size_t parted = 0;
    auto& connections = ioSignals.mConnections;
    for (auto connection = connections.begin(); connection != connections.end();)
    {
        if (std::get<2>(connection->first) != &inReceiver)
        {
            ++connection;
            continue;
        }
        connection->second.disconnect();
        connection = connections.erase(connection);
        ++parted;
    }
    return parted;
}

std::size_t SignalConnector::CountConnections(const Signals& inSignals)
{
    return inSignals.mConnections.size();
}

bool SignalConnector::Disconnect(const std::string& inSignalName, const std::string& inSlotName)
{
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!CheckConnection(inSignalName, inSlotName, signal, slot))
        return false;
    if (!IsKnownSignalType(signal.mType))
    {
        BREVONI_LOG("description", CLog::kError, "This signal type does not exist");
        return false;
    }

    auto& connections = mSignals->mConnections;
    const auto existing = connections.find(Signals::ConnectionKey(mSignals, signal.mName, mSlots, slot.mName));
    if (existing == connections.end())
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError,
                          "[SignalConnector::Disconnect] connection does not exist " << signal.mName);
        return false;
    }
    existing->second.disconnect();
    connections.erase(existing);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
