#pragma once

#include <cstddef>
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

private:
    static constexpr int kChunkSize = 4;
    static constexpr int kChunkCount = kBlockSize / kChunkSize;
    typedef float Chunk __attribute__((vector_size(kChunkSize * sizeof(float))));

    template <std::size_t... Chunks>
    static void ClearChunks(float* outSamples, std::index_sequence<Chunks...>)
    {
        const Chunk zero = {};
        (std::memcpy(outSamples + Chunks * kChunkSize, &zero, sizeof(zero)), ...);
    }
};
} // namespace tarsine
