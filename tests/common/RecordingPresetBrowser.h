#pragma once

// A preset browser controller that keeps its database rows in a map and records what
// it was asked, for the tests of everything that owns or reaches one.

#include "common/RecordingPlaylistController.h"
#include "Preset/IPresetBrowserController.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
class RecordingPresetBrowser : public Brevoni::JuceBrevoniLib::IPresetBrowserController
{
public:
    using PresetDataId = Brevoni::JuceBrevoniLib::PresetDataId;

    struct Row
    {
        PresetDataId mId;
        std::string mPath;
    };

    void AddOrUpdatePreset(const PresetDataId& inId, const std::string& inPath, int64_t inTime,
                           bool inOwnTransaction) override
    {
        mRows[Key(inId)] = Row{inId, inPath};
        mAdded.push_back(Row{inId, inPath});
        mLastTime = inTime;
        mLastOwnTransaction = inOwnTransaction;
    }
    std::string GetPresetFilePath(const PresetDataId& inId) override
    {
        const auto row = mRows.find(Key(inId));
        return row == mRows.end() ? std::string() : row->second.mPath;
    }
    bool PresetNameExists(const std::string& inName) override
    {
        for (const auto& [key, row] : mRows)
            if (row.mId.mName == inName)
                return true;
        return false;
    }
    bool PackNameExists(const std::string& inName) override
    {
        if (mExtraPacks.count(inName) != 0)
            return true;
        for (const auto& [key, row] : mRows)
            if (row.mId.mPack == inName)
                return true;
        return false;
    }
    void UpdateSmartFilledControllers(bool inRefilter) override { mRefilters.push_back(inRefilter); }
    void OnCurrentPresetChanged(int inSlot) override { mChangedSlots.push_back(inSlot); }
    void UpdateMultiModeAfterLoad(bool) override {}
    std::string GetCurrentPlaylistPresetPath() override { return mPlaylistPath; }
    Brevoni::JuceBrevoniLib::IPlaylistController& GetPlaylistController() override { return mPlaylists; }
    bool SelectPresetFromProgramChange(int32_t inProgram) override
    {
        mPrograms.push_back(inProgram);
        return mAcceptProgram;
    }

    int32_t GetNbPlaylists() const override { return mNbPlaylists; }
    int32_t GetCurrentPlaylistIndex() const override { return mPlaylistIndex; }
    void SetCurrentPlaylistIndex(int32_t inIndex) override { mPlaylistIndex = inIndex; }

    int32_t GetHotswapSlot() const override { return mHotswapSlot; }
    bool SelectSlotFromHardware(int32_t inSlot, std::string& outText) override
    {
        mSelectedSlots.push_back(inSlot);
        outText = mSelectText;
        return mAccept;
    }
    std::string GetHardwareDisplayText() override { return "Bass:\nDeep One"; }
    std::string GetHardwareBrowseText(int32_t inPosition) override { return "Browse " + std::to_string(inPosition); }
    int32_t GetBrowsePosition() const override { return 7; }
    bool IsCurrentPresetShown() const override { return mCurrentShown; }

