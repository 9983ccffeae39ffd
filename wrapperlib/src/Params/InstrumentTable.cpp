#include "Params/InstrumentTable.h"

namespace Brevoni::WrapperLib
{
void InstrumentTable::SetCurrentInstrumentIndex(int32_t inIndex)
{
    // An index outside the table matches no entry.
    const bool inTable = inIndex >= 0 && inIndex < kNbInstruments;
    sCurrentIndex.store(inTable ? inIndex : 0, std::memory_order_release);
}
} // namespace Brevoni::WrapperLib
