#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "widgets/buttons/Button.h"

#include <memory>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kBothOrigins = 2;
constexpr int32_t kAnyMode = 2;
constexpr int kMaximumColumns = 5;

DeclarativeUI::SmartComponent* CreateSimpleBrowserToolbarPreset(DeclarativeUI::ComponentCreation& ioCreation)
{
    const BrowserToolbarPreset::ElementSetup setup = BrowserToolbarPreset::ReadElementSetup(ioCreation);
    auto toolbar = std::make_unique<SimpleBrowserToolbarPreset>(ioCreation.mTitle, setup.mManager, setup.mExtension,
                                                                setup.mSlot);
    toolbar->ReadElementFlags(ioCreation);
    return toolbar.release();
}

std::string FirstOf(const std::set<std::string>& inSelection)
{
    return inSelection.empty() ? std::string() : *inSelection.begin();
}
} // namespace

void SimpleBrowserToolbarPreset::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("simple_browser_toolbar_preset", CreateSimpleBrowserToolbarPreset);
}

juce::PopupMenu SimpleBrowserToolbarPreset::BuildFilterMenu()
{
    PresetBrowserController& controller = Controller();
    const int32_t instrument = static_cast<int32_t>(GetCurrentInstrumentIndex());
    mBanks = controller.GetPackNamesOfPresets(kBothOrigins, kAnyMode, instrument);
    mTypes = controller.GetTypeNames(kAnyMode, "", kBothOrigins, instrument);
    const std::set<std::string>& bankSelection = controller.GetPacks().GetSelection();
    const std::set<std::string>& typeSelection = controller.GetTypes().GetSelection();
    const std::string selectedBank = FirstOf(bankSelection);
    const std::string selectedType = FirstOf(typeSelection);

    juce::PopupMenu banks;
    int id = kFirstBankId;
    for (const std::string& bank : mBanks)
        banks.addItem(id++, juce::String::fromUTF8(bank.c_str()), true,
                      mFilterMode == kOneBank && bank == selectedBank);
    juce::PopupMenu types;
    for (const std::string& type : mTypes)
        types.addItem(id++, juce::String::fromUTF8(type.c_str()), true,
                      mFilterMode == kOneType && type == selectedType);

    juce::PopupMenu menu;
    menu.addItem(kAllId, "ALL", true, mFilterMode == kNoFilter || (bankSelection.empty() && typeSelection.empty()));
    menu.addSeparator();
    menu.addSubMenu("Banks", banks);
    menu.addSubMenu("Types", types);
    return menu;
}

void SimpleBrowserToolbarPreset::ShowTypeMenu()
{
    Button* typeButton = GetTypeButton();
    juce::PopupMenu menu = BuildFilterMenu();
    typeButton->SetToggleState(true);
    juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetComponent(typeButton)
                           .withMinimumWidth(typeButton->getWidth())
                           .withMaximumNumColumns(kMaximumColumns),
                       [self](int inId) {
                           if (self != nullptr)
                               self->OnFilterMenuChoice(inId);
                       });
}

void SimpleBrowserToolbarPreset::OnFilterMenuChoice(int inId)
{
    if (GetTypeButton() != nullptr)
        GetTypeButton()->SetToggleState(false);
    if (inId <= 0)
        return;
    Guarded("filter menu", [&] {
        PresetBrowserController& controller = Controller();
        const size_t index = static_cast<size_t>(inId - kFirstBankId);
        if (inId == kAllId)
        {
            controller.GetPacks().SetSelection({}, false);
            controller.GetTypes().SetSelection({}, false);
            mFilterMode = kNoFilter;
        }
        else if (index < mBanks.size())
        {
            controller.GetPacks().SetSelection({mBanks[index]}, false);
            controller.GetTypes().SetSelection({}, false);
            mFilterMode = kOneBank;
        }
        else if (index - mBanks.size() < mTypes.size())
        {
            controller.GetPacks().SetSelection({}, false);
            controller.GetTypes().SetSelection({mTypes[index - mBanks.size()]}, false);
            mFilterMode = kOneType;
        }
        else
            return;
        controller.filterResultList(true, true);
    });
}
} // namespace Brevoni::JuceBrevoniLib
