#pragma once

#include "processor/mappers/ParameterMapper.h"

#include <span>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// One kind of stereo effect a unit can hold. The unit is the module slot at
// position 35 + unit of the global section; the effect's parameter k sits at
// word k + 10 of the slot's block. A kind is described by its rows: which
// module parameter each of the unit's indices drives and how.
class FxMapper : public ParameterMapper
{
public:
    enum class RowKind
    {
        kParameter,     // value x 16384 into parameter k
        kParameterPair, // the same word into parameters k and k + 1; read from k
        kSwitch,        // 0 or 1 into parameter k
        kSwitchUnread,  // as kSwitch, but not read back
        kShape,         // one of four LFO shapes into parameter k
        kNameOnly       // named, drives nothing
    };

    struct Row
    {
        std::int32_t mIndex; // in the numbering of unit 0
        const char* mDisplayName;
        RowKind mKind;
        std::int32_t mParameter;
        bool mFlag;
    };

    static constexpr int kProgramNumber = 0;
    static constexpr int kFirstUnitPosition = 35;
    // Where the effect's parameter 0 would sit in the slot's block.
    static constexpr int kEffectWordOffset = 10;

    FxMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit, std::span<const Row> inRows);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    bool GetFlag(std::int32_t inIndex) override;
    // The dry/wet share in percent, everything else as a plain number.
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

private:
    // Null for an index the kind does not serve.
    const Row* FindRow(std::int32_t inIndex) const;
    void PostWord(std::int32_t inParameter, std::int16_t inWord, std::int32_t inTag);
    // The stored word of parameter k as a number; 0 outside the block.
    float ReadWord(std::int32_t inParameter) const;

    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mUnit;
    std::span<const Row> mRows;
};
} // namespace Brevoni::Processor
