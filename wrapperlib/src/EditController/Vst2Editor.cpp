#include "EditController/Vst2Editor.h"

#include "VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <limits>

namespace juce
{
// JUCE's own plug-in wrappers drive its Linux event loop from the host's idle calls
// through this function, which its public headers do not declare.
bool dispatchNextMessageOnSystemQueue(bool inReturnIfNoPendingMessages);
} // namespace juce

namespace Brevoni::WrapperLib
{
namespace
{
short ToShort(Steinberg::int32 inValue)
{
    return static_cast<short>(std::clamp<Steinberg::int32>(inValue, std::numeric_limits<short>::min(),
                                                           std::numeric_limits<short>::max()));
}
} // namespace

Vst2Editor::Vst2Editor(Steinberg::Vst::IEditController& inController) : mController(inController)
{
}

Vst2Editor::~Vst2Editor()
{
    Close();
}

bool Vst2Editor::MakeView()
{
    if (!mView)
        mView = Steinberg::owned(mController.createView(Steinberg::Vst::ViewType::kEditor));
    return mView != nullptr;
}

VstIntPtr Vst2Editor::GetRect(void* outRect)
{
    if (outRect == nullptr || !MakeView())
        return 0;
    Steinberg::ViewRect size;
    if (mView->getSize(&size) != Steinberg::kResultOk)
        return 0;
    mRect.top = 0;
    mRect.left = 0;
    mRect.bottom = ToShort(size.getHeight());
    mRect.right = ToShort(size.getWidth());
    *static_cast<ERect**>(outRect) = &mRect;
    return reinterpret_cast<VstIntPtr>(&mRect);
}

VstIntPtr Vst2Editor::Open(void* inParent)
{
    if (inParent == nullptr)
        return 0;
    if (mOpen)
        Close();
    if (!MakeView())
        return 0;
    PluginMessageThread::HandOverToHost();
    if (mView->attached(inParent, Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk)
    {
        PluginMessageThread::TakeBackFromHost();
        mView = nullptr;
        return 0;
    }
    mOpen = true;
    return 1;
}

VstIntPtr Vst2Editor::Close()
{
    if (mOpen)
    {
        mView->removed();
        mOpen = false;
        PluginMessageThread::TakeBackFromHost();
    }
    mView = nullptr;
    return 0;
}

VstIntPtr Vst2Editor::Idle()
{
    if (!mOpen)
        return 0;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
    return 0;
}
} // namespace Brevoni::WrapperLib
