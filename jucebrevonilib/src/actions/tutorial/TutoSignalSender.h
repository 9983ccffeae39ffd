#pragma once

#include "actions/tutorial/Tuto.h"

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

// Calls the named slot of a named component or action with a value given as text:
// "|" separates the arguments of slots that take several, a slot of one text takes
// the whole value, numbers are read in base 10. Throws CException for a destination
// or slot that does not exist and for a value the slot cannot read.
class TutoSignalSender
{
public:
    static void Send(DeclarativeUI::UIBuilder& ioBuilder, const TutoSignal& inSignal);
};
} // namespace Brevoni::JuceBrevoniLib
