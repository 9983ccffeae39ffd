#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tarsine
{
// Clearing and copying one 32-sample block buffer as a few vector moves. The
// compiler makes string instructions of plain fills and of clearing loops,
// whose start-up takes longer than the whole block's stores; written out
// store by store, the moves stay moves.
class BlockSamples
{
public:
    static constexpr int kBlockSize = 32;

    static void Clear(float* outSamples) { ClearChunks(outSamples, std::make_index_sequence<kChunkCount>()); }

    static void Copy(const float* inSamples, float* outSamples)
    {
        Chunk chunks[kChunkCount];
        std::memcpy(chunks, inSamples, sizeof(chunks));
        std::memcpy(outSamples, chunks, sizeof(chunks));
    }

    // Whether every sample is zero, of either sign.
    static bool IsSilent(const float* inSamples)
    {
        Bits chunks[kChunkCount];
        std::memcpy(chunks, inSamples, sizeof(chunks));
        Bits any = {};
        for (const Bits& chunk : chunks)
            any |= chunk;
        const Bits magnitude = any & static_cast<std::int32_t>(0x7FFFFFFF);
        Bits folded = magnitude;
        for (int lane = 1; lane < kChunkSize; ++lane)
            folded[0] |= magnitude[lane];
        return folded[0] == 0;
    }

private:
    static constexpr int kChunkSize = 4;
    static constexpr int kChunkCount = kBlockSize / kChunkSize;
    typedef float Chunk __attribute__((vector_size(kChunkSize * sizeof(float))));
    typedef std::int32_t Bits __attribute__((vector_size(kChunkSize * sizeof(std::int32_t))));

    template <std::size_t... Chunks>
    static void ClearChunks(float* outSamples, std::index_sequence<Chunks...>)
    {
        const Chunk zero = {};
        (std::memcpy(outSamples + Chunks * kChunkSize, &zero, sizeof(zero)), ...);
    }
};
} // namespace tarsine
