#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class InstrumentParamDescProxy;
struct ParamDescriptor;

// Turns the parameter names of an actions file into identifiers of the slot the file
// is read for, and identifiers into their descriptors.
class ParamNameResolver
{
public:
    ParamNameResolver(const InstrumentParamDescProxy& inDescriptors, uint32_t inSlot);

    // slot * 60000 + the index of the name (bit 31 for an internal parameter), or
    // ParamIds::kInvalidId when the slot has no parameter of that name.
    uint32_t operator()(const std::string& inName) const;

    // The fallback descriptor (empty name) for an identifier of no parameter.
    const ParamDescriptor& GetDescriptor(uint32_t inParamId) const;
    // Whether the identifier is one of the slot's parameters.
    bool IsParamOfSlot(uint32_t inParamId) const;
    uint32_t GetSlot() const { return mSlot; }

private:
    const InstrumentParamDescProxy& mDescriptors;
    uint32_t mSlot;
};
} // namespace Brevoni::WrapperLib
