#include "Preset/IPresetParamWrapper.h"

#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"

#include "basictools/ProductVersion.h"

namespace Brevoni::JuceBrevoniLib
{
std::string IPresetParamWrapper::GetInstrumentVersion(int inInstrument)
{
    if (inInstrument == static_cast<int>(GetCurrentInstrumentIndex()))
        return ProductVersion();
    if (inInstrument < 0 || inInstrument >= static_cast<int>(kNbInstruments))
        return "0";
    return std::to_string(GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mVersion);
}

PresetData IPresetParamWrapper::GetPresetData(unsigned inSlot)
{
    PresetData preset = mOwner->GetCurrentPreset();
    std::vector<unsigned> ids;
    GetParamIds(ids, inSlot);
    for (const unsigned id : ids)
        StoreParamInPreset(preset, id);
    return preset;
}

bool IPresetParamWrapper::SetPresetData(PresetData& ioPreset, unsigned inSlot)
{
    if (ioPreset.mId.mInstrumentId == static_cast<int>(kPresetPlayerIndex) && ioPreset.mId.mMode == 0)
        inSlot = 0;
    std::vector<unsigned> ids;
    GetParamIds(ids, inSlot);
    for (const unsigned id : ids)
        SetParamFromPreset(ioPreset, id);
    return true;
}

std::vector<unsigned> IPresetParamWrapper::GetParamIdsOfPart(int inPart, unsigned inSlot)
{
    std::vector<unsigned> ids;
    GetParamIds(ids, inSlot);
    std::vector<unsigned> ofPart;
    for (const unsigned id : ids)
        if (GetParamPart(id) == inPart)
            ofPart.push_back(id);
    return ofPart;
}

PresetData IPresetParamWrapper::GetPartPresetData(int inPart, unsigned inSlot)
{
    PresetData preset;
    for (const unsigned id : GetParamIdsOfPart(inPart, inSlot))
        StoreParamInPreset(preset, id);
    return preset;
}

bool IPresetParamWrapper::LoadPartFromPresetId(const PresetDataId& inId, int inSourcePart, int inTargetPart,
                                               unsigned inSlot)
{
    PresetData preset;
    if (mOwner->HasPresetBrowserController())
    {
        const std::string path = mOwner->GetPresetBrowserController().GetPresetFilePath(inId);
        // A file that cannot be read leaves what the reader got; it logged why.
        if (!path.empty())
            PresetData::ReadPresetFile(path, preset, true, true);
    }
    preset.ConvertPresetChildXToChildY(static_cast<unsigned>(inSourcePart < 0 ? 0 : inSourcePart),
                                       static_cast<unsigned>(inTargetPart));
    preset.ConvertPresetToPatchdeckSlot(inSlot, 2);
    for (const unsigned id : GetParamIdsOfPart(inTargetPart, inSlot))
        SetParamFromPreset(preset, id);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
