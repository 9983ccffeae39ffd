#include "widgets/lists/ListElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/lists/Combobox.h"
#include "widgets/lists/ComboboxCustom.h"
#include "widgets/lists/SCList.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterListElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    SCList::RegisterElements(ioRegistry);
    Combobox::RegisterElements(ioRegistry);
    ComboboxCustom::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
