#pragma once

#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
struct ModuleParameters;

// Module type 45: how a program assigns its voices. Its record holds the mode
// word (assignment mode in bits 0-2, mono legato in bit 5, voices per note in
// bits 10-12, further switches elsewhere) and the key range, polyphony and
// voice-order priority. It is never built as a module.
class VoiceAssignmentModule
{
public:
    static constexpr int kModuleType = 45;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &VoiceAssignmentModule::Init;
        return operations;
    }

    static std::uint32_t GetModeWord(const ModuleParameters& inRecord);
    static int GetLowKey(const ModuleParameters& inRecord);
    static int GetHighKey(const ModuleParameters& inRecord);
    static int GetPolyphony(const ModuleParameters& inRecord);
    static int GetPriority(const ModuleParameters& inRecord);
    static bool AcceptsKey(const ModuleParameters& inRecord, int inKey);

    static void SetKeyRange(ModuleParameters& ioRecord, int inLowKey, int inHighKey);
    static void SetPolyphony(ModuleParameters& ioRecord, int inPolyphony);

private:
    // Packs the parameter words into the mode word; the key range opens fully
    // until the multi setup narrows it.
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
    static void SetByte(ModuleParameters& ioRecord, int inByte, int inValue);
    static int GetByte(const ModuleParameters& inRecord, int inByte);
};
} // namespace tarsine
