#pragma once

#include <juce_events/juce_events.h>
#include <pluginterfaces/gui/iplugview.h>

namespace Brevoni::WrapperLib
{
// Lets a Linux host's run loop dispatch the plug-in's JUCE events while an editor view
// is attached. A Linux host drives a plug-in's windows only through the IRunLoop of
// the view's IPlugFrame: without this link the panel would never be painted nor
// receive input. JUCE's event-loop file descriptors (its message queue, its display
// connection) are registered with that run loop, and again whenever the set changes.
//
// One per process, shared by every attached view: the first Attach hands JUCE's
// message thread over to the host's user-interface thread (the plug-in's own message
// thread stands aside), the last Detach hands it back. Called on the host's
// user-interface thread without any JUCE lock held.
class HostRunLoopLink : public Steinberg::Linux::IEventHandler
{
public:
    // False when the frame offers no run loop; nothing is handed over then.
    static bool Attach(Steinberg::IPlugFrame* inFrame);
    static void Detach();
    static bool IsAttached();

    // Steinberg::Linux::IEventHandler
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor inFd) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    // Lives as long as the module: the host's references are not counted.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class FdListener;

    HostRunLoopLink() = default;
    static HostRunLoopLink& GetInstance();
    void RegisterFds();
    void UnregisterFds();

    Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
    int mViews = 0;
    std::unique_ptr<FdListener> mFdListener;
};
} // namespace Brevoni::WrapperLib
