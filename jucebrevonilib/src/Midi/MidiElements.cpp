#include "Midi/MidiElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "Midi/BrevoniToolbarMidiConfig.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterMidiElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    BrevoniToolbarMidiConfig::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
