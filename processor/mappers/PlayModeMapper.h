#pragma once

#include "processor/mappers/ParameterMapper.h"

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// The keyboard-mode parameters: keyboard mode (one part, both layered, or
// split), split key, play mode and arpeggiator selection. They edit the
// kernel program's play-mode settings and the parts' key ranges in the multi
// setup block. Outside split mode the play mode and the arpeggiator exclude
// each other.
class PlayModeMapper : public ParameterMapper
{
public:
    static constexpr std::int32_t kKeyboardMode = 927;
    static constexpr std::int32_t kSplitKey = 928;
    static constexpr std::int32_t kPlayMode = 929;
    static constexpr std::int32_t kArpeggiator = 930;

    PlayModeMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetName(std::int32_t inIndex) override;
    // The split key as note name and octave: key 60 is "C4".
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    void SetKeyboardMode(float inValue);
    void SetSplitKey(float inValue);
    void SetArpeggiator(float inValue);
    void SetPlayMode(float inValue);
    // Disables both parts, writes their key ranges, posts the multi setup
    // and enables the parts that play.
    void ApplyKeyRanges(int inKeyboardMode);
    void SetKeyRange(int inProgram, int inLowKey, int inHighKey);

    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
};
} // namespace Brevoni::Processor
