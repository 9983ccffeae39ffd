#include "processor/modules/GalaxyModulatorModule.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/DisplayKind.h"
#include "processor/modules/EffectCurves.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/PatchBlockWords.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace tarsine
{
static_assert(sizeof(GalaxyModulatorModule) <= sizeof(VoiceModuleWrapperC),
              "the Galaxy modulator must fit its pool slot");
static_assert(GalaxyModulatorModule::kRecordValueCount <= ModuleParameters::kValueCount);

namespace
{
constexpr int kThirdRateInput = 3;
constexpr double kPhaseUnits = 4294967296.0;
constexpr double kBlockPhaseUnits = 137438953472.0; // 2^32 x 32 samples
constexpr double kScale = 0.99999;

enum Parameter
{
    kFirstShapeParameter = 8,
    kFirstRateParameter = 11,
    kFirstReportedParameter = 14,
    kFirstTimeParameter = 17,
    kAngleParameter = 20,
    kSyncParameter = 21,
    kFreeRunningParameter = 22,
    kReportedParameterCount = 6
};

constexpr float kRates[] = {0.0f, 0.02f, 0.05f, 0.1f, 0.5f, 1.0f, 3.5f, 9.0f, 15.0f, 30.0f, 50.0f};
// One turn over the 16-bit range at set-parameter; the initial decoding has
// always used this shorter constant.
constexpr float kInitAngleScale = 6.283f;
constexpr float kRadiansPerWord = 0.000383483886f;
constexpr float kDegreesPerWord = 0.0219726562f;

std::uint32_t Advance(std::uint32_t inPhase, double inIncrement)
{
    // A block's step is nearly always less than a cycle, where the remainder
    // is the step itself.
    const double whole = std::trunc(inIncrement);
    const double increment = std::fabs(whole) < kPhaseUnits ? whole : std::fmod(whole, kPhaseUnits);
    return inPhase + static_cast<std::uint32_t>(static_cast<std::int64_t>(increment));
}

std::int32_t ReportWord(float inValue)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(std::trunc(static_cast<double>(inValue) * 16384.0)));
}
} // namespace

float GalaxyModulatorModule::RateOf(float inFraction)
{
    return EffectCurves::LookupCurve(kRates, static_cast<int>(std::size(kRates)), inFraction);
}

float GalaxyModulatorModule::DivisionOf(float inFraction)
{
    return inFraction <= 0.0f ? 0.0f : static_cast<float>(EffectCurves::SyncDivision(inFraction));
}

void GalaxyModulatorModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                 EngineContext*)
{
    const PatchBlockWords words(inWords, inWordCount);
    ModuleParameters& record = *ioRecord;
    for (int oscillator = 0; oscillator < kOscillatorCount; ++oscillator)
    {
        record.Int(kFirstShapeValue + oscillator) = words.Raw(kFirstShapeParameter + oscillator);
        const float fraction = words.Fraction(kFirstRateParameter + oscillator);
        record.Float(kFirstRateValue + oscillator) = RateOf(fraction);
        record.Float(kFirstDivisionValue + oscillator) = DivisionOf(fraction);
    }
    for (int parameter = 0; parameter < kReportedParameterCount; ++parameter)
        record.Float(kFirstReportedValue + parameter) = words.Fraction(kFirstReportedParameter + parameter);
    record.Float(kAngleValue) = words.Fraction(kAngleParameter) * kInitAngleScale;
    record.Int(kSyncValue) = words.Raw(kSyncParameter);
    record.Int(kFreeRunningValue) = words.Raw(kFreeRunningParameter);
}

