#include "widgets/text/TextElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/text/ParamLabel.h"
#include "widgets/text/ParamTextDisplay.h"
#include "widgets/text/TextBox.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterTextElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    TextBox::RegisterElements(ioRegistry);
    ParamTextDisplay::RegisterElements(ioRegistry);
    ParamLabel::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
