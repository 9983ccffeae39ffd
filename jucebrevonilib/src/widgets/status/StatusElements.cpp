#include "widgets/status/StatusElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/Led.h"
#include "widgets/status/StatusBar.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterStatusElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    StatusBar::RegisterElements(ioRegistry);
    CircularStatusBar::RegisterElements(ioRegistry);
    Led::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
