#pragma once

#include "processor/BrevoniAudioFilter.h"
#include "processor/kernel/OrvelleKernelProgram.h"

#include <cstdint>
#include <vector>

namespace Brevoni::Processor
{
class ChunksWriter;

// The instrument's audio filter: its kernel, the kernel program that keeps
// its patch, its 986 parameters and its whole engine state.
class OrvelleAudioFilter : public BrevoniAudioFilter
{
public:
    static constexpr int kParameterCount = 986;
    static constexpr std::int32_t kStateVersion = 2;

    OrvelleAudioFilter();
    ~OrvelleAudioFilter() override;

    // Creates the kernel and the kernel program, which posts the default
    // patch for the first block.
    bool Init() override;

    tarsine::OrvelleKernelProgram& GetKernelProgram() { return *mKernelProgram; }

    // Writes the whole engine state stream into outState, sized to fit.
    void GetFullState(std::vector<std::uint8_t>& outState) const;

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override;

private:
    static void WriteVersionChunk(ChunksWriter& ioWriter);
    static void WriteSection(ChunksWriter& ioWriter, const char* inName);

    std::unique_ptr<tarsine::OrvelleKernelProgram> mKernelProgram;
    // Carried through a state stream unchanged.
    std::int32_t mStateHeaderWord = 0;
};
} // namespace Brevoni::Processor
