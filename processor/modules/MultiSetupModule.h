#pragma once

#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
struct ModuleParameters;

// Module type 46, the multi setup: which of the four programs are in use, and
// the key range, level and further switches of each. Its block arrives as the
// kernel's global position 33; no module of the type is ever built here.
class MultiSetupModule
{
public:
    static constexpr int kModuleType = 46;
    static constexpr int kProgramCount = 4;
    static constexpr int kBlockLength = 47;
    // Patch words of program k's record start at this parameter + 10 k.
    static constexpr int kFirstRecordParameter = 7;
    static constexpr int kRecordWords = 10;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mInit = &MultiSetupModule::Init;
        return operations;
    }

    static std::int32_t GetFlags(const ModuleParameters& inRecord, int inProgram);
    static bool IsProgramUsed(const ModuleParameters& inRecord, int inProgram);
    static int GetLowKey(const ModuleParameters& inRecord, int inProgram);
    static int GetHighKey(const ModuleParameters& inRecord, int inProgram);
    static float GetLevel(const ModuleParameters& inRecord, int inProgram);

private:
    static void Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                     EngineContext* inContext);
};
} // namespace tarsine
