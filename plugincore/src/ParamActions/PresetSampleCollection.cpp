#include "ParamActions/PresetSampleCollection.h"

#include "ParamActions/SamplesManager.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "Preset/samples/SampleBundleFiles.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/XMLTools.h"

#include <algorithm>
#include <filesystem>

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kChannel = "preset";
constexpr const char* kActionsFileSuffix = "_actions.xml";

bool IsBelow(const fs::path& inPath, const fs::path& inRoot)
{
    const fs::path relative = inPath.lexically_normal().lexically_relative(inRoot.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// A machine that never had the instrument's samples names a default folder beside
// the plug-in, where bundles may not write: the files would be dropped. They go to
// the instrument's folder below the samples root, which from then on is its default.
void PlaceBelowSamplesRoot(int32_t inInstrument, JuceBrevoniLib::SamplesManagerDescription& ioDescription)
{
    const fs::path root = JuceBrevoniLib::GetBundleFilesRoot();
    if (IsBelow(ioDescription.mSamplesFolder, root))
        return;
    const std::string name = JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(std::max(inInstrument, 0)));
    if (name.empty())
        return;
    const fs::path folder = root / name;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Samples folder " << folder.string() << " not created: " << error.message());
        return;
    }
    ioDescription.mSamplesFolder = folder.string();
}
} // namespace

void PresetSampleCollection::SetSlotSamplesManager(unsigned inSlot, int32_t inInstrument, SamplesManager* inManager)
{
    if (inSlot < kNbSlots)
        mSlots[inSlot] = {inInstrument, inManager};
}

SamplesManager* PresetSampleCollection::FindSlotManager(int32_t inInstrument, bool& outFound) const
{
    outFound = true;
    if (inInstrument == static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex()))
        return mSlots[0].mManager;
    for (const Slot& slot : mSlots)
    {
        if (slot.mInstrument == inInstrument)
            return slot.mManager;
    }
    outFound = false;
    return nullptr;
}

bool PresetSampleCollection::GetInstrumentSamplesDescription(
    int32_t inInstrument, JuceBrevoniLib::SamplesManagerDescription& outDescription) const
{
    bool found = false;
    SamplesManager* manager = FindSlotManager(inInstrument, found);
    if (!found)
        return ReadActionsFileDescription(inInstrument, outDescription);
    if (manager == nullptr)
        return false;
    manager->ResolveExportParamNames(outDescription);
    return true;
}

// An instrument that is not loaded: what its actions file declares.
bool PresetSampleCollection::ReadActionsFileDescription(int32_t inInstrument,
                                                        JuceBrevoniLib::SamplesManagerDescription& outDescription)
{
    if (inInstrument <= 0)
        return false;
    const std::string instrumentName = JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(inInstrument));
    if (instrumentName.empty())
        return false;
    const std::string fileName = instrumentName + kActionsFileSuffix;
    std::string folder;
    if (!Resources::GetInstance()->FindFile(fileName, folder, false))
        return false;
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root = ParseXMLFileAndGetRootNode(folder + fileName, document, text, false);
        const XMLNode* element = root != nullptr ? root->first_node("samplesmanager") : nullptr;
        if (element == nullptr)
            return false;
        outDescription = SamplesManager::GetAllParametersAndExtensions(*element, instrumentName).mDescription;
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Samples of " << instrumentName << " not read: " << inError.what());
        return false;
    }
}

// A preset of the multi-part player names its samples part by part, each under the
// part's prefix; any other preset under its own instrument.
template <typename Operation>
void PresetSampleCollection::ForEachSamplesDescription(JuceBrevoniLib::PresetData& ioPreset,
                                                       Operation inOperation) const
{
    const int32_t instrument = ioPreset.mId.mInstrumentId;
    const bool isPlayer = instrument == static_cast<int32_t>(JuceBrevoniLib::kPresetPlayerIndex) &&
                          instrument == static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex());
    JuceBrevoniLib::SamplesManagerDescription description;
    if (!isPlayer)
    {
        if (GetInstrumentSamplesDescription(instrument, description))
            inOperation(instrument, description, std::string());
        return;
    }
    int32_t part = instrument;
    for (const JuceBrevoniLib::PresetDataId& partId : ioPreset.mParts)
    {
        if (GetInstrumentSamplesDescription(partId.mInstrumentId, description))
            inOperation(partId.mInstrumentId, description, JuceBrevoniLib::GetPartNames(part, instrument).first);
        ++part;
    }
}

void PresetSampleCollection::CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                                          std::vector<JuceBrevoniLib::FileToExport>& ioFiles) const
{
    ForEachSamplesDescription(ioPreset,
                              [&](int32_t, JuceBrevoniLib::SamplesManagerDescription& inDescription,
                                  const std::string& inPrefix)
                              {
                                  JuceBrevoniLib::SampleBundleFiles::AddSampleFilesToExport(ioPreset, ioFiles,
                                                                                            inDescription, inPrefix);
                              });
}

void PresetSampleCollection::CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                                          std::vector<JuceBrevoniLib::FileToImport>& ioFiles) const
{
    if (ioFiles.empty())
        return;
    ForEachSamplesDescription(ioPreset,
                              [&](int32_t inInstrument, JuceBrevoniLib::SamplesManagerDescription& ioDescription,
                                  const std::string& inPrefix)
                              {
                                  PlaceBelowSamplesRoot(inInstrument, ioDescription);
                                  JuceBrevoniLib::SampleBundleFiles::ImportSamplesFromArchive(ioPreset, ioFiles,
                                                                                              ioDescription, inPrefix);
                              });
}
} // namespace Brevoni::WrapperLib
