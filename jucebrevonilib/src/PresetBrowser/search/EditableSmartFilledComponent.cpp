#include "PresetBrowser/search/EditableSmartFilledComponent.h"

namespace Brevoni::JuceBrevoniLib
{
EditableSmartFilledComponent::EditableSmartFilledComponent(const std::string& inName,
                                                           const SmartFilledItemStyle& inStyle,
                                                           std::int32_t inEditWidth)
    : SmartFilledComponent(inName, inStyle)
{
    mEditWidth = inEditWidth;
    SetCommandClickAllowed(false);
}

void EditableSmartFilledComponent::OnButtonStateChanged(DeclarativeUI::SmartComponent* inSource)
{
    auto* item = dynamic_cast<EditableButton*>(inSource);
    if (IsRefreshing() || item == nullptr || GetShownCount() == 0 || inSource != &GetItem(GetShownCount() - 1))
        return;
    if (item->GetToggleState())
    {
        item->setSize(mEditWidth, item->getHeight());
        Relayout();
        return;
    }
    const std::string text = item->GetText();
    if (text != GetAddItemText())
    {
        if (text.empty())
            item->SetText(GetAddItemText());
        else
        {
            AddName(text);
            if (IsRemembering())
                Remember(text, true);
        }
    }
    Relayout();
}
} // namespace Brevoni::JuceBrevoniLib
