#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/toolbar/IPresetToolbar.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"

#include <boost/signals2/signal.hpp>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class MessagePopup;
class PresetBrowserController;
class PresetSavePopup;
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
class UIBuilder;
} // namespace DeclarativeUI

// The preset toolbar: the current preset's name and type, next and previous with one
// load after the last of a quick series of presses, the menus of result rows and of
// types, saving, and the main menu with the exports, the import and the sound
// designers' bank tools. Files are chosen asynchronously: a wait popup stays up until
// the chooser answers. The toolbar of slot 0 is the main one: it
// registers with the browser controller, needs its five buttons and finds the save
// popup and the message popup; a part toolbar only keeps its signals, slots and
// preset-manager notifications. Elements "browser_toolbar_preset" and
// "simple_browser_toolbar_preset". Message thread only; no exception leaves a slot, a
// click, a menu or the reload timer: each is logged and its command stops.
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public IPresetToolbar,
                             public juce::Timer
{
public:
    static constexpr int kReloadDelayMs = 150;
    static constexpr int kIconCount = 11;
    static constexpr const char* kAllTypes = "ALL TYPES";
    static constexpr const char* kFilter = "FILTER";

    // What a file chooser is asked; its answer is the chosen file, or juce::File()
    // when it was dismissed. Tests put their own chooser in place of the system's.
    struct FileRequest
    {
        std::string mTitle;
        juce::File mStart;
        std::string mWildcards;
        bool mSave = false;
    };
    using FileChooser = std::function<void(const FileRequest&, std::function<void(const juce::File&)>)>;
    using WebPageOpener = std::function<void(const std::string&)>;
    // The fixed ids of the main menu; banks, resolutions, tutorials and the help pages
    // follow from kFirstVariableMenuId in that order.
    enum MainMenuId
    {
        kMenuSave = 1,
        kMenuSaveAs = 2,
        kMenuNewPreset = 3,
        kMenuImport = 4,
        kMenuExportPreset = 5,
        kMenuExportPlaylists = 6,
        kMenuAudioSettings = 7,
        kMenuAbout = 8,
        kMenuExportBankInfo = 13,
        kMenuValidateBank = 14,
        kMenuConvertBank = 15,
        // The scale a panel scaled down to its room is shown at: a tick, never chosen.
        kMenuShownScale = 16,
        kMenuZoomIn = 17,
        kMenuZoomOut = 18,
        kFirstVariableMenuId = 19
    };

    // Slot 0 throws std::runtime_error when the manager has no browser controller.
    BrowserToolbarPreset(const std::string& inName, IPresetManager& inManager, const std::string& inExtension,
                         int32_t inSlot);
    ~BrowserToolbarPreset() override;

    // Adds the creator of "browser_toolbar_preset".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // What both toolbar elements read before construction: the preset manager (the
    // builder's; std::runtime_error without one), "extension" and the slot.
    struct ElementSetup
    {
        IPresetManager& mManager;
        std::string mExtension;
        int32_t mSlot;
    };
    static ElementSetup ReadElementSetup(DeclarativeUI::ComponentCreation& inCreation);
    // The four flags of the element and the builder; CException on a value that is no flag.
    void ReadElementFlags(DeclarativeUI::ComponentCreation& inCreation);

    // Throws CException for a missing button, a failed Next or Previous connection or
    // an icon that cannot be found.
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without the save popup or the message popup.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void timerCallback() override;

    // ---- IPresetManager::IListener and IPresetToolbar
    void OnPresetManagerBroadcast() override;
    void OnCurrentPresetChanged() override;
    void OnPresetToDisplayChanged(const PresetDataId& inId, int inSlot, int inState) override;
    bool IsPopupShowing() const override { return IsAnyPopupShowing(); }
    void ShowCurrentPresetName() override;
    // 0: a load begins; 1 and 2 are shown to the user while the toolbar is visible.
    void ShowPresetLoadError(int inCode) override;

    // ---- navigation; a value of 0 (a release) does nothing
    void GetNext(double inValue);
    void GetPrevious(double inValue);
    void LoadNextPreset(double inValue);
    void LoadPreviousPreset(double inValue);
    void StartPreviousNextReloadTimer();

    // ---- commands
    void ShowPresetListMenu();
    // The preset-name menu's choice: a row id, -1 for "Delete current", 0 for none.
    void OnPresetListChoice(int inId);
    virtual void ShowTypeMenu();
    // The types menu's choice as the popup menu answered it.
    void OnTypeMenuChoice(int inId);
    void UpdateTypeButtonText();
    void CopyToOtherPart(uint32_t inPart);
    void ConfirmCopyToOtherPart();
    void CancelCopyToOtherPart();
    void RefreshFromPresetManager();
    void UpdateNameDisplays();
    void UpdatePart2Active();
    PresetDataId GetDisplayedPresetId() const;
    std::string GetSelectedBank() const;
    void ShowMessage(const std::string& inTitle, const std::string& inMessage);
    bool IsAnyPopupShowing() const;
    static std::string GetDateStamp();

    // ---- saving
    // Writes at once when it may, else opens the save popup; inPart only goes to the popup.
    void SavePreset(bool inSaveAs, int32_t inPart);
    void PopupSaveOk(const PresetDataId& inId) override;
    void PopupSaveClosed() override;
    static PresetData BuildPresetDataToSave(const PresetDataId& inId, const PresetData& inCurrent, int32_t inPart,
                                            int32_t inInstrument);

    // ---- the main menu, rebuilt at every opening
    void ShowMainMenu();
    juce::PopupMenu BuildMainMenu();
    void OnMainMenuChoice(int inId);
    // The menu the settings button opened last.
    const juce::PopupMenu& GetMainMenu() const { return mMainMenu; }

    // ---- export and import; each shows its outcome in the message popup
    void ExportPreset();
    void ExportBank(const std::string& inBank);
    void ExportPlaylists();
    void Import(const std::string& inPresetWildcard);
    std::string GetImportWildcards(const std::string& inPresetWildcard);
    // The proposed export files: "<instrument>_Preset_<name>_<stamp>", "<product>_Bank_<bank>_<stamp>".
    std::string GetPresetExportName() const;
    static std::string GetBankExportName(const std::string& inBank);

    // ---- the sound designers' bank tools, writing into the Desktop folder
    void ExportBankInfo();
    void ValidateBank();
    void ConvertBankToInApp();

    void SetFileChooser(FileChooser inChooser) { mFileChooser = std::move(inChooser); }
    void SetWebPageOpener(WebPageOpener inOpener) { mWebPageOpener = std::move(inOpener); }
    const juce::File& GetLastFolder() const { return mLastFolder; }
    void SetLastFolder(const juce::File& inFolder) { mLastFolder = inFolder; }

    void SetUIBuilder(DeclarativeUI::UIBuilder* inBuilder) { mUIBuilder = inBuilder; }
    void SetEnableSave(bool inOn) { mEnableSave = inOn; }
    void SetSelectAfterImport(bool inOn) { mSelectAfterImport = inOn; }
    void SetInlineDelete(bool inOn) { mInlineDelete = inOn; }
    void SetShowPlaylistIO(bool inOn) { mShowPlaylistIO = inOn; }
    bool IsSaveEnabled() const { return mEnableSave; }
    bool IsSelectAfterImport() const { return mSelectAfterImport; }
    bool IsInlineDelete() const { return mInlineDelete; }
    bool IsShowPlaylistIO() const { return mShowPlaylistIO; }
    int32_t GetSlot() const { return mSlot; }
    const std::string& GetPresetWildcard() const { return mPresetWildcard; }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    const std::string& GetPartPresetPath() const { return mPartPresetPath; }
    int32_t GetSavePart() const { return mSavePart; }
    Button* GetTypeButton() const { return mTypeButton; }
    Button* GetPresetNameButton() const { return mPresetNameButton; }
    Button* GetSettingsButton() const { return mSettingsButton; }
    Button* GetNextButton() const { return mNextButton; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    PresetPopupMenu& GetPresetPopupMenu() { return mPresetPopupMenu; }
    // The menu the preset-name button opened last.
    const juce::PopupMenu& GetPresetListMenu() const { return mPresetListMenu; }
    // Owned by the image manager, which keeps them for its life.
    const std::array<juce::Drawable*, kIconCount>& GetMenuIcons() const { return mMenuIcons; }

protected:
    // Throws std::runtime_error "The preset Browser Controller hasn't been created yet".
    PresetBrowserController& Controller() const;
    // Runs a command; an exception is logged on the "gui" channel and ends it.
    void Guarded(const char* inCommand, const std::function<void()>& inCommandBody);
    void SetTypeButtonText(const std::string& inText);
    IPresetManager& Manager() const { return mPresetManager; }

private:
    void RegisterSignals();
    void RegisterSlots();
    void FindButtons();
    void ConnectNavigationButtons();
    void LoadMenuIcons();
    bool IsNavigationBlocked(bool inNext) const;
    bool IsSavePopupVisible() const;
    // While MIDI learn is on, a press on a control picks what to learn: nothing of the
    // toolbar loads a preset, whichever widget carries the press.
    bool IsLearningMidi() const;
    bool IsBrowserPanelOpen() const;
    void StepPreset(bool inNext, double inValue);
    void AskToDelete();
    void DeletePreset(const PresetDataId& inTarget);
    void RemovePartFile();
    void NewPresetToLoad(const std::string& inPath, int inSlot);
    void SetPresetName(const std::string& inName, int inPart);
    void ConvertSingleToMultiUsingSlots();
    void ShowDatabaseFailure();
    std::string DisplayedName() const;
    bool IsStagedWholeMulti() const;
    void OnSettingsClicked();
    void OpenNativeChooser(const FileRequest& inRequest, std::function<void(const juce::File&)> inDone);
    // Runs inOnChosen with the file, or hides the message popup when none was chosen.
    void ChooseFile(const FileRequest& inRequest, std::function<void(const juce::File&)> inOnChosen);
    void ShowWaitPopup(const std::string& inTitle, const std::string& inMessage);
    void HideMessagePopup();
    void TellSaveFailed(const PresetDataId& inId);
    void ShowSaveAllowed();
    void ExportBankTo(const std::string& inBank, const juce::File& inFile);
    void ImportFile(const juce::File& inFile);
    bool ImportSysexFile(const juce::File& inFile, const std::string& inPath);
    bool ImportPresetBundle(const std::string& inPath);
    void AddBundlePlaylists(const std::string& inPath, std::vector<PresetData>& ioPresets,
                            std::vector<SPlaylistInfo>& ioPlaylists);
    std::vector<PresetDataId> GetBankPresets(const std::string& inBank);
    bool HasSysexConverter();
    void AddBankMenu(juce::PopupMenu& ioMenu, int& ioNextId);
    void AddResolutionMenu(juce::PopupMenu& ioMenu, int& ioNextId);
    void AddTutorialsMenu(juce::PopupMenu& ioMenu, int& ioNextId);
    void AddBankTools(juce::PopupMenu& ioMenu);

    // What the last opening of the main menu numbered from kFirstVariableMenuId.
    struct MainMenuLayout
    {
        std::vector<std::string> mBanks;
        std::vector<std::string> mResolutions;
        int mFirstResolutionId = 0;
        int mFirstTutorialId = 0;
        int mTutorialCount = 0;
        int mUserManualId = 0;
        int mFaqId = 0;
        std::string mNewPresetPath;
    };

    IPresetManager& mPresetManager;
    DeclarativeUI::SmartComponent* mPresetBrowser = nullptr;
    Button* mTypeButton = nullptr;
    Button* mPresetNameButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    // Optional: a toolbar without its own save button saves from the menu only.
    Button* mSaveButton = nullptr;
    std::string mSaveHelp;
    bool mAudioSettingsEnabled = false;
    std::string mSettingsIconPath;
    juce::File mLastFolder;
    PresetSavePopup* mPresetSavePopup = nullptr;
    int32_t mSavePart = 0;
    std::string mPartPresetPath;
    bool mEnableSave = true;
    bool mSelectAfterImport = true;
    int32_t mSlot;
    std::string mExtension;
    std::string mPresetWildcard;
    std::string mPlaylistWildcard;
    PresetPopupMenu mPresetPopupMenu;
    MessagePopup* mMessagePopup = nullptr;
    std::array<juce::Drawable*, kIconCount> mMenuIcons{};
    DeclarativeUI::UIBuilder* mUIBuilder = nullptr;
    std::string mPendingPresetPath;
    bool mNewPresetRequested = false;
    bool mInlineDelete = false;
    bool mShowPlaylistIO = true;
    juce::PopupMenu mPresetListMenu;
    juce::PopupMenu mMainMenu;
    MainMenuLayout mMainMenuLayout;
    FileChooser mFileChooser;
    WebPageOpener mWebPageOpener;
    std::unique_ptr<juce::FileChooser> mNativeChooser;

    boost::signals2::signal<void()> mLoadAnyPreset;
    boost::signals2::signal<void(int)> mLoadPresetFromPlaylist;
    boost::signals2::signal<void()> mLoadPreset;
    boost::signals2::signal<void()> mLoadPresetMulti;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetName;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetMultiName;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentInstrumentName;
    boost::signals2::signal<void()> mStartLoadPresetMulti;
    boost::signals2::signal<void()> mStopLoadPresetMulti;
    boost::signals2::signal<void()> mStartLoadPreset;
    boost::signals2::signal<void()> mStopLoadPreset;
    boost::signals2::signal<void(const std::string&, int)> mSlotPresetNameChanged;
    boost::signals2::signal<void(const std::string&, int)> mSlotInstrumentNameChanged;
    boost::signals2::signal<void(int, int)> mSlotVariationChanged;
    boost::signals2::signal<void(const std::string&, int)> mSlotVariationNameChanged;
    boost::signals2::signal<void(int)> mPart2Active;
    boost::signals2::signal<void()> mOpenAudioSettings;
    boost::signals2::signal<void()> mOpenAbout;
    boost::signals2::signal<void()> mImportSuccessful;
    boost::signals2::signal<void(int)> mSave;
    boost::signals2::signal<void()> mSaveDone;
    boost::signals2::signal<void(int)> mCustomItemClicked;
    boost::signals2::signal<void()> mZoomIn;
    boost::signals2::signal<void()> mZoomOut;
};
} // namespace Brevoni::JuceBrevoniLib
