#include "widgets/selectors/SelectorElements.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/selectors/ClickAndDragSelector.h"
#include "widgets/selectors/ComponentFlasher.h"
#include "widgets/selectors/Joystick.h"
#include "widgets/selectors/KeyboardSelector.h"
#include "widgets/selectors/PartialSelector.h"
#include "widgets/selectors/PianoRoll.h"
#include "widgets/selectors/RangeSelector.h"
#include "widgets/selectors/Ribbon.h"
#include "widgets/selectors/VocalFilterComponentXY.h"
#include "widgets/selectors/XYParameterPin.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterSelectorElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    Ribbon::RegisterElements(ioRegistry);
    PartialSelector::RegisterElements(ioRegistry);
    Joystick::RegisterElements(ioRegistry);
    XYParameterPin::RegisterElements(ioRegistry);
    VocalFilterComponentXY::RegisterElements(ioRegistry);
    PianoRoll::RegisterElements(ioRegistry);
    RangeSelector::RegisterElements(ioRegistry);
    KeyboardSelector::RegisterElements(ioRegistry);
}

void RegisterSelectorActions(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ClickAndDragSelector::RegisterElement(ioRegistry);
    ComponentFlasher::RegisterElement(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
