#pragma once

#include "DeclarativeUI/signals/SignalSlotEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The named operations an object accepts from the wiring of a UI description.
// Every connection made to one of its slots ends with the registry: slot callables
// hold plain pointers to their owner, so a connection must never outlive it.
class Slots
{
public:
    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    virtual ~Slots() = default;

    // Creates and registers the built-in slot of that name on first demand. The base
    // knows none.
    virtual bool RegisterSlotByName(const std::string& inName);

    // The first registration of a name wins; a second one is only logged.
    template <typename Signature>
    bool RegisterSlot(const std::string& inName, const std::function<Signature>& inSlot)
    {
        return AddEntry({inName, SignalTypeOf<Signature>(), boost::any(inSlot)});
    }

    bool GetSlot(const std::string& inName, SignalSlotEntry& outEntry);
    // Only what is registered already: no built-in slot is created by asking.
    bool HasRegisteredSlot(const std::string& inName) const { return mEntries.contains(inName); }

private:
    friend class SignalConnector;

    bool AddEntry(SignalSlotEntry inEntry);
    bool FindEntry(const std::string& inName, SignalSlotEntry& outEntry) const;

    // Connections track this token: when the registry dies the token expires and
    // the signals drop the slots instead of calling into a destroyed owner.
    std::weak_ptr<void> GetLifetimeToken() const { return mLifetimeToken; }

    std::unordered_map<std::string, SignalSlotEntry> mEntries;
    std::shared_ptr<void> mLifetimeToken = std::make_shared<char>(0);
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
