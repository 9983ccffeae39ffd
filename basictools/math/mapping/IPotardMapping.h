#pragma once

namespace Brevoni::MappingTools
{
// The taper of a control: turns a normalised position (0 … 1) into a curve value
// and back. Curves are immutable and shared, so any thread may use them, the audio
// thread included.
class IPotardMapping
{
public:
    virtual ~IPotardMapping() = default;

    virtual float Map(float inPosition) const = 0;
    virtual float Unmap(float inValue) const = 0;
    // Map applied in place to inCount values.
    virtual void MapBlock(float* ioValues, int inCount) const = 0;
    // True when Map already yields the plain value, so no range is applied on top.
    virtual bool IsAbsolute() const { return false; }
};
} // namespace Brevoni::MappingTools
