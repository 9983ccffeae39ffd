#pragma once

#include <cstdint>

namespace tarsine
{
class EngineContext;
class ModuleOutput;
struct ModuleConnection;
struct ModuleParameters;

// Connections ending at one flat input.
using InputCount = std::uint8_t;

// The part every module instance shares, at the start of its pool storage;
// the rest of the storage is the module type's own state. The type word holds
// the module type in bits 3-8 and the voice number in bits 11-16.
class KernelModule
{
public:
    // Prepares pool storage as a module of inModuleType; null when the type
    // cannot be constructed. The type word is written last, once the module is
    // complete.
    static KernelModule* Construct(void* inStorage, int inModuleType, ModuleParameters* inParameters,
                                   int inVoiceNumber, EngineContext* inContext);

    // Runs one block. The three lists address this module's part of the
    // connection list, the input-pointer array and the input-count array; they
    // are null when no connection ends at the module.
    void Process(const ModuleConnection* inConnections, ModuleOutput* const* inInputs,
                 const InputCount* inInputCounts);

    // Output n, or null when the type has no such output.
    ModuleOutput* GetOutput(int inOutput);

    // Gives every held block buffer back; called before the storage returns to
    // its pool.
    void ReleaseOutputs();

    // Reserves a report to the processor, addressed by the module's position
    // record (program number + 1, group, type, instance), and answers where
    // its payload goes; null without a kernel or when the event ring is full,
    // in which case the report is simply lost.
    void* PostNotification(int inSubIndex, int inPayloadSize);

    int GetModuleType() const { return static_cast<int>((mTypeWord >> 3) & 0x3F); }
    int GetVoiceNumber() const { return static_cast<int>((mTypeWord >> 11) & 0x3F); }

    EngineContext* mContext;
    ModuleParameters* mParameters;
    std::uint32_t mTypeWord;
};
} // namespace tarsine
