#include "dialogs/DialogElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "dialogs/BrevoniDialog.h"
#include "dialogs/ConfirmationButton.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/OkCancelDialog.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterDialogElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    BrevoniDialog::RegisterElements(ioRegistry);
    OkCancelDialog::RegisterElements(ioRegistry);
    MessagePopup::RegisterElements(ioRegistry);
    ConfirmationButton::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
