#include "Params/InstrumentTable.h"

namespace Brevoni::WrapperLib
{
int32_t InstrumentTable::GetCurrentInstrumentIndex()
{
    const int32_t recorded = sRecordedIndex.load(std::memory_order_acquire);
    if (recorded != kNotRecorded)
        return recorded;
    return static_cast<int32_t>(JuceBrevoniLib::GetCurrentInstrumentIndex());
}

void InstrumentTable::SetCurrentInstrumentIndex(int32_t inIndex)
{
    const bool inTable = inIndex >= 0 && inIndex < kNbInstruments;
    sRecordedIndex.store(inTable ? inIndex : 0, std::memory_order_release);
}
} // namespace Brevoni::WrapperLib
