#include "processor/modules/VoiceControllerModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

namespace tarsine
{
static_assert(sizeof(VoiceControllerModule) <= sizeof(VoiceModuleWrapperA),
              "the voice controller must fit its pool slot");

void VoiceControllerModule::ConnectProgram(const float* inPitchBend, const float* inChannelPressure)
{
    mPitchBend = inPitchBend;
    mChannelPressure = inChannelPressure;
}

void VoiceControllerModule::SetPitchTarget(int inNote, int inVelocity)
{
    constexpr float kGlideScale = 0.00001f;
    constexpr float kMinimumGlide = 0.001f;
    const float glide = mParameters->Float(kGlideTimeValue);
    const float target = static_cast<float>(inNote);
    const float distance = target - mGlideCurrent;
    float step = distance / (glide * kGlideScale * mContext->mSampleRate + kMinimumGlide);
    if ((step >= 0.0f && mGlideCurrent + step > target) || (step <= 0.0f && mGlideCurrent + step < target))
        step = distance;
    mGlideTarget = target;
    mGlideStep = step;
    mVelocity = inVelocity;
    mGlideCounter = 0;
}

void VoiceControllerModule::Construct(KernelModule* ioModule)
{
    auto* controller = static_cast<VoiceControllerModule*>(ioModule);
    controller->mPitchBend = nullptr;
    controller->mChannelPressure = nullptr;
    controller->mGlideTarget = 0.0f;
    controller->mGlideCurrent = 0.0f;
    controller->mGlideStep = 0.0f;
    controller->mVelocity = 0;
    controller->mGlideCounter = 0;
}

ModuleOutput* VoiceControllerModule::Outputs(KernelModule* ioModule)
{
    return static_cast<VoiceControllerModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
