#include "EditController/HostRunLoopLink.h"

#include "VST3/PluginMessageThread.h"

#include "basictools/CLog.h"
#include "basictools/CallGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE keeps the descriptor registry of its Linux event loop internal; VST3 plug-ins
// need it to hand the descriptors to the host, which is what JUCE's own plug-in
// wrapper does with it.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace Brevoni::WrapperLib
{
// Told when JUCE adds or removes a descriptor, such as the display connection opened
// with the first window.
class HostRunLoopLink::FdListener : public juce::LinuxEventLoopInternal::Listener
{
public:
    explicit FdListener(HostRunLoopLink& inOwner) : mOwner(inOwner)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
    }
    ~FdListener() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this); }
    FdListener(const FdListener&) = delete;
    FdListener& operator=(const FdListener&) = delete;

    void fdCallbacksChanged() override
    {
        mOwner.UnregisterFds();
        mOwner.RegisterFds();
    }

private:
    HostRunLoopLink& mOwner;
};

HostRunLoopLink& HostRunLoopLink::GetInstance()
{
    static HostRunLoopLink sInstance;
    return sInstance;
}

bool HostRunLoopLink::Attach(Steinberg::IPlugFrame* inFrame)
{
    Steinberg::Linux::IRunLoop* runLoop = nullptr;
    if (inFrame == nullptr ||
        inFrame->queryInterface(Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) !=
            Steinberg::kResultOk ||
        runLoop == nullptr)
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, "The host's frame offers no run loop: the editor cannot be driven");
        return false;
    }
    HostRunLoopLink& link = GetInstance();
    if (link.mViews++ > 0)
    {
        runLoop->release();
        return true;
    }
    PluginMessageThread::HandOverToHost();
    link.mRunLoop = runLoop;
    link.mFdListener = std::make_unique<FdListener>(link);
    link.RegisterFds();
    return true;
}

void HostRunLoopLink::Detach()
{
    HostRunLoopLink& link = GetInstance();
    if (link.mViews == 0 || --link.mViews > 0)
        return;
    link.mFdListener.reset();
    link.UnregisterFds();
    link.mRunLoop->release();
    link.mRunLoop = nullptr;
    PluginMessageThread::TakeBackFromHost();
}

bool HostRunLoopLink::IsAttached()
{
    return GetInstance().mViews > 0;
}

void HostRunLoopLink::RegisterFds()
{
    if (mRunLoop == nullptr)
        return;
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        mRunLoop->registerEventHandler(this, fd);
}

void HostRunLoopLink::UnregisterFds()
{
    if (mRunLoop != nullptr)
        mRunLoop->unregisterEventHandler(this);
}

// The last stop before the host's event loop: what a handler with no guard of its own
// throws (a widget's own key or mouse override, a JUCE callback) ends here, named by
// the component under the mouse, the likeliest origin of the event.
void PLUGIN_API HostRunLoopLink::onFDIsSet(Steinberg::Linux::FileDescriptor inFd)
{
    CallGuard::RunNamed(
        [] {
            const juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            return under != nullptr ? "the interface (under the mouse: " + under->getName().toStdString() + ")"
                                    : std::string("the interface");
        },
        "Event dispatch", [inFd] { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(inFd); });
}

Steinberg::tresult PLUGIN_API HostRunLoopLink::queryInterface(const Steinberg::TUID inIid, void** outObject)
{
    if (Steinberg::FUnknownPrivate::iidEqual(inIid, Steinberg::Linux::IEventHandler::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(inIid, Steinberg::FUnknown::iid))
    {
        *outObject = static_cast<Steinberg::Linux::IEventHandler*>(this);
        return Steinberg::kResultOk;
    }
    *outObject = nullptr;
    return Steinberg::kNoInterface;
}
} // namespace Brevoni::WrapperLib
