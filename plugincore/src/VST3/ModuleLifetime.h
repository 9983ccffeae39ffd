#pragma once

namespace Brevoni::WrapperLib
{
// What the module does before a host unmaps it (ModuleExit, ExitDll, or the unload
// itself when the host calls neither): every thread the module started is stopped and
// joined, whatever state the host leaves it in. Hosts call ModuleExit while they
// still hold components (one leaks a component whose initialize failed, another
// releases its last component after the exit hook), so nothing here waits for the
// components to go, and whatever they release later still finds JUCE alive.
class ModuleLifetime
{
public:
    // Safe to call more than once, and again after new components came and went.
    static void Exit();
};
} // namespace Brevoni::WrapperLib
