#pragma once

#include "processor/mappers/ParameterMapper.h"

#include <span>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// One effect kind of a part's effect line: its module always exists at a
// fixed position of the part's program, and the line's selector forwards the
// line's parameters here while the kind is wired in. A kind is described by
// its rows: which module parameter or modulation input each of the line's
// indices drives, and how its value reads as text. Modulation sources are
// plain connections from the voice's modulators into the module's inputs.
class EffectLineMapper : public ParameterMapper
{
public:
    enum class RowKind
    {
        kParameter, // value x 16384 into parameter k
        kAmount,    // the amount of whatever source feeds input k
        kSource,    // which of the ten sources feeds input k
        kSwitch,    // 0 or 1 into parameter k
        kStep,      // step + offset into parameter k, untagged; read back within the steps only
        kShape      // one of four LFO shapes into parameter k
    };

    enum class TextKind
    {
        kPlain,
        kChorusDelay,
        kChorusRate,
        kChorusStages, // the word counts stages from 1
        kPhaserStages, // the word is the stage count
        kFrequency,
        kGain,
        kSweepStart,
        kSweepRate
    };

    struct Row
    {
        std::int32_t mIndex; // in the numbering of part 0, line 0
        const char* mDisplayName;
        RowKind mKind;
        std::int32_t mTarget; // parameter or input
        bool mFlag;
        TextKind mText = TextKind::kPlain;
        // kStep: the number of steps and the word of the first.
        std::int32_t mSteps = 0;
        // kStep: the word of the first step; kSource: the index of the paired
        // amount, whose stored value the new source takes.
        std::int32_t mOffset = 0;
    };

    static constexpr std::int32_t kSourceCount = 10;

    EffectLineMapper(ParameterMapping& inParameters, tarsine::OrvelleKernelProgram& inProgram, std::int32_t inPart,
                     std::int32_t inLine, std::int32_t inPosition, std::span<const Row> inRows);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    std::string GetDisplayName(std::int32_t inIndex) override;
    bool GetFlag(std::int32_t inIndex) override;
    // Dry/wet in percent, the output level in decibels, and the kind's own
    // units where its rows give them.
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // The line's selector wired this kind in, or is about to wire it out.
    virtual void OnSelected() {}
    virtual void OnDeselected() {}

    std::int32_t GetPosition() const { return mPosition; }

protected:
    tarsine::OrvelleKernelProgram& GetProgram() { return mProgram; }
    std::int32_t GetProgramNumber() const { return mPart + 1; }

private:
    const Row* FindRow(std::int32_t inIndex) const;
    void SelectModulationSource(std::int32_t inInput, float inValue);
    float ReadModulationSource(std::int32_t inInput) const;
    void SetModulationAmount(std::int32_t inInput, float inValue);
    float ReadModulationAmount(std::int32_t inInput) const;
    bool IsConnected(std::int32_t inSource, std::int32_t inInput) const;
    // The stored word of parameter k, 0 outside the block.
    std::int16_t ReadWord(std::int32_t inParameter) const;

    ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mPart;
    std::int32_t mLine;
    std::int32_t mPosition;
    std::span<const Row> mRows;
};
} // namespace Brevoni::Processor
