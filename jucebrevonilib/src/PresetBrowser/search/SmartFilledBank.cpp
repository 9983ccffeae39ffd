#include "PresetBrowser/search/SmartFilledBank.h"

#include "look/BrevoniImageManager.h"
#include "PresetBrowser/browser/PacksController.h"
#include "dialogs/MessagePopup.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
juce::Image MenuIcon(PredefinedImage inKey)
{
    const juce::Image* image = BrevoniImageManager::GetInstance()->GetImage(inKey);
    return image != nullptr ? *image : juce::Image();
}
} // namespace

SmartFilledBank::SmartFilledBank(const std::string& inName, const SmartFilledItemStyle& inStyle)
    : SmartFilledComponent(inName, inStyle)
{
    RegisterSignal("ExportPack", &mExportPack);
}

bool SmartFilledBank::IsUserBank(const std::string& inBank) const
{
    auto* packs = dynamic_cast<PacksController*>(GetController());
    return packs != nullptr && packs->IsUserBank(inBank);
}

void SmartFilledBank::onSmartComponentClicked(DeclarativeUI::SmartComponent* inSource, const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown())
    {
        SmartFilledComponent::onSmartComponentClicked(inSource, inEvent);
        return;
    }
    auto* item = dynamic_cast<EditableButton*>(inSource);
    if (item == nullptr)
        return;
    // The release toggled the item: a right click selects nothing.
    for (std::size_t index = 0; index < GetItemCount(); ++index)
        if (&GetItem(index) == item)
            RefreshItem(static_cast<std::int32_t>(index));
    const std::string bank = item->GetText();
    juce::PopupMenu menu = BuildBankMenu(bank);
    if (menu.getNumItems() == 0)
        return;
    const std::string itemName = item->getName().toStdString();
    juce::Component::SafePointer<SmartFilledBank> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(item), [self, bank, itemName](int inChoice) {
        if (self != nullptr)
            self->OnBankMenuChoice(inChoice, bank, itemName);
    });
}

juce::PopupMenu SmartFilledBank::BuildBankMenu(const std::string& inBank)
{
    juce::PopupMenu menu;
    if (inBank == "Factory" || !IsUserBank(inBank))
        return menu;
    menu.addItem(kDeleteBank, "Delete bank " + juce::String::fromUTF8(inBank.c_str()), true, false,
                 MenuIcon(PredefinedImage::Delete));
    menu.addItem(kExportBank, "Export bank " + juce::String::fromUTF8(inBank.c_str()), true, false,
                 MenuIcon(PredefinedImage::Export));
    return menu;
}

void SmartFilledBank::OnBankMenuChoice(int inChoice, const std::string& inBank, const std::string& inItemName)
{
    if (inChoice == kDeleteBank)
    {
        BREVONI_LOG("gui", CLog::kError, "Right-Click - Delete " << inItemName);
        mBankToDelete = inBank;
        MessagePopup* popup = GetMessagePopup();
        if (popup == nullptr)
            return;
        popup->Reset();
        popup->SetTitle("Delete");
        popup->SetMessage("Are you sure you want to delete bank " + inBank
                          + " ? This will delete any presets it contains. This process cannot be undone.");
        popup->SetButton(0, "Ok", [this] { DeleteConfirmed(); }, true);
        popup->SetButton(1, "Cancel", {}, true);
        popup->SwitchToVisible("");
    }
    else if (inChoice == kExportBank)
    {
        BREVONI_LOG("gui", CLog::kError, "Right-Click - Export " << inItemName);
        mExportPack(inBank);
    }
}

bool SmartFilledBank::DeleteConfirmed()
{
    auto* packs = dynamic_cast<PacksController*>(GetController());
    if (packs == nullptr)
        return false;
    packs->DeleteBank(mBankToDelete, -1);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
