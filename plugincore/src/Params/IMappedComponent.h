#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// A panel component showing what a mappable parameter drives. Components register
// under their parameter with the mapping manager, which sets their text and
// indicators on the message thread.
class IMappedComponent
{
public:
    enum Indicator : int32_t
    {
        kMappedIndicator = 0,
        kFirstHardwareIndicator = 1,
        kSecondHardwareIndicator = 2,
    };

    virtual ~IMappedComponent() = default;

    // The mapping of the parameter shown; -1 for the parameter itself.
    virtual int32_t GetMappingIndex() const = 0;
    virtual bool ShowsSlotPrefix() const = 0;
    // Sets the label and repaints.
    virtual void SetMappingText(const std::string& inText) = 0;
    virtual void SetIndicatorState(Indicator inIndicator, int32_t inState) = 0;
    // Told with the text of one mapping: whether it has a target, and what that target
    // asks of a control that drives it: 2 steps for a target of two items (else 0),
    // and whether the mapping page marks it bipolar. Components that show none of it
    // leave it alone.
    virtual void SetTargetTraits(bool /*inDefined*/, int32_t /*inNbDiscretizationSteps*/, bool /*inBipolar*/) {}
};
} // namespace Brevoni::WrapperLib
