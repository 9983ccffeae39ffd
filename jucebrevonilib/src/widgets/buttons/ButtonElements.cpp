#include "widgets/buttons/ButtonElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/CopyIcon.h"
#include "widgets/buttons/ModulableButton.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterButtonElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    Button::RegisterElements(ioRegistry);
    ButtonControlled::RegisterElements(ioRegistry);
    CircularButton::RegisterElements(ioRegistry);
    ModulableButton::RegisterElements(ioRegistry);
    CopyIcon::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
