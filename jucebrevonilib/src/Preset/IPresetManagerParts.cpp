#include "Preset/IPresetManager.h"

#include "Preset/ProductIdentity.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kPatchdeckMode = 2;

// Raises the slot's loading flag for the life of one part operation, and lowers it
// again however the operation ends.
class ScopedSlotLoading
{
public:
    ScopedSlotLoading(IPresetManager& ioManager, int inSlot) : mManager(ioManager), mSlot(inSlot)
    {
        mManager.SetLoading(true, mSlot);
    }
    ~ScopedSlotLoading() { mManager.SetLoading(false, mSlot); }
    ScopedSlotLoading(const ScopedSlotLoading&) = delete;
    ScopedSlotLoading& operator=(const ScopedSlotLoading&) = delete;

private:
    IPresetManager& mManager;
    int mSlot;
};
} // namespace

// The part operations read and write the parameters a preset holds, whatever the
// wrapper was last used for: a host state, or nothing before the first load.
bool IPresetManager::CopyPresetPartToPart(int inSourcePart, int inTargetPart)
{
    const int slot = mEditedSlot;
    const ScopedSlotLoading loading(*this, slot);
    CheckParamWrapper();
    mParamWrapper->BeginLoad();
    PresetData part = mParamWrapper->GetPartPresetData(inSourcePart, static_cast<unsigned>(slot));
    if (slot != 0)
    {
        part.mId.mInstrumentId = static_cast<int>(kPresetPlayerIndex);
        part.mParts.resize(2);
        part.mPartGroups.resize(2);
        part.ConvertPatchdeckSlotToPluginSingle(static_cast<unsigned>(slot));
    }
    part.mId = GetCurrentEditedPresetId();
    part.ConvertPresetChildXToChildY(static_cast<unsigned>(inSourcePart), static_cast<unsigned>(inTargetPart));
    part.ConvertPresetToPatchdeckSlot(static_cast<unsigned>(slot), kPatchdeckMode);
    for (const unsigned id : mParamWrapper->GetParamIdsOfPart(inTargetPart, static_cast<unsigned>(slot)))
        mParamWrapper->SetParamFromPreset(part, id);
    return true;
}

bool IPresetManager::ResetPart(int inPart)
{
    const int slot = mEditedSlot;
    const ScopedSlotLoading loading(*this, slot);
    CheckParamWrapper();
    mParamWrapper->BeginLoad();
    for (const unsigned id : mParamWrapper->GetParamIdsOfPart(inPart, static_cast<unsigned>(slot)))
        mParamWrapper->SetParamFromPreset(PresetData(), id);
    return true;
}

bool IPresetManager::LoadPartFromPreset(const PresetDataId& inId, int inSourcePart, int inTargetPart)
{
    const int slot = mEditedSlot;
    const ScopedSlotLoading loading(*this, slot);
    CheckParamWrapper();
    mParamWrapper->BeginLoad();
    const bool loaded = mParamWrapper->LoadPartFromPresetId(inId, inSourcePart, inTargetPart, static_cast<unsigned>(slot));
    std::vector<PresetDataId>& parts = GetCurrentEditedPartIds();
    if (loaded && inTargetPart >= 0 && static_cast<size_t>(inTargetPart) < parts.size())
        parts[static_cast<size_t>(inTargetPart)] = inId;
    return loaded;
}
} // namespace Brevoni::JuceBrevoniLib
