#include "widgets/SampleMissingPopup.h"

#include "DeclarativeUI/ComponentRegistry.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
SampleMissingPopup::SampleMissingPopup(const std::string& inTitle)
    : SmartComponent(inTitle)
{
}

// The managers outlive a panel that is rebuilt: they must not call a popup that is gone.
SampleMissingPopup::~SampleMissingPopup()
{
    for (const Registration& registration : mManagers)
        registration.mManager->RemoveListener(this);
}

void SampleMissingPopup::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register(kElementName, [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        return new SampleMissingPopup(ioCreation.mTitle);
    });
}

void SampleMissingPopup::RegisterSamplesManager(ISamplesManager* inManager)
{
    if (inManager == nullptr || IsRegistered(inManager))
        return;
    mManagers.push_back({inManager, inManager->GetSampleParamIds()});
    inManager->AddListener(this);
}

void SampleMissingPopup::UnregisterSamplesManager(ISamplesManager* inManager)
{
    const auto found = std::find_if(mManagers.begin(), mManagers.end(),
                                    [inManager](const Registration& inEntry) { return inEntry.mManager == inManager; });
    if (found == mManagers.end())
        return;
    inManager->RemoveListener(this);
    for (const std::uint32_t id : found->mSampleParamIds)
        mMissing.erase(id);
    mManagers.erase(found);
}

bool SampleMissingPopup::IsRegistered(const ISamplesManager* inManager) const
{
    return std::any_of(mManagers.begin(), mManagers.end(),
                       [inManager](const Registration& inEntry) { return inEntry.mManager == inManager; });
}

void SampleMissingPopup::SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                                             const std::string& inPath)
{
    if (IsSampleError(inResult))
        mMissing[inSampleParamId] = {inResult, inPath};
    else
        mMissing.erase(inSampleParamId);
}
} // namespace Brevoni::JuceBrevoniLib
