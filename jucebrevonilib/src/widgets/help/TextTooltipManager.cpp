#include "widgets/help/TextTooltipManager.h"

namespace Brevoni::JuceBrevoniLib
{
void TextTooltipManager::OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    MessageManager* messages = Messages();
    if (messages != nullptr && messages->IsTextPopupActive())
        PreparePopup(inComponent, IsRegistered(inComponent));
    HoverNow(inComponent);
}

void TextTooltipManager::ShowTooltip(DeclarativeUI::SmartComponent& inComponent)
{
    if (!IsEnabled())
        return;
    if (MessageManager* messages = Messages())
    {
        messages->ShowNotification(inComponent.GetTooltip());
        if (messages->IsTextPopupActive())
            messages->ShowPopup({{-1, "", inComponent.GetTooltip(), messages->GetPopup().GetDefaultTextColour().getARGB()}});
        return;
    }
    if (Tooltip* bubble = Bubble())
        bubble->ShowAt(inComponent, inComponent.GetTooltip());
}
} // namespace Brevoni::JuceBrevoniLib
