#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class IParamListener;
class ParamValue;

// What widgets, actions and the controller see of a live parameter.
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;
    virtual void AddListener(IParamListener* inListener) = 0;
    virtual bool RemoveListener(IParamListener* inListener) = 0;
    virtual const ParamValue* GetValue() = 0;
    virtual std::string GetName() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual float GetNormalizedValue() const = 0;
    // Non-zero for a parameter with items.
    virtual int32_t GetType() const = 0;
    virtual size_t GetNbItems() const = 0;
};
} // namespace Brevoni::WrapperLib
