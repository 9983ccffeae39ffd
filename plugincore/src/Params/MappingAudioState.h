#pragma once

#include "Params/IAudioMappingAccess.h"
#include "Params/MappingAudioSnapshot.h"
#include "Params/MappingBaseValues.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// What the mapping manager publishes for the processor component's audio thread: the
// slot-select flags, the base values and the current page's mapping tables. It is
// shared, so that a processor still holding it outlives the manager and its controller
// whatever order the host ends them in; once the manager is gone it stays as last
// published. The manager writes on the message thread, the audio thread only reads.
class MappingAudioState final : public IAudioMappingAccess
{
public:
    static constexpr int kNbSlots = kNbSlotSelectFlags;

    // ---- message thread
    void SetSlotSelect(int inSlot, bool inRaised) noexcept;
    // Readers move to the new tables; the replaced ones go once no reader holds them.
    void PublishSnapshot(std::unique_ptr<MappingAudioSnapshot> inSnapshot);
    // False when the list did not fit and was not published whole.
    bool PublishBaseValues(const std::vector<std::pair<int32_t, float>>& inValues) noexcept;
    // Keeps a value cell of the published tables up to date.
    void NoteValue(int32_t inParamId, float inValue) const noexcept;

    // ---- IAudioMappingAccess (audio thread)
    bool IsSlotSelectRaised(int inSlot) const noexcept override;
    bool CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept override;
    void ApplyMappedValue(int32_t inSourceId, const ParamValue& inValue, std::vector<MappingIdValue>& outTargets,
                          std::vector<MappingIdValue>& ioBases,
                          std::vector<MappingIdValue>& ioScratch) const noexcept override;

private:
    void ReleaseRetiredSnapshots();

    MappingBaseValues mBaseValues;
    std::array<std::atomic<bool>, kNbSlots> mSlotSelects{};
    std::atomic<const MappingAudioSnapshot*> mSnapshot{nullptr};
    mutable std::atomic<int32_t> mReaders{0};
    std::unique_ptr<MappingAudioSnapshot> mPublishedSnapshot;
    std::vector<std::unique_ptr<MappingAudioSnapshot>> mRetiredSnapshots;
};
} // namespace Brevoni::WrapperLib
