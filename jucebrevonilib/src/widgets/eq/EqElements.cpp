#include "widgets/eq/EqElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/eq/MultiBandEQ.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterEqElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    MultiBandEQ::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
