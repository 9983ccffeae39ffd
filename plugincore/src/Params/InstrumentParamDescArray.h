#pragma once

#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentTable.h"
#include "basictools/CSingleton.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace Brevoni::WrapperLib
{
// The descriptors of every instrument the process has loaded, by instrument-table
// index; index 0 is the plug-in's own instrument. Room for the whole table is fixed
// at creation so that loading an instrument into a further slot never moves what the
// audio thread of another slot is reading.
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
public:
    static constexpr size_t kCapacity = InstrumentTable::kNbInstruments;

    ~InstrumentParamDescArray() override = default;

    // Appends empty instruments until there are at least inCount; throws CException
    // past the instrument table.
    void EnsureInstrumentCount(size_t inCount);
    size_t GetCount() const { return mCount.load(std::memory_order_acquire); }

    // Null for index 0 (the plug-in's own instrument) and past the end.
    InstrumentParamDesc* GetInstrumentParamDescAt(size_t inIndex) const;
    // Throws std::out_of_range past the end.
    InstrumentParamDesc& GetAt(size_t inIndex) const;

private:
    friend class CSingleton<InstrumentParamDescArray>;
    InstrumentParamDescArray() = default;

    std::array<std::unique_ptr<InstrumentParamDesc>, kCapacity> mInstruments;
    std::atomic<size_t> mCount{0};
};
} // namespace Brevoni::WrapperLib
