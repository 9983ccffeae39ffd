#pragma once

#include <cstdint>

namespace tarsine
{
// The parameter record of one module position: an 8-byte header, then the
// values decoded from the position's patch block, laid out by the module type.
// Records outlive the modules that read them: programs keep one per position
// and patch blocks rewrite them at any time.
struct ModuleParameters
{
    static constexpr int kValueCount = 128;

    float& Float(int inIndex) { return mValues[inIndex].mFloat; }
    float Float(int inIndex) const { return mValues[inIndex].mFloat; }
    std::int32_t& Int(int inIndex) { return mValues[inIndex].mInt; }
    std::int32_t Int(int inIndex) const { return mValues[inIndex].mInt; }

    // Connections into the position.
    std::uint8_t mFanIn = 0;
    // Connections out of it; a voice module without any is skipped.
    std::uint8_t mFanOut = 0;
    std::uint8_t mModuleType = 0;
    std::uint8_t mInstance = 0;
    // Program modules run before (0) or after (1) the voices; module slots
    // hold 2.
    std::uint8_t mBlockPhase = 0;
    // A module slot's inner record has group 3.
    std::uint8_t mGroup = 0;
    std::uint8_t mPosition = 0;
    // Program number + 1, written when a patch block arrives.
    std::uint8_t mProgramNumberPlusOne = 0;

    union Value
    {
        float mFloat;
        std::int32_t mInt;
    };
    Value mValues[kValueCount] = {};
};

static_assert(sizeof(ModuleParameters) == 8 + 4 * ModuleParameters::kValueCount);

// Signed 16-bit patch words stand for value x 2^-14 (16384 is 1.0).
inline float PatchWordToFloat(std::int16_t inWord)
{
    return static_cast<float>(inWord) * (1.0f / 16384.0f);
}
} // namespace tarsine