    void SelectPresetWithDelay(int32_t inStep, bool inQuick) override
    {
        Record("SelectPresetWithDelay " + std::to_string(inStep) + (inQuick ? " quick" : ""));
    }
    void LoadSelectedPreset() override { Record("LoadSelectedPreset"); }
    std::pair<std::string, std::string> BrowseResults(int32_t inStep) override
    {
        Record("BrowseResults " + std::to_string(inStep));
        return mBrowsePair;
    }
    std::string GetHardwareStepText(const std::string& inInstrumentName, const std::string& inPresetName) const override
    {
        return inInstrumentName + ":\n " + inPresetName;
    }
    std::string GetHardwareHeader(const std::string& inText) const override { return "Title " + inText; }
    Brevoni::JuceBrevoniLib::BrowseInfo StepBrowseEntry(int32_t inStep) override
    {
        Record("StepBrowseEntry " + std::to_string(inStep));
        return mBrowseInfo;
    }
    Brevoni::JuceBrevoniLib::BrowseInfo ActivateBrowseEntry(bool inConfirm) override
    {
        Record(std::string("ActivateBrowseEntry ") + (inConfirm ? "1" : "0"));
        return mBrowseInfo;
    }
    std::pair<std::string, std::string> EnterPresetBrowsing() override
    {
        Record("EnterPresetBrowsing");
        mBrowsingFilters = false;
        return mBrowsePair;
    }
    Brevoni::JuceBrevoniLib::BrowseInfo EnterFilterBrowsing() override
    {
        Record("EnterFilterBrowsing");
        mBrowsingFilters = true;
        return mBrowseInfo;
    }
    void SetFilterMode(int32_t inCategory) override { Record("SetFilterMode " + std::to_string(inCategory)); }
    bool SelectQuickCategory(int32_t inButton) override
    {
        Record("SelectQuickCategory " + std::to_string(inButton));
        return mAcceptCategory;
    }
    void PreviousPreset(bool inPressed, bool inStepPresets) override
    {
        Record(std::string("PreviousPreset ") + (inPressed ? "1" : "0") + (inStepPresets ? "1" : "0"));
    }
    void NextPreset(bool inPressed, bool inStepPresets) override
    {
        Record(std::string("NextPreset ") + (inPressed ? "1" : "0") + (inStepPresets ? "1" : "0"));
    }
    void SetHardwareButtonState(int32_t inKind, bool inHeld) override
    {
        Record("SetHardwareButtonState " + std::to_string(inKind) + (inHeld ? " 1" : " 0"));
    }
    void ClearAllFilters(bool inRefilter) override { Record(std::string("ClearAllFilters ") + (inRefilter ? "1" : "0")); }
    bool IsLiveMode() const override { return mLiveMode; }
    bool IsBrowsingFilters() const override { return mBrowsingFilters; }

    const std::vector<std::string>& GetInstrumentList() const override { return mInstruments; }
    int GetNumberOfVariations(const std::vector<std::string>& inInstruments) const override
    {
        return static_cast<int>(inInstruments.size()) + mExtraVariations;
    }

    void Record(const std::string& inCall) { mBrowseCalls.push_back(inCall); }

    static std::string Key(const PresetDataId& inId)
    {
        return inId.mPack + "/" + inId.mName + "/" + std::to_string(inId.mInstrumentId) + "/" +
               (inId.mIsFactory ? "F" : "U");
    }

    std::map<std::string, Row> mRows;
    std::vector<Row> mAdded;
    std::set<std::string> mExtraPacks;
    int64_t mLastTime = -1;
    bool mLastOwnTransaction = false;
    std::vector<bool> mRefilters;
    std::vector<int> mChangedSlots;
    std::string mPlaylistPath;
    RecordingPlaylistController mPlaylists;
    int32_t mHotswapSlot = 0;
    bool mAccept = true;
    bool mCurrentShown = true;
    std::string mSelectText = "Slot text";
    std::vector<int32_t> mSelectedSlots;
    std::vector<int32_t> mPrograms;
    bool mAcceptProgram = true;
    int32_t mNbPlaylists = 0;
    int32_t mPlaylistIndex = -1;
    std::vector<std::string> mInstruments;
    int mExtraVariations = 0;
    // What the hardware browsing asked, in order, and what it is answered.
    std::vector<std::string> mBrowseCalls;
    std::pair<std::string, std::string> mBrowsePair{"Bass", "Deep One"};
    Brevoni::JuceBrevoniLib::BrowseInfo mBrowseInfo{"Types", "Pad", false};
    bool mAcceptCategory = true;
    bool mLiveMode = false;
    bool mBrowsingFilters = false;
};
} // namespace TestSupport
