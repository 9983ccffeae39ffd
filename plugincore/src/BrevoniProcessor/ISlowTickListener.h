#pragma once

namespace Brevoni::WrapperLib
{
// What looks now and then on the shared slow tick. Message thread.
class ISlowTickListener
{
public:
    virtual ~ISlowTickListener() = default;
    virtual void OnSlowTick() = 0;
};
} // namespace Brevoni::WrapperLib
