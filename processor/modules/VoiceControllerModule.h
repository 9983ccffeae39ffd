#pragma once

#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleTypeTable.h"

#include <cstdint>

namespace tarsine
{
// Module type 2, one per voice: turns the voice's note, velocity and its
// program's pitch wheel and pressure into control values, and glides the
// pitch. The note handling hands it the pitch to glide to; its per-block work
// reads the program's values through the addresses it was given at voice
// start.
class VoiceControllerModule : public KernelModule
{
public:
    static constexpr int kModuleType = 2;
    static constexpr int kOutputCount = 7;
    // Record value holding the glide time in milliseconds.
    static constexpr int kGlideTimeValue = 13;

    static constexpr ModuleTypeOperations GetOperations()
    {
        ModuleTypeOperations operations;
        operations.mConstruct = &VoiceControllerModule::Construct;
        operations.mOutputs = &VoiceControllerModule::Outputs;
        operations.mConstructible = true;
        operations.mOutputForm = ModuleTypeOperations::OutputForm::kValue;
        operations.mOutputCount = kOutputCount;
        return operations;
    }

    // Where the voice's program keeps its pitch wheel (-1..1) and channel
    // pressure (0..1).
    void ConnectProgram(const float* inPitchBend, const float* inChannelPressure);

    // The pitch glides from where it is to inNote, by a step per block that
    // the glide time sets; a step that would pass the note lands on it.
    void SetPitchTarget(int inNote, int inVelocity);

    float GetGlideTarget() const { return mGlideTarget; }
    float GetGlideCurrent() const { return mGlideCurrent; }
    float GetGlideStep() const { return mGlideStep; }
    std::int32_t GetVelocity() const { return mVelocity; }

    ModuleOutput mOutputs[kOutputCount];
    const float* mPitchBend;
    const float* mChannelPressure;
    float mGlideTarget;
    float mGlideCurrent;
    float mGlideStep;
    std::int32_t mVelocity;
    std::int32_t mGlideCounter;

private:
    static void Construct(KernelModule* ioModule);
    static ModuleOutput* Outputs(KernelModule* ioModule);
};
} // namespace tarsine
