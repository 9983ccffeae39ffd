#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// The whole-instrument parameters that drive no module connection: volume,
// balance of the two parts, tuning, detune, hold switches and pedal, the
// mono, unison and voice-count settings, pitch wheel and test tone, plus the
// names of the parameters the processor handles itself. One object serves
// all of them and dispatches on the index.
class OrvelleMultiParamsMapper : public ParameterMapper
{
public:
    static constexpr std::int32_t kVolume = 184;
    static constexpr std::int32_t kBalance = 185;
    static constexpr std::int32_t kMasterTune = 187;
    static constexpr std::int32_t kDetune = 188;
    static constexpr std::int32_t kFirstPartHold = 234;
    static constexpr std::int32_t kSecondPartHold = 235;
    static constexpr std::int32_t kPriority = 932;
    static constexpr std::int32_t kUnisonVoices = 933;
    static constexpr std::int32_t kPitchWheel = 934;
    static constexpr std::int32_t kHoldPedal = 935;
    static constexpr std::int32_t kPolyphony = 966;
    static constexpr std::int32_t kTestTone = 968;
    static constexpr std::int32_t kFirstProcessorIndex = 981;
    static constexpr std::int32_t kLastProcessorIndex = 985;

    OrvelleMultiParamsMapper(tarsine::OrvelleKernelProgram& inProgram, ParameterMapping& inParameters);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    static bool Serves(std::int32_t inIndex);

private:
    void SetRouterWords(std::int32_t inIndex, float inValue);
    void SetPartHold(std::int32_t inIndex, float inValue);
    void SetHoldPedal(float inValue);
    void SetPitchWheel(float inValue);
    float GetBalance() const;
    float GetDetune() const;
    bool PartsHoldTogether() const;

    tarsine::OrvelleKernelProgram& mProgram;
    ParameterMapping& mParameters;
};
} // namespace Brevoni::Processor