void GalaxyModulatorModule::SetParameter(std::int16_t inValue, int inIndex, float* outDisplayValue,
                                         int* outDisplayKind, ModuleParameters* ioRecord, EngineContext*)
{
    ModuleParameters& record = *ioRecord;
    const float raw = static_cast<float>(inValue);
    *outDisplayKind = kDisplayNoText;
    if (inIndex >= kFirstShapeParameter && inIndex < kFirstShapeParameter + kOscillatorCount)
    {
        record.Int(kFirstShapeValue + inIndex - kFirstShapeParameter) = inValue;
        *outDisplayValue = raw;
    }
    else if (inIndex >= kFirstRateParameter && inIndex < kFirstRateParameter + kOscillatorCount)
    {
        const int oscillator = inIndex - kFirstRateParameter;
        const float fraction = PatchWordToFloat(inValue);
        record.Float(kFirstRateValue + oscillator) = RateOf(fraction);
        record.Float(kFirstDivisionValue + oscillator) = DivisionOf(fraction);
        const bool synced = record.Int(kSyncValue) != 0;
        *outDisplayValue = synced ? record.Float(kFirstDivisionValue + oscillator)
                                  : record.Float(kFirstRateValue + oscillator);
        *outDisplayKind = synced ? kDisplayTempoDivision : kDisplayHertz;
    }
    else if (inIndex >= kFirstReportedParameter && inIndex < kFirstReportedParameter + kReportedParameterCount)
    {
        record.Float(kFirstReportedValue + inIndex - kFirstReportedParameter) = raw;
        *outDisplayValue = raw;
        *outDisplayKind = inIndex < kFirstTimeParameter ? kDisplayDegrees : kDisplayMilliseconds;
    }
    else if (inIndex == kAngleParameter)
    {
        record.Float(kAngleValue) = raw * kRadiansPerWord;
        *outDisplayValue = raw * kDegreesPerWord;
        *outDisplayKind = kDisplayDegrees;
    }
    else if (inIndex == kSyncParameter)
    {
        record.Int(kSyncValue) = inValue;
        *outDisplayValue = raw;
    }
    else if (inIndex == kFreeRunningParameter)
    {
        record.Int(kFreeRunningValue) = inValue;
        *outDisplayValue = raw;
    }
}

void GalaxyModulatorModule::Construct(KernelModule* ioModule)
{
    auto* galaxy = static_cast<GalaxyModulatorModule*>(ioModule);
    for (int oscillator = 0; oscillator < kOscillatorCount; ++oscillator)
    {
        galaxy->mPhases[oscillator] = 0;
        galaxy->mRates[oscillator] = 0.0f;
    }
    galaxy->mBlockCounter = 0;
    galaxy->mPointCounter = 0;
    std::memset(galaxy->mTrail, 0, sizeof(galaxy->mTrail));
}

float GalaxyModulatorModule::Shape(std::int32_t inShape, std::uint32_t inPhase, bool inInterpolateRamp,
                                   float inGateValue)
{
    if (inShape < EffectCurves::kLfoRamp || inShape > EffectCurves::kLfoTriangle)
        return inGateValue;
    const float* table = EffectCurves::GetLfoTable(inShape);
    if (inShape == EffectCurves::kLfoRamp && !inInterpolateRamp)
        return table[inPhase >> 24];
    return EffectCurves::ReadLfo(inShape, inPhase);
}

