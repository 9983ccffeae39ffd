#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Preset/ISamplesManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The panel's account of the samples a preset refers to but that cannot be used:
// the instruments' samples managers are registered with it and tell it the outcome
// of every sample they resolve. A manager must be unregistered before it goes.
class SampleMissingPopup : public DeclarativeUI::SmartComponent, public ISamplesManager::IListener
{
public:
    static constexpr const char* kElementName = "sample-missing-popup";

    explicit SampleMissingPopup(const std::string& inTitle);
    ~SampleMissingPopup() override;
    SampleMissingPopup(const SampleMissingPopup&) = delete;
    SampleMissingPopup& operator=(const SampleMissingPopup&) = delete;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Once per manager: a second registration changes nothing.
    void RegisterSamplesManager(ISamplesManager* inManager);
    // Forgets the manager and every missing sample of its own.
    void UnregisterSamplesManager(ISamplesManager* inManager);
    bool IsRegistered(const ISamplesManager* inManager) const;

    // The missing samples by parameter id, with the outcome and the path looked for.
    const std::map<std::uint32_t, std::pair<SampleLoadResult, std::string>>& GetMissingSamples() const
    {
        return mMissing;
    }

    void SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                             const std::string& inPath) override;

private:
    struct Registration
    {
        ISamplesManager* mManager;
        std::vector<std::uint32_t> mSampleParamIds;
    };

    std::vector<Registration> mManagers;
    std::map<std::uint32_t, std::pair<SampleLoadResult, std::string>> mMissing;
};
} // namespace Brevoni::JuceBrevoniLib
