#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "widgets/buttons/Button.h"

#include "basictools/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr int32_t kAllBanks = 2;
constexpr int32_t kUserBanks = 1;
constexpr int32_t kAnyMode = 2;

enum MenuIconIndex
{
    kSaveIcon,
    kSaveAsIcon,
    kExportIcon,
    kImportIcon,
    kProjectIcon,
    kNewPresetIcon,
    kInfoIcon,
    kZoomIcon,
    kSettingsIcon,
    kTutorialsIcon,
    kHelpIcon
};

juce::String Text(const std::string& inText)
{
    return juce::String::fromUTF8(inText.c_str());
}

std::unique_ptr<juce::Drawable> Copy(const juce::Drawable* inIcon)
{
    return inIcon == nullptr ? nullptr : inIcon->createCopy();
}

// Linux lists a folder in no fixed order: the names are sorted so the entries keep
// their ids from one opening to the next.
std::vector<std::string> FindTutorials()
{
    std::vector<std::string> names;
    const fs::path folder = fs::path(Resources::GetInstance()->GetResourcesFolder() + "/gui_xml/tutorials");
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return names;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        const std::string file = entry->path().filename().string();
        if (!entry->is_regular_file(error) || (file.size() > 1 && file.front() == '.'))
            continue;
        names.push_back(entry->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

void BrowserToolbarPreset::OnSettingsClicked()
{
    if (mSettingsButton->IsToggle() && !mSettingsButton->GetToggleState())
        return;
    ShowMainMenu();
}

void BrowserToolbarPreset::ShowMainMenu()
{
    mMainMenu = BuildMainMenu();
    mSettingsButton->SetToggleState(true);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mMainMenu.showMenuAsync(juce::PopupMenu::Options()
                                .withTargetComponent(mSettingsButton)
                                .withMinimumWidth(mSettingsButton->getWidth()),
                            [self](int inId) {
                                if (self != nullptr)
                                    self->OnMainMenuChoice(inId);
                            });
}

juce::PopupMenu BrowserToolbarPreset::BuildMainMenu()
{
    PresetBrowserController& controller = Controller();
    mMainMenuLayout = MainMenuLayout();
    int nextId = kFirstVariableMenuId;
    mMainMenuLayout.mBanks = controller.GetPackNamesOfPresets(controller.IsSoundDesignMode() ? kAllBanks : kUserBanks,
                                                              kAnyMode,
                                                              mPresetManager.GetCurrentPreset().mId.mInstrumentId);
    juce::PopupMenu menu;
    if (mEnableSave)
    {
        const bool soundDesign = mPresetManager.IsSoundDesignMode();
        menu.addItem(kMenuSave, soundDesign ? "Save (SD)" : "Save Preset",
                     soundDesign || !mPresetManager.GetCurrentPreset().mId.mIsFactory, false, Copy(mMenuIcons[kSaveIcon]));
        menu.addItem(kMenuSaveAs, "Save Preset As...", true, false, Copy(mMenuIcons[kSaveAsIcon]));
        menu.addItem(kMenuImport, "Import...", true, false, Copy(mMenuIcons[kImportIcon]));
        juce::PopupMenu exports;
        exports.addItem(kMenuExportPreset, "Export Preset...", true, false, Copy(mMenuIcons[kExportIcon]));
        exports.addItem(kMenuExportPlaylists, "Export Playlists", true, false, Copy(mMenuIcons[kExportIcon]));
        AddBankMenu(exports, nextId);
        menu.addSubMenu("Export", exports, true, Copy(mMenuIcons[kExportIcon]));
        menu.addSeparator();
    }
    else
        mMainMenuLayout.mBanks.clear();
    mMainMenuLayout.mNewPresetPath = mPresetManager.GetDefaultPresetPath(static_cast<int>(GetCurrentInstrumentIndex()));
    if (!mMainMenuLayout.mNewPresetPath.empty())
    {
        menu.addItem(kMenuNewPreset, "New Preset", true, false, Copy(mMenuIcons[kImportIcon]));
        menu.addSeparator();
    }
    AddResolutionMenu(menu, nextId);
    if (mAudioSettingsEnabled)
        menu.addItem(kMenuAudioSettings, "Audio Midi Settings", true, false, Copy(mMenuIcons[kSettingsIcon]));
    AddTutorialsMenu(menu, nextId);
    juce::PopupMenu help;
    mMainMenuLayout.mUserManualId = nextId++;
    mMainMenuLayout.mFaqId = nextId++;
    help.addItem(mMainMenuLayout.mUserManualId, "User Manual");
    help.addItem(mMainMenuLayout.mFaqId, "FAQ");
    menu.addSubMenu("Help", help, true, Copy(mMenuIcons[kHelpIcon]));
    menu.addItem(kMenuAbout, "About", true, false, Copy(mMenuIcons[kInfoIcon]));
    menu.addSeparator();
    if (mPresetManager.IsSoundDesignMode())
        AddBankTools(menu);
    return menu;
}

void BrowserToolbarPreset::AddBankMenu(juce::PopupMenu& ioMenu, int& ioNextId)
{
    juce::PopupMenu banks;
    for (const std::string& bank : mMainMenuLayout.mBanks)
        banks.addItem(ioNextId++, Text(bank));
    ioMenu.addSubMenu("Export Bank", banks, !mMainMenuLayout.mBanks.empty(), Copy(mMenuIcons[kExportIcon]));
}

// The sizes the panel's room holds, the one shown ticked; a panel scaled down to its
// room shows its scale ticked among them, as no listed size is what the user sees.
void BrowserToolbarPreset::AddResolutionMenu(juce::PopupMenu& ioMenu, int& ioNextId)
{
    juce::PopupMenu sizes;
    const std::vector<Resolution> fitting =
        mUIBuilder != nullptr ? mUIBuilder->GetResolutionsThatFit() : std::vector<Resolution>{};
    const std::string current = mUIBuilder != nullptr ? mUIBuilder->GetContext().mCurrentResolution : std::string();
    const bool shrunk = mUIBuilder != nullptr && mUIBuilder->IsShrunk();
    const float shown = mUIBuilder != nullptr ? mUIBuilder->GetShownPercentage() : 0.0f;
    sizes.addItem(kMenuZoomOut, "Zoom Out (Ctrl + Num-)", mUIBuilder == nullptr || mUIBuilder->CanZoomOut());
    sizes.addItem(kMenuZoomIn, "Zoom In (Ctrl + Num+)", mUIBuilder == nullptr || mUIBuilder->CanZoomIn());
    const auto addShownScale = [&] {
        sizes.addItem(kMenuShownScale, std::to_string(static_cast<int>(std::lround(shown))) + "%", false, true);
    };
    mMainMenuLayout.mFirstResolutionId = ioNextId;
    bool shownScaleListed = !shrunk;
    for (const Resolution& resolution : fitting)
    {
        if (!shownScaleListed && std::atoi(resolution.mName.c_str()) > shown)
        {
            addShownScale();
            shownScaleListed = true;
        }
        mMainMenuLayout.mResolutions.push_back(resolution.mName);
        sizes.addItem(ioNextId++, Text(resolution.mName), true, !shrunk && resolution.mName == current);
    }
    if (!shownScaleListed)
        addShownScale();
    ioMenu.addSubMenu("Resize Window", sizes, true, Copy(mMenuIcons[kZoomIcon]));
}

void BrowserToolbarPreset::AddTutorialsMenu(juce::PopupMenu& ioMenu, int& ioNextId)
{
    const std::vector<std::string> tutorials = FindTutorials();
    mMainMenuLayout.mFirstTutorialId = ioNextId;
    mMainMenuLayout.mTutorialCount = static_cast<int>(tutorials.size());
    if (tutorials.empty())
        return;
    juce::PopupMenu menu;
    for (const std::string& tutorial : tutorials)
        menu.addItem(ioNextId++, Text(tutorial));
    ioMenu.addSubMenu("Tutorials", menu, true, Copy(mMenuIcons[kTutorialsIcon]));
}

void BrowserToolbarPreset::AddBankTools(juce::PopupMenu& ioMenu)
{
    std::string bank = GetSelectedBank();
    if (bank.empty())
        bank = "Result List";
    ioMenu.addSeparator();
    ioMenu.addItem(kMenuExportBankInfo, Text("Export To Yaml " + bank));
    ioMenu.addItem(kMenuValidateBank, Text("Validate " + bank));
    ioMenu.addItem(kMenuConvertBank, Text("Export " + bank + " to InApp format"));
}

void BrowserToolbarPreset::OnMainMenuChoice(int inId)
{
    if (mSettingsButton != nullptr)
        mSettingsButton->SetToggleState(false);
    Guarded("main menu", [&] {
        const MainMenuLayout& layout = mMainMenuLayout;
        switch (inId)
        {
        case kMenuSave: mSave(1); return;
        case kMenuSaveAs: SavePreset(true, 0); return;
        case kMenuNewPreset:
            mNewPresetRequested = true;
            Controller().LoadPresetFromFile(0, layout.mNewPresetPath, true);
            return;
        case kMenuImport: Import(mPresetWildcard); return;
        case kMenuExportPreset: ExportPreset(); return;
        case kMenuExportPlaylists: ExportPlaylists(); return;
        case kMenuAudioSettings: mOpenAudioSettings(); return;
        case kMenuAbout: mOpenAbout(); return;
        case kMenuExportBankInfo: ExportBankInfo(); return;
        case kMenuValidateBank: ValidateBank(); return;
        case kMenuConvertBank: ConvertBankToInApp(); return;
        case kMenuZoomIn: mZoomIn(); return;
        case kMenuZoomOut: mZoomOut(); return;
        default: break;
        }
        const int product = static_cast<int>(GetCurrentInstrumentIndex());
        const int bank = inId - kFirstVariableMenuId;
        const int resolution = inId - layout.mFirstResolutionId;
        const int tutorial = inId - layout.mFirstTutorialId;
        if (bank >= 0 && bank < static_cast<int>(layout.mBanks.size()))
            ExportBank(layout.mBanks[static_cast<size_t>(bank)]);
        else if (resolution >= 0 && resolution < static_cast<int>(layout.mResolutions.size()))
            mUIBuilder->SetResolution(layout.mResolutions[static_cast<size_t>(resolution)]);
        else if (tutorial >= 0 && tutorial < layout.mTutorialCount)
            mCustomItemClicked(tutorial);
        else if (inId == layout.mUserManualId)
            mWebPageOpener(GetProductResourcesUrl(static_cast<unsigned>(product)));
        else if (inId == layout.mFaqId)
            mWebPageOpener(GetProductFaqUrl(static_cast<unsigned>(product)));
    });
}
} // namespace Brevoni::JuceBrevoniLib
