#pragma once

#include "Params/BaseParameter.h"

namespace Brevoni::WrapperLib
{
struct ParamDescriptor;

// A live parameter exchanged between controller and processor only; it carries a
// float or a byte block.
class InternalParam : public BaseParameter
{
public:
    InternalParam(uint32_t inId, const ParamDescriptor& inDescriptor);

    const ParamValue* GetValue() override { return &mValue; }

protected:
    void OnValueSet(const ParamValue&, int32_t) override {}
};
} // namespace Brevoni::WrapperLib
