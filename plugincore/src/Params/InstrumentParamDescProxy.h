#pragma once

#include "Params/InstrumentParamDesc.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// Slot-aware access to the descriptor store: which instrument each of the three slots
// shows, and parameter identifiers turned into descriptors. The slot table is changed
// by the thread that loads instruments while the audio thread reads it, so each entry
// is a lock-free atomic; the look-ups that answer counts, flags or descriptors never
// throw.
class InstrumentParamDescProxy
{
public:
    static constexpr int32_t kEmptySlot = -1;

    InstrumentParamDescProxy();
    InstrumentParamDescProxy(const InstrumentParamDescProxy&) = delete;
    InstrumentParamDescProxy& operator=(const InstrumentParamDescProxy&) = delete;

    bool SetInstrumentIndexForSlot(uint32_t inSlotId, int32_t inArrayIndex);
    // kEmptySlot for an empty slot or one out of range.
    int32_t GetInstrumentIndexForSlot(uint32_t inSlotId) const;
    // Logs and throws std::out_of_range for a slot out of range or empty.
    InstrumentParamDesc& GetInstrumentParamDesc(uint32_t inSlotId) const;
    // Whether the slot shows an instrument of the store; silent.
    bool HasInstrument(uint32_t inSlotId) const { return FindInstrument(inSlotId) != nullptr; }

    const ParamDescriptor& GetDescriptor(uint32_t inSlotId, uint32_t inSlotParamIdx) const;
    bool IsIndexOutOfRange(uint32_t inSlotId, uint32_t inSlotParamIdx, bool inIsVst) const;
    size_t GetNbVstParams(uint32_t inSlotId) const;
    size_t GetNbInternalParams(uint32_t inSlotId) const;
    bool GetDescriptorIndexFromName(uint32_t inSlotId, const std::string& inName, uint32_t& outIndex) const;

    const ParamDescriptor& GetDescriptorFromParamId(uint32_t inParamId) const;
    bool GetSlotIdFromParamId(uint32_t inParamId, uint32_t& outSlotId) const;
    bool GetParamIdFromEngineIndex(uint32_t inSlotId, uint32_t inEngineParamIndex, uint32_t& outParamId) const;
    int32_t GetIndexFromSteinbergId(int32_t inSteinbergId, uint32_t& outIndex) const;
    uint32_t GetFirstMIDICCHelperVstIndexOfSlot0() const;

    const ParamDescriptor& GetFallbackDescriptor() const { return mFallback; }

private:
    // The slot's instrument, or null when the slot is out of range, empty or points
    // past the store; silent, so that it may be asked from the audio thread.
    InstrumentParamDesc* FindInstrument(uint32_t inSlotId) const;

    std::array<std::atomic<int32_t>, ParamIds::kNbSlots> mSlotToDescriptorsIndex;
    ParamDescriptor mFallback;
};
} // namespace Brevoni::WrapperLib
