#include "processor/modules/VoiceControllerModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarsine
{
static_assert(sizeof(VoiceControllerModule) <= sizeof(VoiceModuleWrapperA),
              "the voice controller must fit its pool slot");
static_assert(VoiceControllerModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr std::int32_t kConstructed = 923824;
constexpr float kFixedScale = 0.25f;
constexpr float kFixedCentre = 60.0f;
constexpr float kFirstStoredValue = 2.0f;
constexpr float kWheelSmoothing = 0.05f;

constexpr int kFirstKeyParameter = 7;
constexpr int kLastKeyParameter = 18;
constexpr int kKeyTableParameter = 19;
constexpr int kGlideParameter = 20;
constexpr int kFirstVelocityParameter = 31;
constexpr int kFirstAftertouchParameter = 35;
constexpr int kLastAftertouchParameter = 38;

constexpr float kGlideTimes[] = {0.0f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f,
                                 480.0f, 860.0f, 1720.0f, 3440.0f, 6880.0f, 13600.0f};
// The search for a curve point's parameter stops this close to its x.
constexpr float kCurveTolerance = 0.016666668f;

float ParameterFraction(const std::int16_t* inWords, int inWordCount, int inParameter)
{
    return inParameter < inWordCount ? PatchWordToFloat(inWords[2 + inParameter]) : 0.0f;
}

// Parameters 7..18 address the key outputs three by three: scale, stored
// value, centre.
int KeyRecordValue(int inParameter)
{
    const int output = (inParameter - kFirstKeyParameter) / 3;
    switch ((inParameter - kFirstKeyParameter) % 3)
    {
        case 0: return VoiceControllerModule::kScaleValue + output;
        case 1: return VoiceControllerModule::kStoredValue + output;
        default: return VoiceControllerModule::kCentreValue + output;
    }
}

int CurveShapeValue(int inParameter)
{
    return inParameter < kFirstAftertouchParameter
               ? VoiceControllerModule::kVelocityShapeValue + inParameter - kFirstVelocityParameter
               : VoiceControllerModule::kAftertouchShapeValue + inParameter - kFirstAftertouchParameter;
}

// A curve stored in the record, read as one array.
float ReadCurve(const ModuleParameters& inRecord, int inFirstValue, float inPosition)
{
    float points[VoiceControllerModule::kCurvePoints];
    for (int point = 0; point < VoiceControllerModule::kCurvePoints; ++point)
        points[point] = inRecord.Float(inFirstValue + point);
    return EffectCurves::LookupCurve(points, VoiceControllerModule::kCurvePoints, inPosition);
}

void FixKeyOutputs(ModuleParameters& ioRecord)
{
    for (int output = 0; output < VoiceControllerModule::kKeyOutputCount; ++output)
    {
        ioRecord.Float(VoiceControllerModule::kScaleValue + output) = kFixedScale;
        ioRecord.Float(VoiceControllerModule::kCentreValue + output) = kFixedCentre;
    }
}
} // namespace

void VoiceControllerModule::BuildCurve(float inY0, float inX1, float inY1, float inY2, float* outPoints)
{
    float t = 0.0f;
    for (int point = 0; point < kCurvePoints; ++point)
    {
        const float x = static_cast<float>(point) * 0.16666667f;
        if (point == 0)
            t = 0.0f;
        else if (point == kCurvePoints - 1)
            t = 1.0f;
        else
        {
            // Steps toward the parameter whose x is this one; the bound only
            // guards control points that make the search wander.
            for (int step = 0; step < 256; ++step)
            {
                const float error = 2.0f * t * (1.0f - t) * inX1 + t * t - x;
                if (error >= -kCurveTolerance && error <= kCurveTolerance)
                    break;
                t -= 0.5f * error;
            }
        }
        const float y = 2.0f * t * (1.0f - t) * inY1 + (1.0f - t) * (1.0f - t) * inY0 + t * t * inY2;
        outPoints[point] = std::clamp(y, -1.0f, 1.0f);
        t += (1.0f - t) / static_cast<float>(kCurvePoints - point);
    }
}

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

void VoiceControllerModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                 EngineContext*)
{
    for (int parameter = kFirstKeyParameter; parameter <= kLastKeyParameter; ++parameter)
        ioRecord->Float(KeyRecordValue(parameter)) = ParameterFraction(inWords, inWordCount, parameter);
    FixKeyOutputs(*ioRecord);
    ioRecord->Float(kStoredValue) = kFirstStoredValue;
    ioRecord->Int(kKeyTableValue) = kKeyTableParameter < inWordCount ? inWords[2 + kKeyTableParameter] : 0;
    SetGlideTime(*ioRecord, ParameterFraction(inWords, inWordCount, kGlideParameter));
    for (int parameter = kFirstVelocityParameter; parameter <= kLastAftertouchParameter; ++parameter)
        ioRecord->Float(CurveShapeValue(parameter)) = ParameterFraction(inWords, inWordCount, parameter);
    RebuildCurves(*ioRecord);
}

void VoiceControllerModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                         int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    const float fraction = PatchWordToFloat(inValue);
    if (inIndex >= kFirstKeyParameter && inIndex <= kLastKeyParameter)
    {
        // Scales and centres are fixed; only the stored values move.
        const int value = KeyRecordValue(inIndex);
        if (value >= kStoredValue && value < kCentreValue)
            ioRecord->Float(value) = fraction;
        *outDisplayValue = ioRecord->Float(value);
        *outDisplayKind = kDisplayPlainNumber;
        return;
    }
    if (inIndex == kKeyTableParameter)
    {
        *outDisplayValue = static_cast<float>(inValue);
        *outDisplayKind = kDisplayNumber;
        return;
    }
    if (inIndex == kGlideParameter)
    {
        SetGlideTime(*ioRecord, fraction);
        *outDisplayValue = fraction;
        *outDisplayKind = kDisplayNoText;
        return;
    }
    if (inIndex >= kFirstVelocityParameter && inIndex <= kLastAftertouchParameter)
    {
        ioRecord->Float(CurveShapeValue(inIndex)) = fraction;
        RebuildCurves(*ioRecord);
        *outDisplayValue = fraction;
        *outDisplayKind = kDisplayPlainNumber;
    }
}

void VoiceControllerModule::Construct(KernelModule* ioModule)
{
    auto* controller = static_cast<VoiceControllerModule*>(ioModule);
    controller->mPitchBend = nullptr;
    controller->mChannelPressure = nullptr;
    controller->mGlideStep = 0.0f;
    controller->mGlideCounter = 0;
    controller->mFirstBlock = 1.0f;
    // Storage that held another module type carries no pitch worth keeping.
    const bool carried = controller->mConstructionMarker == kConstructed &&
                         std::isfinite(controller->mGlideCurrent) && std::isfinite(controller->mSmoothedBend) &&
                         std::isfinite(controller->mGlideTarget);
    if (!carried)
    {
        controller->mGlideTarget = 0.0f;
        controller->mGlideCurrent = 0.0f;
        controller->mSmoothedBend = 0.0f;
        controller->mVelocity = 0;
        std::fill(std::begin(controller->mKeyCopies), std::end(controller->mKeyCopies), 0.0f);
        controller->mConstructionMarker = kConstructed;
    }
}

void VoiceControllerModule::Process(KernelModule* ioModule, const ModuleConnection*, ModuleOutput* const*,
                                    const InputCount*)
{
    auto* controller = static_cast<VoiceControllerModule*>(ioModule);
    const float wheel = controller->mPitchBend != nullptr ? *controller->mPitchBend : 0.0f;
    if (controller->mFirstBlock != 0.0f)
        controller->mSmoothedBend = wheel;
    controller->mSmoothedBend = static_cast<float>(
        static_cast<double>(controller->mSmoothedBend) +
        (static_cast<double>(wheel) - static_cast<double>(controller->mSmoothedBend)) * kWheelSmoothing);
    controller->mFirstBlock = 0.0f;

    float& pitch = controller->mGlideCurrent;
    const float target = controller->mGlideTarget;
    if (controller->mGlideStep > 0.0f)
        pitch = pitch >= target ? target : pitch + controller->mGlideStep;
    else
        pitch = pitch <= target ? target : pitch + controller->mGlideStep;
    std::fill(std::begin(controller->mKeyCopies), std::end(controller->mKeyCopies), pitch);
    controller->ComputeOutputs();
}

ModuleOutput* VoiceControllerModule::Outputs(KernelModule* ioModule)
{
    return static_cast<VoiceControllerModule*>(ioModule)->mOutputs;
}

void VoiceControllerModule::SetGlideTime(ModuleParameters& ioRecord, float inFraction)
{
    const float time =
        EffectCurves::LookupCurve(kGlideTimes, static_cast<int>(std::size(kGlideTimes)), std::clamp(inFraction, 0.0f, 1.0f));
    float coefficient = 1.0f;
    if (time != 0.0f)
    {
        const float z = -1.0f / time;
        coefficient = 1.0f - (1.0f + z + z * z / 2.0f + z * z * z / 6.0f);
    }
    ioRecord.Float(kGlideTimeValue) = time;
    ioRecord.Float(kGlideCoefficientValue) = coefficient;
}

void VoiceControllerModule::RebuildCurves(ModuleParameters& ioRecord)
{
    for (const int shape : {kVelocityShapeValue, kAftertouchShapeValue})
    {
        float points[kCurvePoints];
        BuildCurve(ioRecord.Float(shape), ioRecord.Float(shape + 1), ioRecord.Float(shape + 2),
                   ioRecord.Float(shape + 3), points);
        for (int point = 0; point < kCurvePoints; ++point)
            ioRecord.Float(shape + 4 + point) = points[point];
    }
}

void VoiceControllerModule::ComputeOutputs()
{
    const ModuleParameters& record = *mParameters;
    for (int output = 0; output < kKeyOutputCount; ++output)
    {
        if (mOutputs[output].GetReaderCount() == 0)
            continue;
        const float key = (mKeyCopies[output] - record.Float(kCentreValue + output)) *
                          record.Float(kScaleValue + output) / 12.0f;
        mOutputs[output].SetValue(key);
    }
    if (mOutputs[kVelocityOutput].GetReaderCount() != 0)
    {
        const float velocity = static_cast<float>(mVelocity) / 127.0f;
        mOutputs[kVelocityOutput].SetValue(ReadCurve(record, kVelocityCurveValue, velocity));
    }
    if (mOutputs[kPitchWheelOutput].GetReaderCount() != 0)
        mOutputs[kPitchWheelOutput].SetValue(mSmoothedBend);
    if (mOutputs[kAftertouchOutput].GetReaderCount() != 0)
    {
        const float channel = mChannelPressure != nullptr ? *mChannelPressure : 0.0f;
        const float pressure = mContext->mVoicePressure[GetVoiceNumber() % EngineContext::kVoiceCount] + channel;
        mOutputs[kAftertouchOutput].SetValue(ReadCurve(record, kAftertouchCurveValue, pressure));
    }
}
} // namespace tarsine
