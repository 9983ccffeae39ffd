#include "widgets/editing/EditGestureSet.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
void EditGestureSet::Open(DeclarativeUI::IParameterController& ioController)
{
    if (std::find(mOpen.begin(), mOpen.end(), &ioController) != mOpen.end())
        return;
    mOpen.push_back(&ioController);
    ioController.BeginGesture();
}

void EditGestureSet::CloseAll()
{
    // Cleared first: ending a gesture calls back into the editor, which may close again.
    std::vector<DeclarativeUI::IParameterController*> open;
    open.swap(mOpen);
    for (DeclarativeUI::IParameterController* controller : open)
        controller->EndGesture();
}
} // namespace Brevoni::JuceBrevoniLib
