#pragma once

#include <atomic>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// What the parameter model needs to know of the process-wide instrument table: its
// size and which entry the running product is. The table itself and the matching of
// the product's full name belong to the preset side, which records its answer here
// once it knows it; until then the product matches no entry (index 0).
class InstrumentTable
{
public:
    static constexpr int32_t kNbInstruments = 45;
    // The multi-instrument preset player.
    static constexpr int32_t kPresetPlayerIndex = 1;

    static int32_t GetCurrentInstrumentIndex() { return sCurrentIndex.load(std::memory_order_acquire); }
    static void SetCurrentInstrumentIndex(int32_t inIndex);

private:
    static inline std::atomic<int32_t> sCurrentIndex{0};
};
} // namespace Brevoni::WrapperLib
