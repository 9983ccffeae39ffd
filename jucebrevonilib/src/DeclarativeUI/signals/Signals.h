#pragma once

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class Slots;

// The named signals an object publishes to the wiring of a UI description. The
// signal objects stay their creator's; this registry only points to them and keeps
// the connections made from them.
class Signals
{
public:
    Signals() = default;
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;
    virtual ~Signals() = default;

    // Creates and registers the built-in signal of that name on first demand, so
    // that built-in signals cost nothing until somebody wires them. The base knows none.
    virtual bool RegisterSignalByName(const std::string& inName);

    // The first registration of a name wins; a second one is only logged.
    template <typename Signature>
    bool RegisterSignal(const std::string& inName, boost::signals2::signal<Signature>* inSignal)
    {
        return AddEntry({inName, SignalTypeOf<Signature>(), boost::any(inSignal)});
    }

    bool GetSignal(const std::string& inName, SignalSlotEntry& outEntry);

private:
    friend class SignalConnector;

    // (emitting registry, signal name, receiving registry, slot name)
    using ConnectionKey = std::tuple<const Signals*, std::string, const Slots*, std::string>;

    bool AddEntry(SignalSlotEntry inEntry);
    bool FindEntry(const std::string& inName, SignalSlotEntry& outEntry) const;

    std::unordered_map<std::string, SignalSlotEntry> mEntries;
    std::map<ConnectionKey, boost::signals2::connection> mConnections;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
