#include "Midi/MidiElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "Midi/BrevoniToolbarMidiConfig.h"
#include "Midi/MidiAssignDialogElement.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
void RegisterMidiElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    BrevoniToolbarMidiConfig::RegisterElements(ioRegistry);
    ioRegistry.RegisterSharedElements(
        [](DeclarativeUI::UIBuilder& ioBuilder) -> std::unique_ptr<DeclarativeUI::ISharedElements> {
            return std::make_unique<MidiAssignDialogElement>(ioBuilder);
        });
}
} // namespace Brevoni::JuceBrevoniLib
