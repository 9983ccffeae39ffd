#pragma once

#include "Params/ChangeSource.h"

#include <cstdint>

namespace Brevoni::WrapperLib
{
class ParamValue;

// Told of every change of a parameter it registered with, on the thread that made the
// change, with the change source the changer gave.
class IParamListener
{
public:
    virtual ~IParamListener() = default;
    virtual void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) = 0;
};
} // namespace Brevoni::WrapperLib
