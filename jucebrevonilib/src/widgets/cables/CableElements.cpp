#include "widgets/cables/CableElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableManager.h"
#include "widgets/cables/CableOutput.h"
#include "widgets/cables/EffectPedals.h"
#include "widgets/cables/ModuleManager.h"
#include "widgets/cables/StackableCableInput.h"
#include "widgets/cables/StackableCableOutput.h"
#include "widgets/cables/StompCable.h"
#include "widgets/cables/Stomps.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterCableElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    CableInput::RegisterElements(ioRegistry);
    CableOutput::RegisterElements(ioRegistry);
    StackableCableInput::RegisterElements(ioRegistry);
    StackableCableOutput::RegisterElements(ioRegistry);
    CableManager::RegisterElements(ioRegistry);
    EffectPedals::RegisterElements(ioRegistry);
    Stomps::RegisterElements(ioRegistry);
    StompCable::RegisterElements(ioRegistry);
    ModuleManager::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
