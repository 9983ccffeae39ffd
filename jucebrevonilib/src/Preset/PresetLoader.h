#pragma once

#include "Preset/PresetData.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;

// Stages one preset file for the whole preset (slot 0) or one part (slot 1 or 2)
// and applies it on the message thread. An engine that is not ready yet answers its
// manager's preload with false: the loader then asks again every 20 ms, and after
// 599 refusals loads all the same.
//
// Callers stage with InitPresetToLoad, show its code, and on code 0 with a staged
// preset call timerCallback once themselves; the timer only runs while a preload
// waits. Message thread only.
class PresetLoader : public juce::Timer
{
public:
    enum Code : unsigned
    {
        kStaged = 0,
        kFileMissing = 1,
        // Of a newer major version, with a version that is no number, or not to be
        // brought up to date.
        kUnreadable = 2,
        // The file does not read as a preset: the panel is told which, and the current
        // preset stays.
        kDamaged = 3
    };
    static constexpr int kIntervalMs = 20;
    // The callback that reaches this count loads without asking for a preload.
    static constexpr uint64_t kLoadAnywayAt = 600;
    // The preset player's presets carry this instrument index; they never hotswap.
    static constexpr int kMultiInstrumentIndex = 1;
    // Instrument indexes from here on are unknown to the instrument table.
    static constexpr int kFirstUnknownInstrument = 45;

    explicit PresetLoader(IPresetManager& inOwner) : mOwner(inOwner) {}
    ~PresetLoader() override { stopTimer(); }
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // inSlot 0 loads a whole preset, n a part; a whole preset goes to inHotswapSlot
    // instead when that is set. A part whose file is gone is staged as the current
    // preset without that part. inInstrumentIndex is the running product's, which
    // this product's loads do not need.
    unsigned InitPresetToLoad(int inSlot, const std::string& inPath, int inHotswapSlot, int inInstrumentIndex,
                              bool inCheckAgainstFiles, bool inMarkModified);
    // One step of the preload wait, then the load. Nothing happens when nothing is
    // staged. Never throws: a failed load is logged.
    void timerCallback() override;
    // Forgets the staged preset; a running wait keeps its timer and its count.
    void Reset();

    // A staged preset with a name and a pack is a load under way.
    bool IsLoadRunning() const { return !mPresetToLoad.mId.mName.empty() && !mPresetToLoad.mId.mPack.empty(); }
    const PresetData& GetStagedPreset() const { return mPresetToLoad; }
    const std::string& GetStagedPath() const { return mPresetPath; }
    int GetSlot() const { return mSlot; }
    uint64_t GetPreloadTries() const { return mPreloadTries; }

    // The major version before the first '.', as std::stoi reads it; throws what
    // std::stoi throws. A text without '.' has none.
    static bool ReadMajorVersion(const std::string& inVersion, int& outMajor);

private:
    bool IsPending() const { return mSlot != 0 || !mPresetPath.empty(); }
    unsigned StageFile(const std::string& inPath, bool inCheckAgainstFiles);
    bool IsNewerThanProduct();
    bool WaitForPreload();
    void LoadStagedPreset();
    void TellBrowserAfterLoad(bool inPartLoaded);

    IPresetManager& mOwner;
    PresetData mPresetToLoad;
    int mSlot = 0;
    std::string mPresetPath;
    bool mMarkModifiedAfterLoad = false;
    bool mPreloadDone = false;
    uint64_t mPreloadTries = 0;
};
} // namespace Brevoni::JuceBrevoniLib
