#pragma once

#include "updatemanager/src/IEventListener.h"

#include <set>

namespace Brevoni::UpdateManager
{
// Tells its listeners of one kind of event, synchronously. It does not own them: a
// listener stays alive and registered while events can be fired, and does not add
// or remove listeners of the same source from inside onEvent.
template <typename Event>
class EventSource
{
public:
    using Listener = IEventListener<Event>;

    // Registering a listener twice changes nothing.
    void AddListener(Listener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(Listener* inListener) { mListeners.erase(inListener); }

    // Listeners are called in the order of their addresses.
    void FireEvent(const Event& inEvent)
    {
        for (Listener* listener : mListeners)
            listener->onEvent(inEvent);
    }

private:
    std::set<Listener*> mListeners;
};
} // namespace Brevoni::UpdateManager
