#pragma once

namespace Brevoni::JuceBrevoniLib
{
// What the tutorial overlay asks of the tutorial that runs it, for its Restart, Close
// and Next buttons and for a focus component that hid itself.
class ITutoRunner
{
public:
    virtual ~ITutoRunner() = default;
    virtual void RestartTuto() = 0;
    virtual void StopTuto() = 0;
    // At once, or after the step's waiting time.
    virtual void PressNext() = 0;
    virtual void ShowForcedFocus() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
