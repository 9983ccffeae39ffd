#pragma once

// The VST2 headers announce their own open questions with #warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcpp"
#include <pluginterfaces/fst/aeffectx.h>
#pragma GCC diagnostic pop

namespace Brevoni::WrapperLib
{
// The host callback a VST2 host gives the plug-in's entry point.
using Vst2HostCallback = VstIntPtr (*)(AEffect* inEffect, int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr,
                                       float inOption);

// Opcodes of the host callback that the VST2 headers we build on leave unnamed.
inline constexpr int kHostOpcodeVersion = 1;
inline constexpr int kHostOpcodeVendorSpecific = 35;
inline constexpr int kHostOpcodeCanDo = 37;

// What the NKS notifier needs of the VST2 effect that owns it.
class IVst2Effect
{
public:
    virtual ~IVst2Effect() = default;
    virtual AEffect* GetEffectRecord() = 0;
    // The host's answer to its capability query for inCapability (above 0: supported).
    virtual VstIntPtr CanHostDo(const char* inCapability) = 0;
};
} // namespace Brevoni::WrapperLib
