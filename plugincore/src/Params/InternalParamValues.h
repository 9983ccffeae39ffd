#pragma once

#include "Params/ParamValue.h"

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
class InstrumentParamDesc;

// The processor side's current values of one slot's internal parameters, by
// position in the internal list. Sized when an instrument is loaded into the slot;
// afterwards every entry keeps its type and size and only its bytes change, so
// writes never allocate and the entries never move while audio runs.
class InternalParamValues
{
public:
    // One entry per internal descriptor, holding the descriptor's default value.
    void Reset(const InstrumentParamDesc& inDescriptors);
    // New entries are the float 0.0.
    void Resize(size_t inCount);

    // inParamId is the slot-0 form of the identifier (bit 31 set). A position past the
    // end throws std::out_of_range; a size or source the entry cannot take is refused.
    bool SetData(uint32_t inParamId, int32_t inDataByteSize, const void* inData);

    size_t GetCount() const { return mValues.size(); }
    // Throws std::out_of_range past the end.
    const ParamValue& GetValue(uint32_t inParamId) const;

private:
    std::vector<ParamValue> mValues;
};
} // namespace Brevoni::WrapperLib
