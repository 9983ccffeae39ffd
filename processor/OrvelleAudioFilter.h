#pragma once

#include "processor/BrevoniAudioFilter.h"

#include <cstdint>
#include <vector>

namespace Brevoni::Processor
{
class ChunksWriter;

// The instrument's audio filter: its kernel, its 986 parameters and its whole
// engine state.
class OrvelleAudioFilter : public BrevoniAudioFilter
{
public:
    static constexpr int kParameterCount = 986;
    static constexpr std::int32_t kStateVersion = 2;

    OrvelleAudioFilter();

    // Writes the whole engine state stream into outState, sized to fit.
    void GetFullState(std::vector<std::uint8_t>& outState) const;

protected:
    std::unique_ptr<tarsine::SoftwareKernel> CreateKernel() override;

private:
    static void WriteVersionChunk(ChunksWriter& ioWriter);
    static void WriteSection(ChunksWriter& ioWriter, const char* inName);

    // Carried through a state stream unchanged.
    std::int32_t mStateHeaderWord = 0;
};
} // namespace Brevoni::Processor
