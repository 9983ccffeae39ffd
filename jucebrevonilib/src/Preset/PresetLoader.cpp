#include "Preset/PresetLoader.h"

#include "Preset/IPresetManager.h"
#include "basictools/CLog.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
bool PresetLoader::InitPresetToLoad(const std::string& inPath, unsigned inSlot, bool inMarkModified, bool inNotify)
{
    std::error_code error;
    if (inSlot > 0 && !std::filesystem::exists(inPath, error))
    {
        if (!mOwner.mState.mPreset.mId.mName.empty() && !mOwner.mState.mPreset.mId.mPack.empty())
            mOwner.mState.mPreset.RemoveSlot(inSlot);
        mOwner.MarkCurrentPresetModified(static_cast<int>(inSlot));
        return false;
    }
    PresetData preset;
    if (!PresetData::ReadPresetFile(inPath, preset, true, true))
        return false;
    mPreset = std::move(preset);
    mPath = inPath;
    mSlot = inSlot;
    mMarkModified = inMarkModified;
    mNotify = inNotify;
    mTries = 0;
    startTimer(kIntervalMs);
    return true;
}

void PresetLoader::Reset()
{
    stopTimer();
    mPreset = PresetData();
    mPath.clear();
    mSlot = 0;
    mMarkModified = false;
    mNotify = false;
    mTries = 0;
}

void PresetLoader::Tick()
{
    if (!IsLoadRunning())
    {
        stopTimer();
        return;
    }
    if (!mOwner.Preload(mPreset, mSlot))
    {
        if (++mTries < kMaxPreloadTries)
            return;
        BREVONI_LOG("preset", CLog::kError, "Preload takes too much time to succeed");
    }
    stopTimer();
    // The load may stage another preset; work on a copy of this one.
    PresetData preset = mPreset;
    const unsigned slot = mSlot;
    const bool markModified = mMarkModified;
    const bool notify = mNotify;
    try
    {
        mOwner.Load(preset, slot);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("preset", CLog::kError, "preset load failed: " << inError.what());
    }
    if (markModified)
        mOwner.SetCurrentPresetModified(true);
    if (notify)
        mOwner.NotifyListeners();
    Reset();
}
} // namespace Brevoni::JuceBrevoniLib
