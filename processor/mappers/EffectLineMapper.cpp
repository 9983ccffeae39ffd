#include "processor/mappers/EffectLineMapper.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterMapping.h"
#include "processor/modules/EffectCurves.h"

#include <cmath>
#include <cstdio>

namespace Brevoni::Processor
{
namespace
{
using tarsine::EffectCurves;

constexpr std::int32_t kDryWetIndex = 48;
constexpr std::int32_t kOutputIndex = 69;
constexpr int kPlainConnection = 0;
constexpr std::int16_t kFullAmount = 16384;
constexpr std::int32_t kShapeSteps = 4;
constexpr std::int32_t kNoTag = -1;

struct ModulationSource
{
    std::int32_t mPosition;
    std::int32_t mOutput;
};

// The voice's modulators a line's effect can follow, in the order of the
// source parameters' steps; entry 0 is "None".
constexpr ModulationSource kModulationSources[EffectLineMapper::kSourceCount] = {
    {-1, -1}, {1, 0}, {7, 0}, {6, 0}, {25, 4}, {25, 5}, {29, 0}, {24, 0}, {1, 4}, {1, 6}};

constexpr float kChorusDelayMs[] = {1, 10, 50, 100, 150, 200, 250, 300, 400, 500, 1000, 1500, 2250, 3500};
constexpr float kChorusRateHz[] = {0.01f, 0.03f, 0.1f, 0.4f, 0.7f, 1.0f, 1.8f, 2.9f, 5.0f};
constexpr float kBandFrequencyHz[] = {20, 50, 100, 500, 1000, 3500, 7000, 12000, 15000, 18000, 20000};
constexpr float kBandGainFactor[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1,
                                     2,    3,    4,    5,    6,    7,    8,    9,    10};
constexpr float kSweepRateHz[] = {0.001f, 0.02f, 0.05f, 0.1f, 0.5f, 1.0f, 3.5f, 9.0f, 15.0f, 30.0f, 50.0f};

template <std::size_t Size>
float Lookup(const float (&inTable)[Size], float inValue)
{
    return EffectCurves::LookupCurve(inTable, static_cast<int>(Size), inValue);
}

float ToFloat(std::int16_t inWord)
{
    return static_cast<float>(inWord) * (1.0f / 16384.0f);
}
} // namespace

EffectLineMapper::EffectLineMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram,
                                   std::int32_t inPart, std::int32_t inLine, std::int32_t inPosition,
                                   std::span<const Row> inRows)
    : mParameters(inParameters), mProgram(inProgram), mPart(inPart), mLine(inLine), mPosition(inPosition), mRows(inRows)
{
}

const EffectLineMapper::Row* EffectLineMapper::FindRow(std::int32_t inIndex) const
{
    const std::int32_t canonical = ParameterIndex::CanonicalEffectLineIndex(inIndex);
    for (const Row& row : mRows)
    {
        if (row.mIndex == canonical)
            return &row;
    }
    return nullptr;
}

void EffectLineMapper::SetValue(std::int32_t inIndex, float inValue)
{
    const Row* row = FindRow(inIndex);
    if (row == nullptr)
        return;
    const std::int32_t number = GetProgramNumber();
    switch (row->mKind)
    {
        case RowKind::kParameter:
            mProgram.PostModuleParameterFloat(number, mPosition, row->mTarget, Sanitise(inValue), inIndex);
            break;
        case RowKind::kAmount: SetModulationAmount(row->mTarget, inValue); break;
        case RowKind::kSource:
            SelectModulationSource(row->mTarget, inValue);
            // The new connection takes the amount the line has stored.
            mParameters.ReapplyValue(ParameterIndex::ProgramParameterIndex(row->mOffset + 22 * mLine, mPart));
            break;
        case RowKind::kSwitch:
            mProgram.PostModuleParameter(number, mPosition, row->mTarget, Sanitise(inValue) >= 1.0f ? 1 : 0, -1,
                                         inIndex);
            break;
        case RowKind::kStep:
            mProgram.PostModuleParameter(number, mPosition, row->mTarget,
                                         static_cast<std::int16_t>(StepOf(row->mSteps, inValue) + row->mOffset), -1,
                                         kNoTag);
            break;
        case RowKind::kShape:
            mProgram.PostModuleParameter(number, mPosition, row->mTarget,
                                         static_cast<std::int16_t>(StepOf(kShapeSteps, inValue)), -1, inIndex);
            break;
    }
}

float EffectLineMapper::GetValue(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    if (row == nullptr)
        return kUnknownValue;
    const std::int16_t word = ReadWord(row->mTarget);
    switch (row->mKind)
    {
        case RowKind::kParameter: return ToFloat(word);
        case RowKind::kAmount: return ReadModulationAmount(row->mTarget);
        case RowKind::kSource: return ReadModulationSource(row->mTarget);
        case RowKind::kSwitch: return static_cast<float>(word);
        case RowKind::kStep:
        {
            const std::int32_t step = word - row->mOffset;
            if (step < 0 || step >= row->mSteps)
                return kUnknownValue;
            return static_cast<float>(step) * (1.0f / static_cast<float>(row->mSteps - 1));
        }
        case RowKind::kShape: return static_cast<float>(word) / static_cast<float>(kShapeSteps - 1);
    }
    return kUnknownValue;
}

