#pragma once

#include "Preset/PresetData.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;

// Stages a preset file for a slot and, on the message thread, waits for the manager's
// preload to succeed before it loads it, so that engines can be made ready first.
class PresetLoader : private juce::Timer
{
public:
    static constexpr int kIntervalMs = 20;
    static constexpr int kMaxPreloadTries = 600;

    explicit PresetLoader(IPresetManager& inOwner) : mOwner(inOwner) {}
    ~PresetLoader() override { stopTimer(); }
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // False when the file cannot be read; a slot above 0 whose file is gone is emptied
    // in the current preset instead, which then counts as modified.
    bool InitPresetToLoad(const std::string& inPath, unsigned inSlot, bool inMarkModified = false,
                          bool inNotify = false);
    void Reset();
    // A staged preset with a name and a pack is a load under way.
    bool IsLoadRunning() const { return !mPreset.mId.mName.empty() && !mPreset.mId.mPack.empty(); }
    const PresetData& GetStagedPreset() const { return mPreset; }
    const std::string& GetStagedPath() const { return mPath; }

    // One tick of the wait; public so that tests can drive it without the clock.
    void Tick();

private:
    void timerCallback() override { Tick(); }

    IPresetManager& mOwner;
    PresetData mPreset;
    std::string mPath;
    unsigned mSlot = 0;
    bool mMarkModified = false;
    bool mNotify = false;
    int mTries = 0;
};
} // namespace Brevoni::JuceBrevoniLib
