#pragma once

#include "processor/mappers/ParameterMapper.h"

#include <array>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
// A stepped parameter whose steps are alternative paths from one module
// output to one module input of a program: straight, or through one module.
// Choosing a step removes the path that is wired and wires the chosen one.
class ModuleSelectorMapper : public ParameterMapper
{
public:
    static constexpr std::int32_t kMaxEntries = 16;

    // A path through the module at mPosition; mPosition -1 is the straight
    // path.
    struct Entry
    {
        std::int32_t mPosition = -1;
        std::int32_t mInput = -1;
        std::int32_t mOutput = -1;
    };

    struct Endpoints
    {
        std::int32_t mSourcePosition;
        std::int32_t mSourceOutput;
        std::int32_t mDestinationPosition;
        std::int32_t mDestinationInput;
    };

    ModuleSelectorMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                         const Endpoints& inEndpoints);

    // Re-wires to the step of inValue; the index is not used.
    void SetValue(std::int32_t inIndex, float inValue) override;
    // The first wired step as a fraction of the steps; 0 when none is wired.
    float GetValue(std::int32_t inIndex) override;

    void AddEntry(const Entry& inEntry);
    std::int32_t GetEntryCount() const { return mEntryCount; }
    bool IsSelected(std::int32_t inEntry) const;

protected:
    // The step inValue chooses, held to the entries.
    std::int32_t StepOfValue(float inValue) const { return StepOf(mEntryCount, inValue); }

private:
    void RemovePath(const Entry& inEntry);
    void AddPath(const Entry& inEntry);

    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mProgramNumber;
    Endpoints mEndpoints;
    std::int32_t mEntryCount = 0;
    std::array<Entry, kMaxEntries> mEntries{};
};
} // namespace Brevoni::Processor
