#include "Params/MappingAudioState.h"

namespace Brevoni::WrapperLib
{
void MappingAudioState::SetSlotSelect(int inSlot, bool inRaised) noexcept
{
    if (inSlot >= 0 && inSlot < kNbSlots)
        mSlotSelects[static_cast<size_t>(inSlot)].store(inRaised);
}

void MappingAudioState::PublishSnapshot(std::unique_ptr<MappingAudioSnapshot> inSnapshot)
{
    const MappingAudioSnapshot* previous = mSnapshot.exchange(inSnapshot.get());
    if (previous != nullptr)
        mRetiredSnapshots.push_back(std::move(mPublishedSnapshot));
    mPublishedSnapshot = std::move(inSnapshot);
    ReleaseRetiredSnapshots();
}

void MappingAudioState::ReleaseRetiredSnapshots()
{
    // A reader that raised the counter before the exchange may still hold an old
    // table; one that raises it afterwards sees the new one. So once the counter is
    // seen at zero after the exchange, no reader holds a retired table.
    if (mReaders.load() == 0)
        mRetiredSnapshots.clear();
}

bool MappingAudioState::PublishBaseValues(const std::vector<std::pair<int32_t, float>>& inValues) noexcept
{
    return mBaseValues.Publish(inValues);
}

void MappingAudioState::NoteValue(int32_t inParamId, float inValue) const noexcept
{
    if (const MappingAudioSnapshot* snapshot = mPublishedSnapshot.get())
        snapshot->StoreValue(inParamId, inValue);
}

bool MappingAudioState::IsSlotSelectRaised(int inSlot) const noexcept
{
    return inSlot >= 0 && inSlot < kNbSlots && mSlotSelects[static_cast<size_t>(inSlot)].load(std::memory_order_relaxed);
}

bool MappingAudioState::CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept
{
    return mBaseValues.Copy(outBases);
}

void MappingAudioState::ApplyMappedValue(int32_t inSourceId, const ParamValue& inValue,
                                         std::vector<MappingIdValue>& outTargets,
                                         std::vector<MappingIdValue>& ioBases,
                                         std::vector<MappingIdValue>& ioScratch) const noexcept
{
    if (!inValue.IsFloat())
        return;
    mReaders.fetch_add(1);
    if (const MappingAudioSnapshot* snapshot = mSnapshot.load())
        snapshot->Apply(inSourceId, inValue.GetFloat(), outTargets, ioBases, ioScratch);
    mReaders.fetch_sub(1);
}
} // namespace Brevoni::WrapperLib
