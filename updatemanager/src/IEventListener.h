#pragma once

namespace Brevoni::UpdateManager
{
// Told of every event of the sources it is registered with, on the thread that
// fires them.
template <typename Event>
class IEventListener
{
public:
    virtual ~IEventListener() = default;
    virtual void onEvent(const Event& inEvent) = 0;
};
} // namespace Brevoni::UpdateManager
