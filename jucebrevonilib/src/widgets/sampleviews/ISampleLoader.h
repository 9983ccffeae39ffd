#pragma once

#include "Preset/samples/ISamplesManager.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class MessagePopup;
class SndFileHandle;

// A button that hands sample files to one slot's samples manager. The path comes
// from another widget through the slots "FileSelected" (as it is),
// "FileSelectedChecked" (opened first and its length checked) and "FileDeleted"
// (no sample). A checked file that cannot be used reaches neither the manager nor
// the signals: the user sees why in the panel's message popup. Message thread only.
class ISampleLoader : public Button, public ISamplesManager::IListener
{
public:
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

    // Throws CException without a samples manager.
    ISampleLoader(const std::string& inName, ISamplesManager* inSamplesManager);
    ~ISampleLoader() override;
    ISampleLoader(const ISampleLoader&) = delete;
    ISampleLoader& operator=(const ISampleLoader&) = delete;

    // True when the file was handed over and the manager took it.
    virtual bool LoadSampleChecked(const std::string& inPath);
    virtual void LoadSample(const std::string& inPath) = 0;
    // Only a missing or unusable sample is an error; no sample is not.
    virtual void SetLoadStatus(SampleLoadResult inResult, const std::string& inPath);

    // Throws std::runtime_error when failures are to be shown and the panel has no
    // "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    void SetDurationLimits(std::uint64_t inMinimumMs, std::uint64_t inMaximumMs);
    void SetShowMessagePopup(bool inShow) { mShowMessagePopup = inShow; }
    // Empty, or "Error" after a failed load.
    const std::string& GetStatus() const { return mStatus; }

    // The text of a samples manager's result, for the log; empty for an unknown one.
    static std::string ResultText(int inResult);

protected:
    ISamplesManager& GetSamplesManager() const { return *mSamplesManager; }
    boost::signals2::signal<void()> mSampleLoaded;

private:
    // The file's length in milliseconds against the limits; the refusal text when it
    // is out of them, else empty.
    std::string CheckDuration(std::int64_t inFrames, int inSampleRate) const;
    bool Refuse(const std::string& inMessage);
    // Opens the file; the library's reason when it cannot be read as a sound.
    bool OpenSample(const std::string& inPath, std::string& outError);

    ISamplesManager* mSamplesManager;
    std::unique_ptr<SndFileHandle> mSampleFile;
    std::uint64_t mMinimumMs = 0;
    std::uint64_t mMaximumMs = kNoLimit;
    bool mShowMessagePopup = true;
    MessagePopup* mMessagePopup = nullptr;
    std::string mStatus;
};
} // namespace Brevoni::JuceBrevoniLib
