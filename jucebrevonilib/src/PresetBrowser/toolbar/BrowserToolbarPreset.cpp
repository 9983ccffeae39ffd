#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr const char* kPlaylistExtension = ".pdplaylist";

struct MenuIcon
{
    int mImage;
    const char* mMissing;
};

// save, save as, export, import, project, new preset, info, zoom, settings, tutorials, help
constexpr std::array<MenuIcon, BrowserToolbarPreset::kIconCount> kMenuIcons{{
    {6, "save_icon_path is undefined"},
    {7, "save_as_icon_path is undefined"},
    {3, "export_icon_path is undefined"},
    {4, "import_icon_path is undefined"},
    {16, "project_icon_path is undefined"},
    {17, "newpreset_icon_path is undefined"},
    {5, "info_icon_path is undefined"},
    {9, "zoom_icon_path is undefined"},
    {8, "settings_icon_path is undefined"},
    {15, "tutos_icon_path is undefined"},
    {19, "help_icon_path is undefined"},
}};

DeclarativeUI::SmartComponent* CreateBrowserToolbarPreset(DeclarativeUI::ComponentCreation& ioCreation)
{
    const BrowserToolbarPreset::ElementSetup setup = BrowserToolbarPreset::ReadElementSetup(ioCreation);
    auto toolbar = std::make_unique<BrowserToolbarPreset>(ioCreation.mTitle, setup.mManager, setup.mExtension,
                                                          setup.mSlot);
    toolbar->ReadElementFlags(ioCreation);
    return toolbar.release();
}

bool ReadFlag(const XMLAttribute* inAttribute, const XMLNode& inElement, const UIBuildContext& inContext,
              bool inDefault)
{
    return inAttribute == nullptr ? inDefault
                                  : GetBoolAttributeWithConstants(inAttribute, inElement.name(),
                                                                  inContext.mNumericConstants);
}

bool IsShownOnScreen(const juce::Component* inComponent)
{
    return inComponent != nullptr && inComponent->isShowing();
}
} // namespace

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& inName, IPresetManager& inManager,
                                           const std::string& inExtension, int32_t inSlot)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mPresetManager(inManager)
    , mSlot(inSlot)
    , mExtension(inExtension)
    , mPresetWildcard(inExtension.empty() ? "*" : "*." + inExtension)
    , mPlaylistWildcard(std::string("*") + kPlaylistExtension)
    , mLastFolder(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory))
    , mPresetPopupMenu(inManager, PresetPopupMenu::kAll, true)
{
    mFileChooser = [this](const FileRequest& inRequest, std::function<void(const juce::File&)> inDone) {
        OpenNativeChooser(inRequest, std::move(inDone));
    };
    mWebPageOpener = [](const std::string& inAddress) {
        juce::URL(juce::String::fromUTF8(inAddress.c_str())).launchInDefaultBrowser();
    };
    mPresetManager.AddListener(this);
    if (mSlot == 0)
    {
        try
        {
            Controller().AttachToolbar(this);
        }
        catch (...)
        {
            mPresetManager.RemoveListener(this);
            throw;
        }
    }
    RegisterSignals();
    RegisterSlots();
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    stopTimer();
    for (Button* button : {mTypeButton, mPresetNameButton, mSettingsButton, mNextButton, mPreviousButton})
        if (button != nullptr)
            button->RemoveListener(this);
    mPresetManager.RemoveListener(this);
    if (mSlot == 0 && mPresetManager.HasPresetBrowserController())
        if (auto* controller = dynamic_cast<PresetBrowserController*>(&mPresetManager.GetPresetBrowserController()))
            controller->DetachToolbar(this);
}

void BrowserToolbarPreset::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("browser_toolbar_preset", CreateBrowserToolbarPreset);
}

BrowserToolbarPreset::ElementSetup BrowserToolbarPreset::ReadElementSetup(DeclarativeUI::ComponentCreation& inCreation)
{
    IPresetManager* manager = inCreation.mBuilder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error(kNoController);
    UIBuildContext& context = inCreation.mBuilder.GetContext();
    const XMLAttribute* extension = inCreation.mElement.first_attribute("extension");
    return {*manager,
            extension == nullptr ? std::string() : ExpandConstants(extension->value(), context.mStringConstants),
            context.mSlotIndex};
}

