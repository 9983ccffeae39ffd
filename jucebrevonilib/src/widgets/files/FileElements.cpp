#include "widgets/files/FileElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/files/FileDropTarget.h"
#include "widgets/files/FileNavigator.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterFileElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    FileNavigator::RegisterElements(ioRegistry);
    FileDropTarget::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
