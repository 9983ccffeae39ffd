#pragma once

#include "Preset/BrowseInfo.h"
#include "Preset/IPlaylistController.h"
#include "Preset/PresetDataId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The preset browser's controller as the preset managers, the parameter mapping and
// the interface builder reach it. The manager owns it; the database behind it, its
// filters and views belong to the browser.
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    // ---- preset database
    // Inserts or updates the rows of the preset stored at inPath. inTime in seconds since
    // 1970; 0 reads the file's last-write time. inOwnTransaction asks for a transaction
    // of its own when none is open.
    virtual void AddOrUpdatePreset(const PresetDataId& inId, const std::string& inPath, int64_t inTime,
                                   bool inOwnTransaction) = 0;
    // Empty when the preset has no row.
    virtual std::string GetPresetFilePath(const PresetDataId& inId) = 0;
    virtual bool PresetNameExists(const std::string& inName) = 0;
    virtual bool PackNameExists(const std::string& inName) = 0;
    virtual void UpdateSmartFilledControllers(bool inRefilter) = 0;
    // After a load into inSlot has finished.
    virtual void OnCurrentPresetChanged(int inSlot) = 0;
    // At the end of every load of the preset loader; inPartLoaded when it loaded a part.
    virtual void UpdateMultiModeAfterLoad(bool inPartLoaded) = 0;
    // File of the entry selected in the live playlist; empty when none.
    virtual std::string GetCurrentPlaylistPresetPath() = 0;
    // The playlists, which the browser owns as long as it lives.
    virtual IPlaylistController& GetPlaylistController() = 0;
    // A MIDI program change: selects that entry of the playlists chosen for program
    // changes, relative to the current playlist position. False when no playlist is
    // chosen for them, the program is negative or no playlist is current.
    virtual bool SelectPresetFromProgramChange(int32_t inProgram) = 0;
    // The playlists a MIDI bank select chooses among, and the chosen one (-1: none),
    // which the next program change starts from.
    virtual int32_t GetNbPlaylists() const = 0;
    virtual int32_t GetCurrentPlaylistIndex() const = 0;
    virtual void SetCurrentPlaylistIndex(int32_t inIndex) = 0;

    // ---- hardware browsing
    // 0 off, 1 or 2: the slot the next loaded preset goes to.
    virtual int32_t GetHotswapSlot() const = 0;
    // A slot-select button of the hardware (slot 0 to 2). False when refused; the text
    // is what the hardware display should show for the resulting slot.
    virtual bool SelectSlotFromHardware(int32_t inSlot, std::string& outText) = 0;
    // Category, ":", a line feed and the current preset's name; empty when none.
    virtual std::string GetHardwareDisplayText() = 0;
    virtual std::string GetHardwareBrowseText(int32_t inBrowsePosition) = 0;
    virtual int32_t GetBrowsePosition() const = 0;
    // Whether the current preset, rather than a browse position, is to be shown.
    virtual bool IsCurrentPresetShown() const = 0;

    // ---- browsing from a hardware controller's encoder and buttons
    // Moves the selection by inStep and loads it once the steps have paused.
    virtual void SelectPresetWithDelay(int32_t inStep, bool inQuick) = 0;
    virtual void LoadSelectedPreset() = 0;
    // (instrument, preset) of the row the highlight moved to, (playlist, preset) in
    // live mode; empty texts when there is none.
    virtual std::pair<std::string, std::string> BrowseResults(int32_t inStep) = 0;
    // The two display lines of a browsed (instrument, preset) pair.
    virtual std::string GetHardwareStepText(const std::string& inInstrumentName,
                                            const std::string& inPresetName) const = 0;
    // The header line's title of a browsed entry.
    virtual std::string GetHardwareHeader(const std::string& inText) const = 0;
    // The filter entries: the highlight moves by inStep, or the highlighted entry is
    // read (and switched when inConfirm).
    virtual BrowseInfo StepBrowseEntry(int32_t inStep) = 0;
    virtual BrowseInfo ActivateBrowseEntry(bool inConfirm) = 0;
    virtual std::pair<std::string, std::string> EnterPresetBrowsing() = 0;
    virtual BrowseInfo EnterFilterBrowsing() = 0;
    // 0 all, 1 "Synths", 2 "Pianos", 3 "Organs", 4 "Multi".
    virtual void SetFilterMode(int32_t inCategory) = 0;
    // A category button of the controller; false when refused.
    virtual bool SelectQuickCategory(int32_t inButton) = 0;
    // inPressed false only records a released button.
    virtual void PreviousPreset(bool inPressed, bool inStepPresets) = 0;
    virtual void NextPreset(bool inPressed, bool inStepPresets) = 0;
    virtual void SetHardwareButtonState(int32_t inKind, bool inHeld) = 0;
    virtual void ClearAllFilters(bool inRefilter) = 0;
    // The stage view: browsing walks the playlists.
    virtual bool IsLiveMode() const = 0;
    // The encoder browses filter entries rather than presets.
    virtual bool IsBrowsingFilters() const = 0;

    // ---- what the interface description reads
    // Texts holding decimal instrument ids.
    virtual const std::vector<std::string>& GetInstrumentList() const = 0;
    virtual int GetNumberOfVariations(const std::vector<std::string>& inInstruments) const = 0;
};
} // namespace Brevoni::JuceBrevoniLib
