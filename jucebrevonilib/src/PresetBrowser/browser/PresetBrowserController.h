#pragma once

#include "Preset/IPlaylistController.h"
#include "Preset/IPresetBrowserController.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/browser/BrowseEntry.h"
#include "Preset/BrowseInfo.h"
#include "PresetBrowser/browser/FilterCharacteristicsController.h"
#include "PresetBrowser/browser/FilterTagsController.h"
#include "PresetBrowser/views/IPresetBrowserView.h"
#include "PresetBrowser/toolbar/IPresetToolbar.h"
#include "PresetBrowser/concerts/IProjectPanel.h"
#include "PresetBrowser/search/ISmartFilledOwner.h"
#include "PresetBrowser/browser/PacksController.h"
#include "PresetBrowser/browser/PresetInfoRecord.h"
#include "PresetBrowser/browser/PresetBrowserModel.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/schema/PresetRows.h"
#include "PresetBrowser/browser/QuickFilter.h"
#include "PresetBrowser/browser/SmartFilledController.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PresetDatabaseUpdate;
class IPresetManager;
class PlaylistController;
namespace DeclarativeUI
{
class SmartComponent;
}

// The model behind the preset browser of one edit controller: the shared preset
// database ("db.db3") with the rows of the last result query, the filter lists, the
// quick category filters, the playlists and the browsing state. It keeps the
// database in step with the preset files through one complete update, run on a task
// of its own (with its own connection) when no other program is running one.
//
// Everything runs on the message thread except that update.
class PresetBrowserController : public juce::MultiTimer,
                                public IPresetBrowserController,
                                public ISmartFilledOwner,
                                public PresetBrowserResultList::IListener,
                                public PresetBrowserResultListHeader::IListener
{
public:
    static constexpr int kDatabaseWatchTimer = 0;
    static constexpr int kDelayedLoadTimer = 1;
    static constexpr int kPlaylistsInitTimer = 2;
    static constexpr int kWatchWhileUpdatingMs = 100;
    static constexpr int kWatchMs = 5000;
    static constexpr int kAfterUpdateMs = 20;
    static constexpr int kNbQuickFilters = 5;
    static constexpr int32_t kDefaultColumn1Kind = 6;
    static constexpr int32_t kDefaultColumn2Kind = 2;
    static constexpr const char* kColumn1Preference = "Pref_presetbrowserresultlist_column1_type";
    static constexpr const char* kColumn2Preference = "Pref_presetbrowserresultlist_column2_type";
    static constexpr int kQuickLoadDelayMs = 100;
    static constexpr int kBrowseLoadDelayMs = 1000;
    static constexpr size_t kHeaderLength = 15;

    // Opens the database at inDatabasePath: DatabaseError when it cannot be opened,
    // with nothing left running. inOwner (not owned, may be null in tools) gives the
    // preferences. inInstrumentNames are the instruments whose presets are browsed.
    // inCheckDatabaseUpdate decides on the complete update now, run on a task when
    // inUpdateInBackground, else before the constructor returns. inPlaylists are the
    // playlists this browser owns; none gives it the instrument's playlists, on a
    // connection of their own to the same file.
    PresetBrowserController(const std::string& inDatabasePath, IPresetManager* inOwner,
                            const std::vector<std::string>& inInstrumentNames, bool inCheckDatabaseUpdate,
                            bool inUpdateInBackground, std::unique_ptr<IPlaylistController> inPlaylists = nullptr);
    // Stops the timers, waits for a running update and saves the playlists.
    ~PresetBrowserController() override;
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    void timerCallback(int inTimerId) override;

    // ---- IPresetBrowserController
    void AddOrUpdatePreset(const PresetDataId& inId, const std::string& inPath, int64_t inTime,
                           bool inOwnTransaction) override;
    std::string GetPresetFilePath(const PresetDataId& inId) override;
    bool PresetNameExists(const std::string& inName) override;
    bool PackNameExists(const std::string& inName) override;
    void UpdateSmartFilledControllers(bool inRefilter) override;
    void OnCurrentPresetChanged(int inSlot) override;
    bool SelectPresetFromProgramChange(int32_t inProgram) override;
    std::string GetCurrentPlaylistPresetPath() override;
    // The concert panel of the attached browser view; null without one.
    IProjectPanel* GetProjectPanel() const { return mProjectPanel; }
    IPlaylistController& GetPlaylistController() override { return *mPlaylistController; }
    // Counts the complete updates that added, replaced or removed preset rows: the
    // playlists read before one may name copies whose rows it changed.
    uint64_t GetPresetRowsGeneration() const { return mPresetRowsGeneration; }
    int32_t GetHotswapSlot() const override { return mHotswapSlot; }
    bool SelectSlotFromHardware(int32_t inSlot, std::string& outText) override;
    std::string GetHardwareDisplayText() override;
    std::string GetHardwareBrowseText(int32_t inBrowsePosition) override;
    int32_t GetBrowsePosition() const override;
    bool IsCurrentPresetShown() const override;
    int32_t GetNbPlaylists() const override { return mPlaylistController->GetNbPlaylists(); }
    int32_t GetCurrentPlaylistIndex() const override { return mCurrentPlaylistIndex; }
    void SetCurrentPlaylistIndex(int32_t inIndex) override { mCurrentPlaylistIndex = inIndex; }
    const std::vector<std::string>& GetInstrumentList() const override { return mModel.GetInstrumentKeyList(); }
    int GetNumberOfVariations(const std::vector<std::string>& inInstruments) const override;

    // ---- ISmartFilledOwner
    Database* GetDatabase() override { return mModel.GetDatabase(); }
    void Refilter(SmartFilledController& inSource) override;
    void UpdateSearchResultGroups() override { RefreshSearchResultGroups(); }
    // In the order the banks were made; banks without presets too. Factory banks
    // leave out those that only the old multi-instrument's single presets fill.
    std::vector<std::string> GetPackNames(int32_t inKind) override;
    void DeleteUserBank(const std::string& inBankName, int32_t inInstrument) override;
    void RemoveUnusedFilterValues(bool inUseTransaction) override;
    // Runs the stored query again when asked and refreshes the view. Refused while
    // one runs, so a view callback can never nest a refresh.
    void filterResultList(bool inRefilter, bool inReselect) override;
    void ClearBrowseHighlights() override;

    // ---- preset rows on the message thread's connection
    PresetRows GetPresetRows();
    void DeletePreset(const std::string& inKey, const std::string& inPath);
    void DeletePresetByPath(const std::string& inPath);
    // Adds the names Characteristics lacks, in one statement.
    void InsertCharacteristics(const std::vector<std::string>& inNames);
    void RegisterAllVariations();

    // ---- preset lookups and the information panel's edits
    // The identity of the last row inCondition selects, with its characteristics, tags
    // and metadata; a default identity when none. inCondition may be empty.
    PresetDataId GetPresetIdWhere(const SqlFragment& inCondition);
    PresetDataId GetPresetIdByKey(int64_t inKey);
    // The variation index of a Variations row; 0 when there is none.
    int32_t GetVariationIndex(int64_t inVariationKey);
    // Empty when the key has no row.
    std::string GetPresetFilePathByKey(const std::string& inKey);
    // Applies the panel's edits to the preset of inKey: renames its file, moves it to
    // another bank folder, rewrites it with the new identity and updates its row and,
    // when it is the current preset, the current preset. Empty fields of inRecord
    // change nothing. Throws std::filesystem::filesystem_error when the file cannot be
    // renamed; every other failure is logged.
    void updatePreset(const PresetInfoRecord& inRecord, const std::string& inKey, bool inUpdateComment,
                      bool inUpdateCharacteristics, bool inUpdateTags);
    // One statement setting inColumn to inValue on the rows of inKeys (decimal texts);
    // column and value are the program's own constants. No key, no statement.
    void SetColumnOfPresets(const std::vector<std::string>& inKeys, const std::string& inColumn,
                            const std::string& inValue);
    // The favourite column of every row at once, then each preset's file in order.
    void SetFavoriteOfPresets(const std::vector<std::string>& inKeys, bool inFavorite);
    // In the sound designers' mode every preset saved is a factory preset.
    void SetSoundDesignMode(bool inOn) { mSoundDesignMode = inOn; }
    bool IsSoundDesignMode() const { return mSoundDesignMode; }

    // ---- bank conformity checks, run by the pack validation on an in-memory copy of
    // each preset: they append report lines to the caller's lists, correct the copy
    // where they can (ioModified then set, never cleared) and never write a file.
    // inAllowedBanks names the bank being validated.
    static void CheckPresetInfo(std::vector<std::string>& ioFailures, std::vector<std::string>& ioWarnings,
                                PresetData& ioPreset, bool& ioModified, const std::vector<std::string>& inAllowedTypes,
                                const std::vector<std::string>& inAllowedCharacteristics,
                                const std::vector<std::string>& inAllowedBanks);
    // "[<instrument>] <name> - <text>.", logged and appended.
    static void ReportCheckWarning(std::vector<std::string>& ioList, const PresetDataId& inId,
                                   const std::string& inText);
    // "[<instrument>] <name> (failed). <text>.", logged, appended only with inAddToList.
    static void ReportCheckFailure(std::vector<std::string>& ioList, const PresetDataId& inId,
                                   const std::string& inText, bool inAddToList);
    // The text value cut before its first NUL; empty when there is none.
    static std::string GetPresetTextValue(const PresetData& inPreset, const std::string& inName);
    // This product's rule: a mod wheel left up.
    static void CheckModWheelRule(std::vector<std::string>& ioWarnings, const PresetData& inPreset);
    // The preset player's rules: the send positions, and macros named but unmapped or
    // mapped but unnamed.
    static void CheckPresetPlayerRules(std::vector<std::string>& ioWarnings, const PresetData& inPreset);

    // ---- state
    PresetBrowserModel& GetModel() { return mModel; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    void SetSearchTexts(const std::string& inSearchText, const std::string& inSoundDesignFilterText);
    const std::string& GetSearchText() const { return mSearchText; }
    const std::string& GetSoundDesignFilterText() const { return mSoundDesignFilterText; }
    int32_t GetColumn1Kind() const { return mColumn1Kind; }
    int32_t GetColumn2Kind() const { return mColumn2Kind; }
    int32_t GetOwnInstrumentKey() const { return mOwnInstrumentKey; }
    const std::array<QuickFilter, kNbQuickFilters>& GetQuickFilters() const { return mQuickFilters; }
    PacksController& GetPacks() { return mPacks; }
    SmartFilledController& GetTypes() { return mTypes; }
    FilterCharacteristicsController& GetCharacteristics() { return mCharacteristics; }
    SmartFilledController& GetVariations() { return mVariations; }
    FilterTagsController& GetTags() { return mTags; }
    // Whether a complete update was started and its end not yet taken by the watch.
    bool IsUpdateTaskPending() const { return mUpdateTask.valid(); }
    // Set while this controller's "DBUpdate" marker is still to be seen back at "0".
    bool IsUpdateCheckArmed() const { return mUpdateCheckArmed; }

    // ---- result query, filter clauses, ordering and name queries
    // The clauses the result query is made of; each is empty or a condition.
    struct FilterClauses
    {
        SqlFragment mPacks;
        SqlFragment mTypes;
        SqlFragment mCharacteristics;
        SqlFragment mInstruments;
        SqlFragment mVariations;
        SqlFragment mSearch;
        // Joins the lists need for their clauses.
        std::string mJoins;
    };
    static constexpr const char* kFailedToLoadBrowser = "Failed to load preset browser";
    static constexpr const char* kLegacyPlaylistPreference = "LegacyPlaylistAlreadyLoaded";
    static constexpr const char* kDemoConcert = "Demo Concert";
    // The joins every result and value query puts after "FROM Preset_Id pi".
    static constexpr const char* kResultJoins =
        "INNER JOIN Types t ON t.key_id = pi.type INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
        "INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Variations v ON v.key_id = "
        "pi.instrument_variation_key_id INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";

    // inInstrumentMode: 0 hides the preset player's presets, 1 keeps only them, 2 all.
    void filterPresetList(const std::string& inSearch, bool inFavoritesFirst, int32_t inInstrumentMode,
                          int32_t inColumn1Kind, bool inColumn1Descending, int32_t inColumn2Kind,
                          bool inColumn2Descending);
    // Row reader of the result query: appends one PresetResultRow to the
    // std::vector<PresetResultRow> at ioRows; rows of another width are skipped.
    static int ReadResultRow(void* ioRows, int inColumns, char** inTexts, char** inNames);
    // Keeps the rows whose preset file holds a parameter value meeting the
    // sound-design expression ("name=value", "name<value", "name>value").
    void ApplySoundDesignFilter();
    void ClearAllFilters(bool inRefilter) override;
    void RefreshSearchResultGroups();
    virtual unsigned long GetPresetCount();
    virtual unsigned long GetFilteredPresetCount();
    bool HasCombinedFilter() const;
    // Throws std::runtime_error for a null view or one that is no browser panel.
    void AttachBrowserView(DeclarativeUI::SmartComponent* inView);
    // A panel that goes away forgets itself; another panel's call changes nothing.
    void DetachBrowserView(const IPresetBrowserView* inView);
    IPresetBrowserView* GetBrowserView() const { return mBrowserView; }
    // The text colour of the view's "Playlists Filter Label" at attachment, and a
    // lighter one of it; transparent black without the label.
    juce::Colour GetPlaylistLabelColour() const { return mPlaylistLabelColour; }
    juce::Colour GetPlaylistLabelLightColour() const { return mPlaylistLabelLightColour; }
    static juce::Colour LightColour(juce::Colour inColour);
    void InitProjectAndPlaylists();
    void SetShuffleResults(bool inOn) { mShuffleResults = inOn; }

    // " WHERE " before the first condition, " AND " before the others.
    static void AppendWhereClause(SqlFragment& ioStatement, const SqlFragment& inClause);
    // The base conditions go to ioBase; with inSkipLists no list adds a clause.
    void BuildFilterClauses(const std::string& inSearch, int32_t inInstrumentMode, SqlFragment& ioBase,
                            FilterClauses& outClauses, bool inSkipLists);
    virtual std::string GetVisibilityClause(bool inIgnored) const;
    // inKeys are decimal instrument indexes; none gives "(0=0)".
    static std::string BuildInstrumentClause(const std::vector<std::string>& inKeys, bool inSkipMultiRule,
                                             bool inSkipSuperseded);
    static std::string BuildSupersededInstrumentClause(int32_t inInstrument, bool inSkip);
    static std::string GetSortExpression(int32_t inColumnKind);
    static std::string AppendSortDirection(bool inDescending, const std::string& inExpression);
    static std::string BuildOrderByClause(bool inFavoritesFirst, int32_t inColumn1Kind, bool inColumn1Descending,
                                          int32_t inColumn2Kind, bool inColumn2Descending, bool inSearching);
    void UpdateFilterPanels();

    // Mode 2 is any mode, instrument 45 any instrument; factory filter 0 factory
    // banks, 1 user banks, 2 both.
    std::vector<std::string> GetDistinctNames(const std::string& inTable, int32_t inMode, int32_t inInstrumentKey,
                                              const std::string& inLinkColumn, const std::string& inConditionColumn,
                                              const std::string& inConditionValue);
    std::vector<std::string> GetPackNamesOfPresets(int32_t inFactoryFilter, int32_t inMode, int32_t inInstrumentKey);
    std::vector<std::string> GetTypeNames(int32_t inMode, const std::string& inBankName, int32_t inFactoryFilter,
                                          int32_t inInstrumentKey);
    std::vector<PresetDataId> GetPresetsOfModeAndInstrument(int32_t inMode, int32_t inInstrumentKey);
    std::vector<PresetDataId> GetPresetList(int32_t inMode, const std::string& inBankName, int32_t inFactoryFilter,
                                            const std::string& inTypeName, int32_t inInstrumentKey);
    // Category 0 or 5: every family; 5 adds no default names.
    std::vector<std::string> GetTypeNamesOfCategory(int32_t inCategory);
    std::vector<std::string> GetCharacteristicNames(int32_t inCategory);
    std::vector<std::string> GetTagNames(int32_t inCategory);

    // ---- selection and loading
    // The toolbar is not owned; null detaches it.
    void AttachToolbar(IPresetToolbar* inToolbar) { mToolbar = inToolbar; }
    // A toolbar that goes away forgets itself; another toolbar's call changes nothing.
    void DetachToolbar(const IPresetToolbar* inToolbar)
    {
        if (mToolbar == inToolbar)
            mToolbar = nullptr;
    }
    // The sound store's controller, with its store view open, keeps the toolbar from browsing.
    bool IsStoreViewOpen() const { return IsStoreOpen(); }
    // 0 all, 1 "Synths", 2 "Pianos", 3 "Organs", 4 "Multi"; others are ignored.
    void SetFilterMode(int32_t inCategory) override;
    void SetLiveMode(bool inOn);
    // 0 off, 1 or 2: the part the next load replaces. Ignored in live mode.
    void SetHotswapSlot(int32_t inSlot);
    // Only the preset player browses multis by their mode: nothing to do here.
    void UpdateMultiModeAfterLoad(bool) override {}
    void SetMultiPresetFilter(bool inOn);
    // Loads the row only when the loader accepts its file: the row then becomes the
    // current preset. False for a row that does not exist, has no file or is refused.
    bool LoadPresetFromResultList(int32_t inRow);
    // inPart 0 loads a whole preset, 1 or 2 that part. A path that names nothing is
    // looked for under the presets folder, never outside it.
    bool LoadPresetFromFile(int32_t inPart, const std::string& inPath, bool inReadOption);
    // Moves the selection and loads it once the steps have paused.
    void SelectPresetWithDelay(int32_t inStep, bool inQuick) override;
    void LoadSelectedPreset() override;
    // inPressed false only records a released hardware button.
    void PreviousPreset(bool inPressed, bool inStepPresets) override;
    void NextPreset(bool inPressed, bool inStepPresets) override;
    void Refilter() { filterResultList(true, true); }
    int32_t GetCategoryFilter() const { return mCategoryFilter; }
    bool IsLiveMode() const override { return mLiveMode; }
    bool IsMultiOnly() const { return mMultiOnly; }
    bool IsBrowsingFilters() const override { return mBrowseFilters; }
    bool IsPreviousHeld() const { return mPreviousHeld; }
    bool IsNextHeld() const { return mNextHeld; }
    bool IsButtonHeld(int32_t inKind) const;

    // ---- hardware browsing
    // (instrument name, preset name) of the row the selection moved to; empty without
    // rows or while a toolbar popup shows.
    std::pair<std::string, std::string> BrowseResults(int32_t inStep) override;
    // The entries browsing shows before the filter lists' values.
    virtual std::vector<BrowseEntry> GetQuickFilterEntries();
    // On stage: the live items whose rows the playlist editor shows; none without it.
    std::vector<BrowseEntry> GetPlaylistEntries();
    // The filter area scrolls until the entry's row or button is well inside it.
    void ScrollBrowseEntryIntoView(const BrowseEntry& inEntry);
    // The filter lists browsing steps through, each with its group number.
    using BrowsableList = std::pair<SmartFilledController*, int32_t>;
    virtual std::vector<BrowsableList> GetBrowsableFilterLists();
    // The highlighted entry's index in outHighlighted (0 when none is highlighted).
    std::vector<BrowseEntry> CollectBrowseEntries(bool inAvailableOnly, int32_t& outHighlighted);
    BrowseInfo StepBrowseEntry(int32_t inStep) override;
    BrowseInfo ActivateBrowseEntry(bool inConfirm) override;
    std::pair<std::string, std::string> EnterPresetBrowsing() override;
    BrowseInfo EnterFilterBrowsing() override;
    BrowseInfo PreviousBrowseGroup();
    // Kind 0 to 2; other kinds are ignored.
    void SetHardwareButtonState(int32_t inKind, bool inHeld) override;
    // The controller's category buttons: resets search, columns and filters, then
    // applies the button's category and list selection and loads the first row.
    bool SelectQuickCategory(int32_t inButton) override;
    // "Preset" for an empty text, "Part<n> " before it while a hotswap slot is set,
    // at most kHeaderLength characters.
    std::string GetHardwareHeader(const std::string& inText) const override;
    std::string GetHardwareStepText(const std::string& inInstrumentName, const std::string& inPresetName) const override;

    // ---- drags
    // Scrolls the result list while a drag nears the edges of its visible part.
    virtual void AutoScrollDuringDrag(const juce::DragAndDropTarget::SourceDetails& inDetails);

    // ---- result list and header notifications
    void OnRowClicked(int32_t inRow, bool inSingleClick) override;
    void OnDeleteKeyPressed(const std::vector<int32_t>&) override {}
    void OnSelectionChanged(const std::vector<int32_t>& inSelectedRows) override;
    void OnFavouriteToggled(int32_t inRow, const SBrowserRow& inRowRecord) override;
    void OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption) override;
    void OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending) override;
    void OnFavouritesFilterToggled(bool inOn) override;
    bool IsColumn1Descending() const { return mColumn1Descending; }
    bool IsColumn2Descending() const { return mColumn2Descending; }
    bool IsFavoritesFirst() const { return mFavoritesFirst; }

    // ---- rows and favourites
    // The first row of the same bank and name, inHint first; -1 when none.
    int32_t FindResultRow(const PresetDataId& inId, int32_t inHint) const;
    void SelectRowAtOrAfter(int32_t inRow);
    void SelectRowAtOrBefore(int32_t inRow);
    // Writes the favourite column of the rows, then each preset's file.
    void SetFavorites(const std::vector<int64_t>& inKeys, bool inFavorite);
    // The preset's file only: a factory preset keeps its file and gets a side file.
    void SetFavorite(const std::string& inKey, bool inFavorite);

