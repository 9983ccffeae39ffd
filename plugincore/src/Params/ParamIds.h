#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// Arithmetic of the 32-bit parameter identifier: bit 31 marks an internal parameter
// (exchanged between controller and processor only), the other bits hold
// slot * kSlotStride + the index in that slot's VST or internal descriptor list.
class ParamIds
{
public:
    static constexpr uint32_t kInternalFlag = 0x80000000u;
    // Decimal on purpose: stored presets and assignments hold identifiers built on it.
    static constexpr uint32_t kSlotStride = 60000u;
    static constexpr uint32_t kNbSlots = 3u;
    static constexpr uint32_t kInvalidId = 0xFFFFFFFFu;

    // MIDI controller helpers of slot 0: 16 channels of 130 controllers (0 to 127,
    // then channel aftertouch and pitch bend).
    static constexpr uint32_t kNbMidiChannels = 16u;
    static constexpr uint32_t kNbMidiControllers = 130u;
    static constexpr uint32_t kNbMidiCCHelpers = kNbMidiChannels * kNbMidiControllers;

    static constexpr bool IsInternalParam(uint32_t inParamId) { return (inParamId & kInternalFlag) != 0; }
    static constexpr uint32_t WithoutInternalFlag(uint32_t inParamId) { return inParamId & ~kInternalFlag; }
    static constexpr uint32_t GetSlot(uint32_t inParamId) { return WithoutInternalFlag(inParamId) / kSlotStride; }
    static constexpr uint32_t GetIndex(uint32_t inParamId) { return WithoutInternalFlag(inParamId) % kSlotStride; }

    static constexpr uint32_t MakeParamId(uint32_t inSlot, uint32_t inIndex, bool inIsInternal)
    {
        const uint32_t id = inSlot * kSlotStride + inIndex;
        return inIsInternal ? (id | kInternalFlag) : id;
    }

    // While the helpers do not exist the first index is all ones; the end then wraps
    // below it and nothing counts as a helper.
    static constexpr bool IsMidiCCHelperParam(uint32_t inFirstHelperIndex, uint32_t inParamId)
    {
        const uint32_t end = inFirstHelperIndex + kNbMidiCCHelpers;
        return inFirstHelperIndex <= inParamId && inParamId < end;
    }

    static constexpr uint32_t GetMidiCCHelperIndex(uint32_t inFirstHelperIndex, uint32_t inChannel, uint32_t inController)
    {
        return inFirstHelperIndex + inChannel * kNbMidiControllers + inController;
    }

    // Keeps the parameters of different slots apart in preset files: the name itself
    // for slot 0, "_Slot<n>_" + name otherwise.
    static std::string MakeSlotPrefixedName(uint32_t inSlot, const std::string& inName);
};
} // namespace Brevoni::WrapperLib