void BrowserToolbarPreset::ReadElementFlags(DeclarativeUI::ComponentCreation& inCreation)
{
    const XMLNode& element = inCreation.mElement;
    UIBuildContext& context = inCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* inlineDelete = element.first_attribute("inline-delete");
    mInlineDelete = inlineDelete != nullptr && GetBoolAttribute(inlineDelete, element.name());
    mShowPlaylistIO = ReadFlag(element.first_attribute("show-playlist-io"), element, context, true);
    mEnableSave = ReadFlag(GetAttributeNode("enable-save", &element, style), element, context, true);
    mSelectAfterImport = ReadFlag(GetAttributeNode("select-after-import", &element, style), element, context, true);
    mUIBuilder = &inCreation.mBuilder;
}

PresetBrowserController& BrowserToolbarPreset::Controller() const
{
    auto* controller = mPresetManager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&mPresetManager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

void BrowserToolbarPreset::Guarded(const char* inCommand, const std::function<void()>& inCommandBody)
{
    try
    {
        inCommandBody();
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("gui", CLog::kError, "Preset toolbar " << getName() << ", " << inCommand << ": " << error.what());
    }
}

// ---------------------------------------------------------------- signals and slots

void BrowserToolbarPreset::RegisterSignals()
{
    RegisterSignal("LoadAnyPreset", &mLoadAnyPreset);
    RegisterSignal("LoadPresetFromPlaylist", &mLoadPresetFromPlaylist);
    RegisterSignal("LoadPreset", &mLoadPreset);
    RegisterSignal("LoadPresetMulti", &mLoadPresetMulti);
    RegisterSignal("ChangeCurrentPresetName", &mChangeCurrentPresetName);
    RegisterSignal("ChangeCurrentPresetMultiName", &mChangeCurrentPresetMultiName);
    RegisterSignal("ChangeCurrentInstrumentName", &mChangeCurrentInstrumentName);
    RegisterSignal("StartLoadPresetMulti", &mStartLoadPresetMulti);
    RegisterSignal("StopLoadPresetMulti", &mStopLoadPresetMulti);
    RegisterSignal("StartLoadPreset", &mStartLoadPreset);
    RegisterSignal("StopLoadPreset", &mStopLoadPreset);
    RegisterSignal("SlotX_PresetNameChanged", &mSlotPresetNameChanged);
    RegisterSignal("SlotX_InstrumentNameChanged", &mSlotInstrumentNameChanged);
    RegisterSignal("SlotX_VariationChanged", &mSlotVariationChanged);
    RegisterSignal("SlotX_VariationNameChanged", &mSlotVariationNameChanged);
    RegisterSignal("Part2_Active", &mPart2Active);
    RegisterSignal("OpenAudioSettings", &mOpenAudioSettings);
    RegisterSignal("OpenAbout", &mOpenAbout);
    RegisterSignal("ImportSuccessful", &mImportSuccessful);
    RegisterSignal("Save", &mSave);
    RegisterSignal("SaveDone", &mSaveDone);
    RegisterSignal("CustomItemClicked", &mCustomItemClicked);
    RegisterSignal("ZoomIn", &mZoomIn);
    RegisterSignal("ZoomOut", &mZoomOut);
}

void BrowserToolbarPreset::RegisterSlots()
{
    RegisterSlot<void(int)>("SetAudioSettingsEnabled", [this](int inValue) { mAudioSettingsEnabled = inValue > 0; });
    RegisterSlot<void(double)>("GetNext", [this](double inValue) { Guarded("GetNext", [&] { GetNext(inValue); }); });
    RegisterSlot<void(double)>("GetPrevious",
                               [this](double inValue) { Guarded("GetPrevious", [&] { GetPrevious(inValue); }); });
    RegisterSlot<void()>("ResultListChanged",
                         [this] { Guarded("ResultListChanged", [&] { UpdateTypeButtonText(); }); });
    RegisterSlot<void(const std::string&, int)>(
        "NewPresetToLoad", [this](const std::string& inPath, int inSlot)
        { Guarded("NewPresetToLoad", [&] { NewPresetToLoad(inPath, inSlot); }); });
    RegisterSlot<void(const std::string&)>("ExportPack", [this](const std::string& inPack) {
        Guarded("ExportPack", [&] { ExportBank(inPack); });
    });
    RegisterSlot<void()>("ConvertSingleToMulti", [this] {
        Guarded("ConvertSingleToMulti", [&] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    });
    RegisterSlot<void()>("ConvertSingleToMultiWithoutDuplicatingChild", [this] {
        Guarded("ConvertSingleToMultiWithoutDuplicatingChild",
                [&] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    });
    RegisterSlot<void()>("ConvertMultiToSingle", [this] {
        Guarded("ConvertMultiToSingle", [&] { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); });
    });
    RegisterSlot<void(int)>("ResetSlot", [this](int inSlot) {
        Guarded("ResetSlot", [&] {
            Controller().SetHotswapSlot(0);
            Controller().LoadPresetFromFile(inSlot, "", true);
        });
    });
    RegisterSlot<void(int)>("SetHotswappedSlot", [this](int inSlot) {
        Guarded("SetHotswappedSlot", [&] { Controller().SetHotswapSlot(inSlot); });
    });
    RegisterSlot<void()>("ResetHotswap", [this] { Guarded("ResetHotswap", [&] { Controller().SetHotswapSlot(0); }); });
    RegisterSlot<void(int)>("SaveSlot", [this](int inPart) { Guarded("SaveSlot", [&] { SavePreset(true, inPart); }); });
    RegisterSlot<void()>("UpdateToSingleOrMultiMode", [this] {
        Guarded("UpdateToSingleOrMultiMode", [&] { Controller().UpdateMultiModeAfterLoad(true); });
    });
    RegisterSlot<void()>("Save", [this] { Guarded("Save", [&] { SavePreset(false, 0); }); });
    RegisterSlot<void()>("SaveAs", [this] { Guarded("SaveAs", [&] { SavePreset(true, 0); }); });
    RegisterSlot<void(int)>("SetSlotEdited", [this](int inPart) { mPresetManager.SetEditedSlot(inPart); });
    RegisterSlot<void(int)>("CopySlot", [this](int inPart) {
        Guarded("CopySlot", [&] { CopyToOtherPart(static_cast<uint32_t>(inPart)); });
    });
    RegisterSlot<void(const std::string&, int)>(
        "SetPresetName", [this](const std::string& inName, int inPart)
        { Guarded("SetPresetName", [&] { SetPresetName(inName, inPart); }); });
    RegisterSlot<void()>("ConvertSingleToMultiUsingSlots", [this] {
        Guarded("ConvertSingleToMultiUsingSlots", [&] { ConvertSingleToMultiUsingSlots(); });
    });
}

void BrowserToolbarPreset::NewPresetToLoad(const std::string& inPath, int inSlot)
{
    if (inSlot != 0 || mSlot == 0)
    {
        Controller().LoadPresetFromFile(inSlot, inPath, true);
        return;
    }
    if (inPath.empty())
        return;
    BREVONI_LOG("preset", CLog::kNotice,
                "Load asked of the toolbar of slot " << mSlot << " goes to the main browser: " << inPath);
    Controller().LoadPresetFromFile(mSlot, inPath, true);
}

void BrowserToolbarPreset::SetPresetName(const std::string& inName, int inPart)
{
    std::vector<PresetDataId>& parts = mPresetManager.GetCurrentEditedPartIds();
    if (inPart <= 0 || static_cast<size_t>(inPart) > parts.size())
        return;
    PresetDataId& entry = parts[static_cast<size_t>(inPart - 1)];
    if (!inName.empty())
    {
        if (inName == entry.mName)
            return;
        entry.mName = inName;
        mPresetManager.SetCurrentPresetModified(true);
    }
    mPresetManager.SetPresetToDisplay(entry, inPart, -1);
}

void BrowserToolbarPreset::ConvertSingleToMultiUsingSlots()
{
    if (!mPresetManager.ConvertSingleOnSlot1ToMulti())
        return;
    PresetBrowserController& controller = Controller();
    controller.SetHotswapSlot(2);
    if (IPresetBrowserView* view = controller.GetBrowserView())
        view->SelectCurrentPresetInResults(controller.GetModel().GetCurrentRow());
    UpdateNameDisplays();
    UpdatePart2Active();
}

// ---------------------------------------------------------------- building

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    if (mSlot != 0)
        return;
    FindButtons();
    ConnectNavigationButtons();
    for (Button* button : {mTypeButton, mPresetNameButton, mSettingsButton, mNextButton, mPreviousButton})
        button->AddListener(this);
    SetTypeButtonText(kAllTypes);
    LoadMenuIcons();
    mSettingsIconPath = mSettingsButton->GetBackgroundImagePath();
}

void BrowserToolbarPreset::FindButtons()
{
    const auto button = [this](const char* inName) { return dynamic_cast<Button*>(GetChild(inName, false)); };
    mTypeButton = button("Toolbar_Preset_Type");
    mPresetNameButton = button("Toolbar_Preset_Preset");
    mSettingsButton = button("Toolbar_Settings_Button");
    mPreviousButton = button("Toolbar_Preset_Previous");
    mNextButton = button("Toolbar_Preset_Next");
    mSaveButton = button("Toolbar_Save_Button");
    if (mSaveButton != nullptr)
        mSaveHelp = mSaveButton->GetTooltip();
    if (mTypeButton == nullptr || mPresetNameButton == nullptr || mSettingsButton == nullptr
        || mPreviousButton == nullptr || mNextButton == nullptr)
    {
        BREVONI_LOG("internal", CLog::kError, "Missing mandatory button in toolbar. ");
        BREVONI_THROW("Missing at least one mandatory button");
    }
}

void BrowserToolbarPreset::ConnectNavigationButtons()
{
    auto* next = dynamic_cast<ButtonControlled*>(mNextButton);
    auto* previous = dynamic_cast<ButtonControlled*>(mPreviousButton);
    if (next == nullptr || previous == nullptr)
        return;
    const std::string signal = "ParameterValueChanged";
    if (!DeclarativeUI::SignalConnector(next, this).Connect(signal, "GetNext"))
        BREVONI_THROW("Cannot connect signal " + signal + " from ButtonControlled Next to slot GetNext from "
                      "BrowserToolbarPreset");
    if (!DeclarativeUI::SignalConnector(previous, this).Connect(signal, "GetPrevious"))
        BREVONI_THROW("Cannot connect signal " + signal + " from ButtonControlled Previous to slot GetPrevious from "
                      "BrowserToolbarPreset");
}

void BrowserToolbarPreset::LoadMenuIcons()
{
    BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    std::array<std::string, kIconCount> paths;
    for (size_t icon = 0; icon < kIconCount; ++icon)
    {
        paths[icon] = images->ReplaceSkinAndSize(images->GetPredefinedImagePath(kMenuIcons[icon].mImage));
        if (paths[icon].empty())
            BREVONI_THROW(kMenuIcons[icon].mMissing);
    }
    for (size_t icon = 0; icon < kIconCount; ++icon)
        mMenuIcons[icon] = images->GetDrawable(paths[icon]);
}

void BrowserToolbarPreset::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    if (mSlot == 0)
    {
        PresetBrowserController& controller = Controller();
        controller.SetSoundDesignMode(mPresetManager.IsSoundDesignMode());
        mPresetBrowser = dynamic_cast<DeclarativeUI::SmartComponent*>(controller.GetBrowserView());
        if (mPresetBrowser != nullptr && controller.IsSoundDesignMode())
            if (DeclarativeUI::SmartComponent* search = mPresetBrowser->GetChild("SearchSD Item Components", true))
                search->setVisible(true);
        mPresetSavePopup = dynamic_cast<PresetSavePopup*>(inRoot->GetChild("PresetSavePopup", true));
        if (mPresetSavePopup == nullptr)
            throw std::runtime_error("Mandatory component preset save popup not found in BrowserToolbarPreset");
        mMessagePopup = dynamic_cast<MessagePopup*>(inRoot->GetChild("MessagePopup", true));
        if (mMessagePopup == nullptr)
            throw std::runtime_error("Mandatory component MessagePopup not found  in BrowserToolbarPreset");
    }
    RefreshFromPresetManager();
    if (isVisible() && mMessagePopup != nullptr)
        ShowDatabaseFailure();
}

