#pragma once

#include "processor/modules/KernelModule.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarsine
{
// What a module type can do; an absent operation does nothing.
struct ModuleTypeOperations
{
    enum class OutputForm
    {
        kNone,
        kValue,
        kBuffer
    };

    // Decodes a whole patch block: words[0] length and instance, words[1] the
    // header, words[2 + k] parameter k.
    using InitFunction = void (*)(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                  EngineContext* inContext);
    // Decodes one changed parameter and may give a display value and kind.
    using SetParameterFunction = void (*)(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                          int* outDisplayKind, ModuleParameters* ioRecord, EngineContext* inContext);
    // Resets the type's own state once the shared part and outputs are set.
    using ConstructFunction = void (*)(KernelModule* ioModule);
    using ProcessFunction = void (*)(KernelModule* ioModule, const ModuleConnection* inConnections,
                                     ModuleOutput* const* inInputs, const InputCount* inInputCounts);
    // Type-specific work before the storage returns to its pool (buffers are
    // released by the table).
    using ReleaseFunction = void (*)(KernelModule* ioModule);
    // The module's outputs, in output order.
    using OutputsFunction = ModuleOutput* (*)(KernelModule* ioModule);
    // A voice's level envelope: false once its sound has died away, so that
    // a released voice can end.
    using IsSoundingFunction = bool (*)(const KernelModule* inModule);
    // A voice amplifier: the pair of its program's mix buffers it adds into
    // during this block (either may be null).
    using SetMixBuffersFunction = void (*)(KernelModule* ioModule, float* inLeft, float* inRight);
    // A module that stands for another answers with that module's outputs.
    using OutputOfFunction = ModuleOutput* (*)(KernelModule* ioModule, int inOutput);

    InitFunction mInit = nullptr;
    SetParameterFunction mSetParameter = nullptr;
    ConstructFunction mConstruct = nullptr;
    ProcessFunction mProcess = nullptr;
    ReleaseFunction mRelease = nullptr;
    OutputsFunction mOutputs = nullptr;
    IsSoundingFunction mIsSounding = nullptr;
    SetMixBuffersFunction mSetMixBuffers = nullptr;
    OutputOfFunction mOutputOf = nullptr;
    // Whether the type can be built in pool storage at all.
    bool mConstructible = false;
    OutputForm mOutputForm = OutputForm::kNone;
    int mOutputCount = 0;
};

// The operations of module types 0..63.
class ModuleTypeTable
{
public:
    static constexpr int kModuleTypeCount = 64;

    // The operations of a type; types outside 0..63 get the empty set. Inline:
    // every module's every block goes through it.
    static const ModuleTypeOperations& Get(int inModuleType)
    {
        return inModuleType >= 0 && inModuleType < kModuleTypeCount
                   ? sOperations[static_cast<std::size_t>(inModuleType)]
                   : kNoOperations;
    }

    static void Init(int inModuleType, const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetParameter(int inModuleType, std::int16_t inValue, int inIndex, float* outDisplayValue,
                             int* outDisplayKind, ModuleParameters* ioRecord, EngineContext* inContext);
    // False for a module whose type has no such notion.
    static bool IsSounding(const KernelModule& inModule);
    static void SetMixBuffers(KernelModule& ioModule, float* inLeft, float* inRight);

private:
    static const std::array<ModuleTypeOperations, kModuleTypeCount> sOperations;
    static constexpr ModuleTypeOperations kNoOperations{};
};
} // namespace tarsine