std::string EffectLineMapper::GetDisplayName(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    return row != nullptr ? row->mDisplayName : ParameterMapper::GetDisplayName(inIndex);
}

bool EffectLineMapper::GetFlag(std::int32_t inIndex)
{
    const Row* row = FindRow(inIndex);
    return row != nullptr ? row->mFlag : ParameterMapper::GetFlag(inIndex);
}

void EffectLineMapper::ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    const auto write = [&outText](const char* inFormat, double inNumber) {
        std::snprintf(outText.data(), outText.size(), inFormat, inNumber);
    };
    const std::int32_t canonical = ParameterIndex::CanonicalEffectLineIndex(inIndex);
    if (canonical == kDryWetIndex)
        return write("%.0f%%", inValue * 100.0f);
    if (canonical == kOutputIndex)
        return write("%.0f dB", EffectCurves::LevelToDecibels(inValue));
    const Row* row = FindRow(inIndex);
    const TextKind text = row != nullptr ? row->mText : TextKind::kPlain;
    switch (text)
    {
        case TextKind::kChorusDelay: return write("%.0f ms", Lookup(kChorusDelayMs, inValue));
        case TextKind::kChorusRate: return write("%.2f Hz", Lookup(kChorusRateHz, inValue));
        case TextKind::kChorusStages:
        case TextKind::kPhaserStages:
        {
            const int first = text == TextKind::kChorusStages ? 1 : row->mOffset;
            const int stages = static_cast<int>(StepOf(row->mSteps, inValue)) + first;
            std::snprintf(outText.data(), outText.size(), stages == 1 ? "%d Stage" : "%d Stages", stages);
            return;
        }
        case TextKind::kFrequency: return write("%.2f Hz", Lookup(kBandFrequencyHz, inValue));
        case TextKind::kGain:
        {
            const float factor = Lookup(kBandGainFactor, inValue);
            return write("%.1f dB", factor > 0.0f ? 20.0 * std::log10(factor) : 0.0);
        }
        case TextKind::kSweepStart: return write("%.0f ms", inValue * 1000.0f + 20.0f);
        case TextKind::kSweepRate: return write("%.2f Hz", Lookup(kSweepRateHz, inValue));
        case TextKind::kPlain: break;
    }
    ParameterMapper::ValueToText(inIndex, inValue, outText);
}

bool EffectLineMapper::IsConnected(std::int32_t inSource, std::int32_t inInput) const
{
    const ModulationSource& source = kModulationSources[inSource];
    return source.mPosition >= 0 && mProgram.FindConnection(GetProgramNumber(), source.mPosition, source.mOutput,
                                                            kPlainConnection, mPosition, inInput) >= 0;
}

void EffectLineMapper::SelectModulationSource(std::int32_t inInput, float inValue)
{
    // Held to the table, whatever the host sends.
    const std::int32_t chosen = StepOf(kSourceCount, inValue);
    if (IsConnected(chosen, inInput))
        return;
    const std::int32_t number = GetProgramNumber();
    for (std::int32_t entry = 1; entry < kSourceCount; ++entry)
    {
        if (IsConnected(entry, inInput))
            mProgram.PostRemoveConnection(number, kModulationSources[entry].mPosition,
                                          kModulationSources[entry].mOutput, kPlainConnection, mPosition, inInput);
    }
    const ModulationSource& source = kModulationSources[chosen];
    if (source.mPosition >= 0)
        mProgram.PostAddConnection(number, source.mPosition, source.mOutput, kPlainConnection, mPosition, inInput,
                                   kFullAmount, 0);
}

float EffectLineMapper::ReadModulationSource(std::int32_t inInput) const
{
    for (std::int32_t entry = 1; entry < kSourceCount; ++entry)
    {
        if (IsConnected(entry, inInput))
            return static_cast<float>(entry) * 0.11111111f;
    }
    return 0.0f;
}

void EffectLineMapper::SetModulationAmount(std::int32_t inInput, float inValue)
{
    const double scaled = std::trunc(static_cast<double>(Sanitise(inValue, -1.0f, 1.0f)) * 16384.0);
    const auto amount = static_cast<std::int16_t>(std::fmin(scaled, 32767.0));
    for (std::int32_t entry = 1; entry < kSourceCount; ++entry)
    {
        if (IsConnected(entry, inInput))
            mProgram.PostConnectionAmount(GetProgramNumber(), kModulationSources[entry].mPosition,
                                          kModulationSources[entry].mOutput, kPlainConnection, mPosition, inInput,
                                          amount);
    }
}

float EffectLineMapper::ReadModulationAmount(std::int32_t inInput) const
{
    for (std::int32_t entry = 1; entry < kSourceCount; ++entry)
    {
        if (IsConnected(entry, inInput))
            return ToFloat(mProgram.GetConnectionAmount(GetProgramNumber(), kModulationSources[entry].mPosition,
                                                        kModulationSources[entry].mOutput, kPlainConnection,
                                                        mPosition, inInput));
    }
    return kUnknownValue;
}

std::int16_t EffectLineMapper::ReadWord(std::int32_t inParameter) const
{
    int length = 0;
    const std::uint16_t* block = mProgram.GetModulePatchData(GetProgramNumber(), mPosition, length);
    if (block == nullptr || inParameter < 0 || inParameter >= length)
        return 0;
    return static_cast<std::int16_t>(block[inParameter]);
}
} // namespace Brevoni::Processor
