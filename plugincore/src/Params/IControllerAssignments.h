#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
// Which MIDI controller a parameter is assigned to, as the mapping pages ask; the MIDI
// assignment room implements it.
class IControllerAssignments
{
public:
    virtual ~IControllerAssignments() = default;
    // The first cell (lowest controller, then channel) of the current table that binds
    // the parameter; -1 and -1 when none does.
    virtual void GetCCAssignedToParam(int32_t inParamId, int32_t& outMidiCC, int32_t& outChannel,
                                      bool inControllerSet) const = 0;
};
} // namespace Brevoni::WrapperLib
