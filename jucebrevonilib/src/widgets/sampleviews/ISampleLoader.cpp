#include "widgets/sampleviews/ISampleLoader.h"

#include "Preset/samples/SndFileHandle.h"
#include "Preset/samples/SndFileLibrary.h"
#include "Preset/WideText.h"
#include "dialogs/MessagePopup.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";
// Beyond this many frames the length in milliseconds does not fit in 64 bits.
constexpr std::uint64_t kMaxCountableFrames = 18446744073709551ull;

// 1500 ms reads "1.5", 2000 ms "2", 0 ms "0".
std::string SecondsText(std::uint64_t inMilliseconds)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%f", static_cast<float>(inMilliseconds) * 0.001f);
    std::string seconds(text.data());
    seconds.erase(seconds.find_last_not_of('0') + 1);
    seconds.erase(seconds.find_last_not_of('.') + 1);
    return seconds;
}
} // namespace

ISampleLoader::ISampleLoader(const std::string& inName, ISamplesManager* inSamplesManager)
    : Button(inName, false), mSamplesManager(inSamplesManager)
{
    if (mSamplesManager == nullptr)
        throw CException("[SAMPLE LOADER] Unable to find samples manager",
                         "Brevoni::JuceBrevoniLib::ISampleLoader::ISampleLoader", __LINE__);
    mSamplesManager->AddListener(this);
    RegisterSignal("SampleLoaded", &mSampleLoaded);
    RegisterSlot<void(const std::string&)>("FileSelected", [this](const std::string& inPath) { LoadSample(inPath); });
    RegisterSlot<void(const std::string&)>("FileSelectedChecked",
                                           [this](const std::string& inPath) { LoadSampleChecked(inPath); });
    RegisterSlot<void()>("FileDeleted", [this] { LoadSample(std::string()); });
}

ISampleLoader::~ISampleLoader()
{
    mSamplesManager->RemoveListener(this);
}

void ISampleLoader::SetDurationLimits(std::uint64_t inMinimumMs, std::uint64_t inMaximumMs)
{
    mMinimumMs = inMinimumMs;
    mMaximumMs = inMaximumMs;
}

std::string ISampleLoader::ResultText(int inResult)
{
    static const std::array<const char*, 11> sTexts{"Success",
                                                   "Internal error",
                                                   "Indexer not found",
                                                   "Path not found in indexer",
                                                   "Path doesn't exist on filesystem",
                                                   "Invalid folder path format",
                                                   "File not found on filesystem",
                                                   "Invalid filename format",
                                                   "Invalid node dependency",
                                                   "Empty sample",
                                                   "Path to sample file is too long"};
    return inResult >= 0 && static_cast<std::size_t>(inResult) < sTexts.size() ? sTexts[std::size_t(inResult)] : "";
}

void ISampleLoader::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    Button::InitAfterAllGUILoaded(inRoot);
    if (!mShowMessagePopup)
        return;
    mMessagePopup = inRoot != nullptr ? dynamic_cast<MessagePopup*>(inRoot->GetChild(kMessagePopupName, true)) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
}

// The empty path opens nothing, so the information of the file checked before would
// be read as this one's: clearing a sample goes through "FileDeleted" instead.
bool ISampleLoader::LoadSampleChecked(const std::string& inPath)
{
    if (inPath.empty())
    {
        BREVONI_LOG("gui", CLog::kWarning, "[SAMPLE LOADER] A checked load needs a file: nothing loaded");
        return false;
    }
    std::string error;
    if (!OpenSample(inPath, error))
        return Refuse("An error happened while opening the sample. " + error);
    const std::string refusal = CheckDuration(mSampleFile->mInfo.frames, mSampleFile->mInfo.samplerate);
    if (!refusal.empty())
        return Refuse(refusal);
    LoadSample(inPath);
    return mStatus.empty();
}

bool ISampleLoader::OpenSample(const std::string& inPath, std::string& outError)
{
    try
    {
        if (mSampleFile == nullptr)
            mSampleFile = std::make_unique<SndFileHandle>(GetSndFileLibrary());
    }
    catch (const std::runtime_error& inError)
    {
        outError = inError.what();
        return false;
    }
    const bool opened = mSampleFile->Open(Utf8ToWide(inPath));
    if (opened && mSampleFile->mInfo.frames > 0 && mSampleFile->mInfo.samplerate > 0)
        return true;
    outError = mSampleFile->GetLastError();
    return false;
}

std::string ISampleLoader::CheckDuration(std::int64_t inFrames, int inSampleRate) const
{
    const auto frames = static_cast<std::uint64_t>(inFrames);
    const std::string longer = "Sample is longer than " + std::to_string(mMaximumMs / 1000) + " seconds ";
    if (frames > kMaxCountableFrames)
        return longer;
    const std::uint64_t milliseconds = frames * 1000 / static_cast<std::uint64_t>(inSampleRate);
    if (milliseconds > mMaximumMs)
        return longer;
    if (milliseconds < mMinimumMs)
        return "Sample is shorter than " + SecondsText(mMinimumMs) + " seconds ";
    return {};
}

bool ISampleLoader::Refuse(const std::string& inMessage)
{
    if (!mShowMessagePopup || mMessagePopup == nullptr)
        return false;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SwitchToVisible("");
    return false;
}

void ISampleLoader::SetLoadStatus(SampleLoadResult inResult, const std::string& /*inPath*/)
{
    if (IsSampleError(inResult))
    {
        mStatus = "Error";
        BREVONI_LOG("internal", CLog::kError, "[SAMPLE LOADER] Error loading sample: " << ResultText(inResult));
    }
    else
        mStatus.clear();
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