void GalaxyModulatorModule::Process(KernelModule* ioModule, const ModuleConnection* inConnections,
                                    ModuleOutput* const* inInputs, const InputCount* inInputCounts)
{
    auto* galaxy = static_cast<GalaxyModulatorModule*>(ioModule);
    if (inInputCounts == nullptr || inInputs == nullptr)
        return;
    const ModuleParameters& record = *galaxy->mParameters;
    const EngineContext& context = *galaxy->mContext;
    const ModuleOutput* gate = inInputCounts[0] > 0 ? inInputs[0] : nullptr;
    if (gate != nullptr && gate->GetState() == 1 && record.Int(kFreeRunningValue) == 0)
    {
        for (std::uint32_t& phase : galaxy->mPhases)
            phase = 0;
    }
    const float gateValue = gate != nullptr ? gate->GetValue() : 0.0f;

    for (int oscillator = 0; oscillator < kOscillatorCount; ++oscillator)
    {
        galaxy->mRates[oscillator] =
            record.Int(kSyncValue) != 0
                ? EffectCurves::SyncedRate(static_cast<int>(record.Float(kFirstDivisionValue + oscillator)),
                                           context.mTempo)
                : record.Float(kFirstRateValue + oscillator);
    }
    // Only the third rate input changes anything here.
    const float rateModulation = ModuleInputs::SumOneInput(inConnections, inInputs, inInputCounts, kThirdRateInput);
    // 256 to the power 0 is exactly 1: without modulation the power is skipped.
    if (rateModulation != 0.0f)
        galaxy->mRates[2] *= static_cast<float>(std::pow(256.0, static_cast<double>(rateModulation)));

    // Unread and between trail points, the oscillators only move on: a
    // silent instance pays for its phases, not for its shapes.
    const bool trailPoint = ++galaxy->mBlockCounter >= kBlocksPerPoint;
    const bool rotationRead =
        galaxy->HasReader(kRotatedX) || galaxy->HasReader(kRotatedY) || galaxy->HasReader(kRotatedAverage);
    const bool valuesRead = trailPoint || rotationRead || galaxy->HasReader(kX) || galaxy->HasReader(kY) ||
                            galaxy->HasReader(kZ) || galaxy->HasReader(kAverage);
    const double sampleRate = context.mSampleRate;
    float values[kOscillatorCount];
    for (int oscillator = kOscillatorCount - 1; oscillator >= 0; --oscillator)
    {
        std::uint32_t& phase = galaxy->mPhases[oscillator];
        // The turning oscillator reads its ramp without interpolation.
        const bool turning = oscillator == 2;
        if (valuesRead)
            values[oscillator] = Shape(record.Int(kFirstShapeValue + oscillator), phase, !turning, gateValue);
        phase = Advance(phase, kBlockPhaseUnits / sampleRate * static_cast<double>(galaxy->mRates[oscillator]));
    }
    if (!valuesRead)
        return;

    const auto x = static_cast<float>(kScale * values[0]);
    const auto y = static_cast<float>(kScale * values[1]);
    const auto z = static_cast<float>(kScale * values[2]);
    const double angle = (static_cast<double>(z) + 1.0) * std::numbers::pi + record.Float(kAngleValue);
    galaxy->SetOutput(kX, x);
    galaxy->SetOutput(kY, y);
    galaxy->SetOutput(kZ, z);
    galaxy->SetOutput(kAverage, (x + y + z) / 3.0f);

    // The rotation is only worked out for readers and for the trail.
    if (!trailPoint && !rotationRead)
        return;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const auto rotatedX = static_cast<float>(x * cosine - y * sine);
    const auto rotatedY = static_cast<float>(y * cosine + x * sine);
    galaxy->SetOutput(kRotatedX, rotatedX);
    galaxy->SetOutput(kRotatedY, rotatedY);
    galaxy->SetOutput(kRotatedAverage, (rotatedX + rotatedY) * 0.5f);
    if (trailPoint)
    {
        galaxy->mBlockCounter = 0;
        galaxy->AddTrailPoint(rotatedX, rotatedY, angle);
    }
}

bool GalaxyModulatorModule::HasReader(int inOutput) const
{
    return mOutputs[inOutput].GetReaderCount() > 0;
}

void GalaxyModulatorModule::SetOutput(int inOutput, float inValue)
{
    if (HasReader(inOutput))
        mOutputs[inOutput].SetValue(inValue);
}

void GalaxyModulatorModule::AddTrailPoint(float inRotatedX, float inRotatedY, double inAngle)
{
    float* point = mTrail + mPointCounter * kValuesPerPoint;
    point[0] = inRotatedX * 0.35f + 0.5f;
    point[1] = inRotatedY * 0.35f + 0.5f;
    point[2] = static_cast<float>((std::cos(inAngle) + 1.0) * 0.5);
    point[3] = static_cast<float>((std::sin(inAngle) + 1.0) * 0.5);
    if (++mPointCounter < kPointsPerReport)
        return;
    mPointCounter = 0;
    void* payload = PostNotification(0, kReportValues * static_cast<int>(sizeof(std::int32_t)));
    if (payload == nullptr)
        return;
    std::int32_t words[kReportValues];
    for (int index = 0; index < kReportValues; ++index)
        words[index] = ReportWord(mTrail[index]);
    std::memcpy(payload, words, sizeof(words));
}

ModuleOutput* GalaxyModulatorModule::Outputs(KernelModule* ioModule)
{
    return static_cast<GalaxyModulatorModule*>(ioModule)->mOutputs;
}
} // namespace tarsine
