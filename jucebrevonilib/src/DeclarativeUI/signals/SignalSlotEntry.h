#pragma once

#include "DeclarativeUI/signals/SignalType.h"

#include <boost/any.hpp>

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// One named signal or slot of a registry, copied out by value. In a Signals registry
// the value holds a non-owning boost::signals2::signal<S>*; in a Slots registry it
// holds a std::function<S>.
struct SignalSlotEntry
{
    std::string mName;
    SignalType mType = SignalType::VoidVoid;
    boost::any mValue;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
