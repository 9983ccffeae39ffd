#include "Params/InstrumentParamDescArray.h"

#include "basictools/CException.h"

#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib
{
void InstrumentParamDescArray::EnsureInstrumentCount(size_t inCount)
{
    if (inCount > kCapacity)
        BREVONI_THROW("instrument count " + std::to_string(inCount) + " exceeds the instrument table");
    for (size_t index = GetCount(); index < inCount; ++index)
    {
        mInstruments[index] = std::make_unique<InstrumentParamDesc>();
        // Readers see the new entry only once it is complete.
        mCount.store(index + 1, std::memory_order_release);
    }
}

InstrumentParamDesc* InstrumentParamDescArray::GetInstrumentParamDescAt(size_t inIndex) const
{
    if (inIndex == 0 || inIndex >= GetCount())
        return nullptr;
    return mInstruments[inIndex].get();
}

InstrumentParamDesc& InstrumentParamDescArray::GetAt(size_t inIndex) const
{
    if (inIndex >= GetCount())
        throw std::out_of_range("invalid vector<T> subscript");
    return *mInstruments[inIndex];
}
} // namespace Brevoni::WrapperLib
