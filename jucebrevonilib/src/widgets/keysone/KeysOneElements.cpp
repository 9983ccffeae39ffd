#include "widgets/keysone/KeysOneElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/keysone/BrowsableVelocityEditor.h"
#include "widgets/keysone/DeprecatedParamEQ.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterKeysOneElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    DeprecatedParamEQ::RegisterElements(ioRegistry);
    // After the standard velocity editor of the curves: the sibling instrument's slot views build their own.
    DeprecatedVelocityCurveEditor::RegisterElements(ioRegistry);
    BrowsableVelocityEditor::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
