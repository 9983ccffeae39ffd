#include "widgets/tabs/TabElements.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/tabs/BlurableComponent.h"
#include "widgets/tabs/TabbedGroupFactory.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterTabElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    BlurableComponent::RegisterElements(ioRegistry);
}

void RegisterTabActions(DeclarativeUI::ActionRegistry& ioRegistry)
{
    TabbedGroupFactory::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
