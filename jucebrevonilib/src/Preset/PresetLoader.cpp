#include "Preset/PresetLoader.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"
#include "basictools/UserNotices.h"

#include <fstream>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kChannel = "preset";
} // namespace

unsigned PresetLoader::InitPresetToLoad(int inSlot, const std::string& inPath, int inHotswapSlot,
                                        int /*inInstrumentIndex*/, bool inCheckAgainstFiles, bool inMarkModified)
{
    Reset();
    mSlot = inSlot;
    mPresetPath = inPath;
    mMarkModifiedAfterLoad = inMarkModified;
    // A wait left by an earlier preset must not shorten this preset's own wait.
    mPreloadTries = 0;
    const bool openFailed = !std::ifstream(inPath, std::ios::binary).is_open();
    if (openFailed && inSlot != 0)
    {
        mPresetToLoad = mOwner.GetCurrentPreset();
        mPresetToLoad.RemoveSlot(static_cast<unsigned>(inSlot));
        mOwner.MarkCurrentPresetModified(inSlot);
        return kStaged;
    }
    if (openFailed)
        return kFileMissing;
    const unsigned code = StageFile(inPath, inCheckAgainstFiles);
    if (code != kStaged)
    {
        mPresetToLoad = PresetData();
        return code;
    }
    if (mPresetToLoad.mId.mInstrumentId != kMultiInstrumentIndex && inHotswapSlot != 0 && mSlot == 0)
        mSlot = inHotswapSlot;
    if (mSlot != 0)
    {
        mPresetToLoad.ConvertPresetToPatchdeckSlot(static_cast<unsigned>(mSlot), 1);
        // The requested slot: a whole preset sent to the hotswap part reports 0.
        mOwner.MarkCurrentPresetModified(inSlot);
    }
    return kStaged;
}

unsigned PresetLoader::StageFile(const std::string& inPath, bool inCheckAgainstFiles)
{
    if (!PresetData::ReadPresetFile(inPath, mPresetToLoad, inCheckAgainstFiles, false))
    {
        // Nothing writes the file: it stays as it is for the user to mend or remove.
        UserNotices::GetInstance()->Post("damaged preset " + inPath,
                                         "The preset file " + inPath +
                                             " is damaged and cannot be loaded; the sound stays as it was.");
        return kDamaged;
    }
    try
    {
        if (IsNewerThanProduct())
            return kUnreadable;
    }
    catch (const std::logic_error& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Error while checking if the current plugin's version is compatible with the preset's version"
                        << inError.what());
        return kUnreadable;
    }
    try
    {
        mPresetToLoad.UpdateToCurrentVersion();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Cannot bring " << inPath << " up to date: " << inError.what());
        return kUnreadable;
    }
    return kStaged;
}

bool PresetLoader::ReadMajorVersion(const std::string& inVersion, int& outMajor)
{
    const std::size_t dot = inVersion.find('.');
    if (dot == std::string::npos)
        return false;
    outMajor = std::stoi(inVersion.substr(0, dot));
    return true;
}

bool PresetLoader::IsNewerThanProduct()
{
    int major = 0;
    if (!ReadMajorVersion(mPresetToLoad.mId.mVersion, major))
        return false;
    const int instrument = mPresetToLoad.mId.mInstrumentId;
    const int productVersion = instrument >= 0 && instrument < kFirstUnknownInstrument
                                   ? GetInstrumentTableEntry(static_cast<unsigned>(instrument)).mVersion
                                   : 0;
    return major > productVersion;
}

void PresetLoader::Reset()
{
    mPresetToLoad = PresetData();
    mPresetPath.clear();
    mSlot = 0;
    mMarkModifiedAfterLoad = false;
    mPreloadDone = false;
}

void PresetLoader::timerCallback()
{
    stopTimer();
    if (!IsPending())
        return;
    if (!mPreloadDone && !WaitForPreload())
        return;
    LoadStagedPreset();
}

// False while the engine is not ready: the timer asks again.
bool PresetLoader::WaitForPreload()
{
    ++mPreloadTries;
    if (mPreloadTries >= kLoadAnywayAt)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Preload takes too much time to succeed");
        return true;
    }
    if (mOwner.Preload(mPresetToLoad, static_cast<unsigned>(mSlot)))
        return true;
    startTimer(kIntervalMs);
    BREVONI_LOG_PLAIN(kChannel, CLog::kInfo, "Waiting for preload to succeed");
    return false;
}

void PresetLoader::LoadStagedPreset()
{
    mPreloadTries = 0;
    mPreloadDone = true;
    const bool partLoaded = mSlot != 0;
    // The load may stage or reset: it works on its own copy.
    PresetData preset = mPresetToLoad;
    try
    {
        mOwner.Load(preset, static_cast<unsigned>(mSlot));
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Preset load failed: " << inError.what());
    }
    if (mMarkModifiedAfterLoad)
    {
        mOwner.SetCurrentPresetModified(true);
        mOwner.NotifyListeners();
    }
    Reset();
    TellBrowserAfterLoad(partLoaded);
}

void PresetLoader::TellBrowserAfterLoad(bool inPartLoaded)
{
    try
    {
        mOwner.GetPresetBrowserController().UpdateMultiModeAfterLoad(inPartLoaded);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, inError.what());
    }
}
} // namespace Brevoni::JuceBrevoniLib
