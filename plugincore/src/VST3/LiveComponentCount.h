#pragma once

namespace Brevoni::WrapperLib
{
// The process-wide count of living VST3 components (processors and controllers
// alike). The first component to be built configures the log from "log.conf"; the
// last one destroyed destroys the log. Held as a component's first member, so that
// it is built before and destroyed after everything else the component owns.
class LiveComponentCount
{
public:
    LiveComponentCount();
    ~LiveComponentCount();
    LiveComponentCount(const LiveComponentCount&) = delete;
    LiveComponentCount& operator=(const LiveComponentCount&) = delete;

    static int GetCount();
};
} // namespace Brevoni::WrapperLib
