#pragma once

#include "DeclarativeUI/signals/Signals.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A widget's own signal made on first demand, so that nothing is made or fired for a
// signal nobody wired. The first signal made under a name stays the one that fires.
template <typename Signature>
bool MakeSignal(Signals& ioOwner, const std::string& inName,
                std::unique_ptr<boost::signals2::signal<Signature>>& ioSignal)
{
    if (ioSignal == nullptr)
    {
        ioSignal = std::make_unique<boost::signals2::signal<Signature>>();
        ioOwner.RegisterSignal(inName, ioSignal.get());
    }
    return true;
}

template <typename Signal, typename... Args>
void Emit(const std::unique_ptr<Signal>& inSignal, Args&&... inArgs)
{
    if (inSignal != nullptr)
        (*inSignal)(std::forward<Args>(inArgs)...);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