void BrowserToolbarPreset::ShowDatabaseFailure()
{
    Database* database = Controller().GetDatabase();
    if (database != nullptr && database->IsReady())
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage("Some critical files are corrupted. Please reinstall your plugin.");
    mMessagePopup->SwitchToVisible("");
}

// ---------------------------------------------------------------- navigation

bool BrowserToolbarPreset::IsNavigationBlocked(bool inNext) const
{
    const PresetBrowserController& controller = Controller();
    const bool held = inNext ? controller.IsNextHeld() : controller.IsPreviousHeld();
    return held || controller.IsButtonHeld(1) || controller.IsButtonHeld(2) || controller.IsStoreViewOpen()
           || IsLearningMidi();
}

bool BrowserToolbarPreset::IsLearningMidi() const
{
    return mPresetManager.IsMidiAssignModeOn(0, 0, 0);
}

void BrowserToolbarPreset::GetNext(double inValue)
{
    if (!IsNavigationBlocked(true))
        LoadNextPreset(inValue);
}

void BrowserToolbarPreset::GetPrevious(double inValue)
{
    if (!IsNavigationBlocked(false))
        LoadPreviousPreset(inValue);
}

bool BrowserToolbarPreset::IsSavePopupVisible() const
{
    return mPresetSavePopup != nullptr && mPresetSavePopup->isVisible();
}