protected:
    // Scrolls inArea (none: nothing) when the drag's point, taken down to the area's
    // content from the dragged item, is within twice the item's height of an edge of
    // the visible part.
    static void AutoScrollAreaDuringDrag(juce::Viewport* ioArea,
                                         const juce::DragAndDropTarget::SourceDetails& inDetails);
    // Whether the complete update started at construction still runs.
    bool IsDatabaseUpdateRunning() const;
    // The preset files of inFolder's bank folders (only those named inPackFilter, in
    // any case, when it is not empty) registered at once on the message thread's
    // connection, their rows hidden from the browser with inHidden.
    void RegisterPresetFolder(const std::string& inFolder, const std::string& inPackFilter, bool inHidden);
    // Removes the rows of presets whose files are gone, on the message thread's
    // connection.
    void RemoveMissingPresetRows();
    void SetPreviousHeld(bool inHeld) { mPreviousHeld = inHeld; }
    void SetNextHeld(bool inHeld) { mNextHeld = inHeld; }
    // For destructors: the plug-in builds and drops its browser on the host's thread
    // while JUCE's message thread runs the timers, and the end of the update starts
    // one. The update is stopped and waited for first; then the timers (the browser's
    // and inMoreTimerIds) stop under the message lock, so that no callback is half-way
    // through when they stop, and none comes after.
    void StopBackgroundWork(std::initializer_list<int> inMoreTimerIds);

