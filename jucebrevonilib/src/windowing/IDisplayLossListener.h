#pragma once

namespace Brevoni::Platform
{
// Told on the message thread that the X server went away, before the windowing that
// served it is let go: whatever showed on that server closes here.
class IDisplayLossListener
{
public:
    virtual ~IDisplayLossListener() = default;
    virtual void DisplayLost() = 0;
};
} // namespace Brevoni::Platform