bool BrowserToolbarPreset::IsBrowserPanelOpen() const
{
    return IsShownOnScreen(dynamic_cast<const juce::Component*>(Controller().GetBrowserView()));
}

void BrowserToolbarPreset::LoadNextPreset(double inValue)
{
    StepPreset(true, inValue);
}

void BrowserToolbarPreset::LoadPreviousPreset(double inValue)
{
    StepPreset(false, inValue);
}

// Selection only moves here; the reload timer loads once the presses pause.
void BrowserToolbarPreset::StepPreset(bool inNext, double inValue)
{
    if (inValue <= 0.0 || IsSavePopupVisible() || IsLearningMidi())
        return;
    BREVONI_LOG("preset", CLog::kNotice,
                (inNext ? "Load Next Preset - val:" : "Load Previous Preset - val:") << inValue);
    PresetBrowserController& controller = Controller();
    if (IsBrowserPanelOpen())
    {
        // The open list browses with its own delayed load.
        controller.SelectPresetWithDelay(inNext ? 1 : -1, true);
        return;
    }
    const PresetBrowserModel& model = controller.GetModel();
    const int32_t rowCount = static_cast<int32_t>(model.GetResultRows().size());
    if (!model.GetCurrentPreset().mName.empty() || rowCount == 0)
    {
        IPlaylistController& playlists = controller.GetPlaylistController();
        if (playlists.HasCurrentItem())
        {
            inNext ? static_cast<void>(playlists.SelectNextPreset()) : playlists.SelectPreviousPreset();
            return;
        }
        const int32_t row = controller.FindResultRow(model.GetCurrentPreset(), model.GetCurrentRow());
        if (row >= 0)
        {
            const bool canMove = inNext ? row + 1 < rowCount : row > 0;
            if (!canMove)
                return;
            inNext ? controller.SelectRowAtOrAfter(row + 1) : controller.SelectRowAtOrBefore(row - 1);
            if (model.GetCurrentRow() >= 0)
                StartPreviousNextReloadTimer();
            return;
        }
        if (rowCount == 0)
            return;
    }
    inNext ? controller.SelectRowAtOrAfter(0) : controller.SelectRowAtOrBefore(0);
    StartPreviousNextReloadTimer();
}

void BrowserToolbarPreset::StartPreviousNextReloadTimer()
{
    const PresetBrowserModel& model = Controller().GetModel();
    mPendingPresetPath = model.GetCurrentPresetPath();
    const PresetDataId& current = model.GetCurrentPreset();
    BREVONI_LOG("preset", CLog::kNotice,
                "PreviousNextReloadTimer Selected : " << current.mPack << "," << current.mName);
    if (mPresetNameButton != nullptr)
    {
        mPresetNameButton->SetText(current.mName);
        mPresetNameButton->repaint();
    }
    startTimer(kReloadDelayMs);
}

void BrowserToolbarPreset::timerCallback()
{
    stopTimer();
    if (IsLearningMidi())
        return;
    Guarded("reload", [this] { Controller().LoadPresetFromFile(0, mPendingPresetPath, true); });
}

bool BrowserToolbarPreset::IsAnyPopupShowing() const
{
    return IsShownOnScreen(mPresetSavePopup) || IsShownOnScreen(mMessagePopup);
}

std::string BrowserToolbarPreset::GetDateStamp()
{
    return juce::Time::getCurrentTime().formatted("%Y%m%d_%Hh%M").toStdString();
}
} // namespace Brevoni::JuceBrevoniLib
