#pragma once

#include "Preset/ProductIdentity.h"

#include <atomic>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// What the parameter model needs of the instrument table: its size and which entry
// the running product is. The product is found by its full name in the table; a
// module that hosts another product's descriptors (the preset player) records its
// own entry instead.
class InstrumentTable
{
public:
    static constexpr int32_t kNbInstruments = static_cast<int32_t>(JuceBrevoniLib::kNbInstruments);
    static constexpr int32_t kPresetPlayerIndex = static_cast<int32_t>(JuceBrevoniLib::kPresetPlayerIndex);

    static int32_t GetCurrentInstrumentIndex();
    // An index outside the table matches no entry (0).
    static void SetCurrentInstrumentIndex(int32_t inIndex);

private:
    static constexpr int32_t kNotRecorded = -1;
    static inline std::atomic<int32_t> sRecordedIndex{kNotRecorded};
};
} // namespace Brevoni::WrapperLib
