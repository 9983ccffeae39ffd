#include "widgets/keyboards/KeyboardElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/keyboards/SoftKeyboard.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterKeyboardElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    Keyboard::RegisterElements(ioRegistry);
    SoftKeyboard::RegisterElements(ioRegistry);
    EightPositionsKeyboard::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
