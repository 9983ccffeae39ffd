#pragma once

// The VST2 headers announce their own open questions with #warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcpp"
#include <pluginterfaces/fst/aeffectx.h>
#pragma GCC diagnostic pop

#include <cstddef>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// The host callback a VST2 host gives the plug-in's entry point.
using Vst2HostCallback = VstIntPtr (*)(AEffect* inEffect, int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr,
                                       float inOption);

// Opcodes of the host callback that the VST2 headers we build on leave unnamed.
inline constexpr int kHostOpcodeVersion = 1;
inline constexpr int kHostOpcodeVendorSpecific = 35;
inline constexpr int kHostOpcodeCanDo = 37;

// What a host asks of one parameter beyond its 8-byte name, the effect opcode and the
// record the plug-in fills, as VST2 hosts lay them out.
inline constexpr int kEffectOpcodeGetParameterProperties = 56;

struct Vst2ParameterProperties
{
    static constexpr t_fstInt32 kIsSwitch = 1 << 0;
    static constexpr t_fstInt32 kUsesIntegerMinMax = 1 << 1;
    static constexpr t_fstInt32 kUsesFloatStep = 1 << 2;
    static constexpr t_fstInt32 kUsesIntStep = 1 << 3;
    static constexpr size_t kLabelSize = 64;
    static constexpr size_t kShortLabelSize = 8;

    float mStepFloat;
    float mSmallStepFloat;
    float mLargeStepFloat;
    char mLabel[kLabelSize];
    t_fstInt32 mFlags;
    t_fstInt32 mMinInteger;
    t_fstInt32 mMaxInteger;
    t_fstInt32 mStepInteger;
    t_fstInt32 mLargeStepInteger;
    char mShortLabel[kShortLabelSize];
    int16_t mDisplayIndex;
    int16_t mCategory;
    int16_t mNbParametersInCategory;
    int16_t mReserved;
    char mCategoryLabel[24];
    char mFuture[16];
};
static_assert(sizeof(Vst2ParameterProperties) == 152, "the size VST2 hosts allocate");

// What the edit controller and its NKS notifier need of the VST2 effect that owns
// them.
class IVst2Effect
{
public:
    virtual ~IVst2Effect() = default;
    virtual AEffect* GetEffectRecord() = 0;
    // The host's answer to its capability query for inCapability (above 0: supported).
    virtual VstIntPtr CanHostDo(const char* inCapability) = 0;
    // The controller's MIDI mapping changed (an assignment, a channel): where the
    // effect turns the host's MIDI into parameter changes itself, it asks again.
    // Called on the controller's message thread.
    virtual void MidiMappingChanged() {}
};
} // namespace Brevoni::WrapperLib