private:
    // The complete update from the preset folders, on a connection of its own.
    // Polls mStopRequested; sets mRefreshPending when rows changed; lowers the
    // shared markers and starts the playlists timer however it ends.
    void populateDatabase(Database& ioDatabase, const std::vector<std::string>& inInstrumentKeys, bool inNoWait);
    // True when the update ran or started; false when it waits for another program.
    bool DecideDatabaseUpdate(bool inUpdateInBackground);
    // While this program waits: a marker that outlived the update lock belongs to a
    // program that died during its update, and this one updates instead. True when
    // the wait ended so.
    bool TakeOverStaleUpdate();
    void RunCompleteUpdate(const std::vector<std::string>& inInstrumentKeys, bool inNoWait);
    // The shared database when it serves, else a scratch copy filled from the preset
    // files (browsing them as the database would, without touching the shared
    // file), with a notice saying why. Never waits on a lock held elsewhere.
    void OpenDatabase();
    void UseScratchDatabase(const std::string& inReason);
    // While on the scratch copy, after its update: back to the shared database once
    // it serves again. True when it switched.
    bool TrySharedDatabaseAgain();
    void RemoveScratchDatabase();
    bool IsOnScratchDatabase() const { return !mScratchFolder.empty(); }
    void InitFilterLists();
    std::array<SmartFilledController*, 5> GetFilterLists();
    void ReadColumnPreferences();
    void FillQuickFilters();
    void WatchDatabase();
    // Answers whether the shared database changed since the last tick.
    bool CheckSharedDatabase(bool& outUpdateFinished, std::string& outCounter);
    void LoadBrowsedRow();
    // The loader's code (PresetLoader::Code), shown on the toolbar.
    unsigned StagePreset(int32_t inSlot, const std::string& inPath, bool inCheckAgainstFiles);
    void StepLivePresets(bool inNext, bool inStepPresets);
    // The playlists of the live list; null when this browser was given others.
    PlaylistController* GetLivePlaylists() const;
    BrowseInfo GetLiveHighlightInfo() const;
    void StepFilterGroups(bool inNext);
    void SetColumnKind(bool inFirstColumn, int32_t inKind);
    void ResetBrowser();
    void ApplyQuickCategory(int32_t inButton);
    int32_t CurrentResultRow() const;
    bool IsPopupShowing() const { return mToolbar != nullptr && mToolbar->IsPopupShowing(); }
    std::filesystem::path GetPresetsRoot() const;
    void OnMessageThreadConnection(const std::function<void(PresetDatabaseUpdate&)>& inOperation);
    // Writes a saved preset's row: SQLITE_OK, SQLITE_BUSY while another connection
    // holds the write lock, SQLITE_ERROR for any other failure.
    int WritePresetRow(const PresetDataId& inId, const std::string& inPath, int64_t inTime, bool inOwnTransaction);
    void WriteRowsAwaitingTheUpdate();
    void PostUnlistedPreset(const PresetDataId& inId, const std::string& inPath);
    std::filesystem::path GetPlaylistsFolder() const;
    // Result query helpers.
    void RunResultQuery(const std::string& inSearch, bool inFavoritesFirst, const SqlFragment& inBase,
                        const FilterClauses& inClauses);
    void UpdateAvailableValues(const SqlFragment& inBase, const FilterClauses& inClauses,
                               const SqlFragment& inMainWhere, const std::string& inJoins,
                               const SqlFragment& inRelevance);
    void UpdateQuickFilterAvailability(const SqlFragment& inBase, const FilterClauses& inClauses,
                                       const std::string& inJoins, const SqlFragment& inRelevance);
    std::vector<std::string> KeysOfCategoryFilter() const;
    void ShowFilterPanels();
    void ShowQuickFilterButtons();
    virtual bool IsStoreOpen() const { return false; }
    void BindFilterView(DeclarativeUI::SmartComponent& inView, const std::string& inName,
                        SmartFilledController& ioList);
    std::vector<PresetDataId> ReadPresetIds(const SqlFragment& inWhere);
    std::vector<std::string> AddDefaultNames(std::vector<std::string> ioNames, int32_t inCategory,
                                             const std::vector<std::string>& (*inDefaults)(int32_t));

    IPresetManager* mPresetManager;
    PresetBrowserModel mModel;
    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;
    // What every connection of this browser opens: mDatabasePath, or the scratch
    // copy in mScratchFolder (empty when none).
    std::string mConnectionPath;
    std::filesystem::path mScratchFolder;
    bool mPreviousHeld = false;
    bool mNextHeld = false;
    bool mButtonHeld1 = false;
    bool mButtonHeld2 = false;
    bool mButtonHeld0 = false;
    int32_t mCategoryFilter = 0;
    std::array<QuickFilter, kNbQuickFilters> mQuickFilters;
    bool mRefilterBusy = false;
    bool mBrowseFilters = true;
    bool mMultiOnly = false;
    bool mLiveMode = false;
    bool mShuffleResults = false;
    IPresetBrowserView* mBrowserView = nullptr;
    IPresetToolbar* mToolbar = nullptr;
    IProjectPanel* mProjectPanel = nullptr;
    PacksController mPacks;
    SmartFilledController mTypes;
    FilterCharacteristicsController mCharacteristics;
    SmartFilledController mVariations;
    std::unique_ptr<IPlaylistController> mPlaylistController;
    FilterTagsController mTags;
    bool mSoundDesignMode = false;
    std::string mSearchText;
    std::string mSoundDesignFilterText;
    bool mFavoritesFirst = false;
    int32_t mQueryMode = 2;
    int32_t mColumn1Kind = kDefaultColumn1Kind;
    bool mColumn1Descending = false;
    int32_t mColumn2Kind = kDefaultColumn2Kind;
    bool mColumn2Descending = false;
    int32_t mLastQueryMarker = -1;
    std::atomic<bool> mRefreshPending{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<uint64_t> mPresetRowsGeneration{0};
    // Rows of presets saved while this program's own update held the write lock,
    // written once the update has ended.
    struct AwaitedRow
    {
        PresetDataId mId;
        std::string mPath;
        int64_t mTime = 0;
    };
    std::vector<AwaitedRow> mRowsAwaitingTheUpdate;
    std::string mLastUpdateCounter = "0";
    bool mUpdateCheckArmed = false;
    bool mUpdateInBackground = false;
    int32_t mOwnInstrumentKey = 0;
    int32_t mCurrentPlaylistIndex = -1;
    int32_t mHotswapSlot = 0;
    bool mCategorySuspended = false;
    DeclarativeUI::SmartComponent* mPlaylistLabel = nullptr;
    juce::Colour mPlaylistLabelColour;
    juce::Colour mPlaylistLabelLightColour;
    // Last: if the constructor fails after starting the task, this member goes first
    // and its destructor waits for the task, which uses the members above.
    std::future<void> mUpdateTask;
};
} // namespace Brevoni::JuceBrevoniLib
