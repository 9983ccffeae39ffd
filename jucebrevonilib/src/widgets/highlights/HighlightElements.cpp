#include "widgets/highlights/HighlightElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/highlights/Glower.h"
#include "widgets/highlights/HighlightContainer.h"
#include "widgets/highlights/HighlightMenu.h"
#include "widgets/highlights/HighlightOverlay.h"
#include "widgets/highlights/MatrixHighlight.h"
#include "widgets/highlights/MatrixLine.h"
#include "widgets/highlights/Shadower.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterHighlightElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    HighlightOverlay::RegisterElements(ioRegistry);
    HighlightContainer::RegisterElements(ioRegistry);
    HighlightMenu::RegisterElements(ioRegistry);
    MatrixLine::RegisterElements(ioRegistry);
    MatrixHighlight::RegisterElements(ioRegistry);
    Shadower::RegisterElements(ioRegistry);
    Glower::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
