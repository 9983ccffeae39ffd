#include "DeclarativeUI/smart/ViewComp.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "basictools/CLog.h"
#include "basictools/CallGuard.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr std::size_t kContextImageCacheBytes = 31457280;
constexpr juce::uint32 kViewBackground = 0xEE2A2A2Au;

// The scale of the display showing inArea, or 0 when no display does.
float DisplayScaleFor(juce::Rectangle<int> inArea)
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(inArea);
    return display != nullptr ? float(display->scale) : 0.0f;
}

double LargestDisplayScale()
{
    double largest = 1.0;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        largest = std::max(largest, display.scale);
    return largest;
}
} // namespace

ViewComp::ViewComp(const std::string& inName) : SmartComponent(inName), mCache(std::make_unique<ViewCompImageCache>())
{
    mBgColour = juce::Colour(kViewBackground);
    setOpaque(true);
    SetViewImageCache(mCache.get());
    // 0 runs the OpenGL pass, anything else pauses it.
    RegisterSlot<void(int)>("SetOpenGLRendering", [this](int inValue) {
        mOpenGLRenderingOn = inValue == 0;
        // The picture of the pause is stale.
        if (inValue == 0)
            mRepaintTimer.Wake();
    });
}

ViewComp::~ViewComp()
{
    DetachOpenGL();
    SetViewImageCache(nullptr);
    mCache.reset();
}

void ViewComp::DrawOverlay(juce::Graphics& /*inGraphics*/)
{
}

void ViewComp::InheritViewImageCache()
{
    // The root keeps its own cache; a host makes it the OpenGL renderer of the view.
    if (mHostComponent != nullptr)
        AttachOpenGL();
}

void ViewComp::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mFirstWidth == 0.0f)
        mFirstWidth = float(getWidth());
    mCache->EnsureReadbackImage();
    if (!mResizingHost)
        ResizeHost();
}

void ViewComp::UpdateChildrenAfterResolution()
{
    SmartComponent::UpdateChildrenAfterResolution();
    if (getWidth() > 0 && getHeight() > 0)
        UpdateDisplayScales();
    mCache->EnsureReadbackImage();
}

void ViewComp::SetSize(int inWidth, int inHeight)
{
    mRequestedHeight = inHeight;
    setBounds(getX(), getY(), inWidth, std::min(inHeight, GetSpaceBelowOnScreen()));
    const bool wasResizing = mResizingHost;
    mResizingHost = true;
    ResizeHost();
    mResizingHost = wasResizing;
}

void ViewComp::ResizeHost()
{
    if (mHostComponent == nullptr)
        return;
    int toolbarHeight = 0;
    if (auto* baseView = dynamic_cast<BaseView*>(mHostComponent))
        toolbarHeight = baseView->GetDebugToolbarHeight();
    mHostComponent->setBounds(mHostComponent->getX(), mHostComponent->getY(), getWidth(), getHeight() + toolbarHeight);
}

void ViewComp::AttachOpenGL()
{
    DetachOpenGL();
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    mOpenGLContext->setImageCacheSize(kContextImageCacheBytes);
    mOpenGLContext->setRenderer(this);
    juce::OpenGLPixelFormat format(8, 8, 16, 1);
    format.multisamplingLevel = mMultisampling ? 4 : 0;
    mOpenGLContext->setPixelFormat(format);
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    mOpenGLContext->setContinuousRepainting(false);
    mCache->Attach(this, mOpenGLContext.get());
    UpdateDisplayScales();
    mOpenGLContext->attachTo(*mHostComponent);
    mRepaintTimer.Wake();
}

void ViewComp::ApplyAntiAliasing()
{
    if (mOpenGLContext != nullptr && mHostComponent != nullptr)
        AttachOpenGL();
}

void ViewComp::SetFrameLimit(int inFramesPerSecond)
{
    mFramesPerSecond = std::max(1, inFramesPerSecond);
    // A run of frames in progress goes on at the new rate and lasts as long; a view at
    // rest takes the rate at its next wake.
    if (mRepaintTimer.isTimerRunning())
        mRepaintTimer.Wake();
}

void ViewComp::DetachOpenGL()
{
    mRepaintTimer.stopTimer();
    if (mOpenGLContext == nullptr)
        return;
    // Detaching waits for the render thread to let go of the context, which then
    // closes through openGLContextClosing.
    mOpenGLContext->detach();
    mOpenGLContext.reset();
    mCache->Attach(this, nullptr);
}

// JUCE's render thread calls these three: an exception ending that thread would end
// the host, so what the drawing code throws is logged there and the frame dropped.
void ViewComp::newOpenGLContextCreated()
{
    mXEventQueuePump.FrameRendered();
    CallGuard::Run(getName().toStdString(), "Creating the OpenGL context", [this] { OnOpenGLContextCreated(); });
}

void ViewComp::renderOpenGL()
{
    // The frame made the context current and will swap: both wait on the server.
    mXEventQueuePump.FrameRendered();
    CallGuard::RunNamed([this] { return getName().toStdString(); }, "OpenGL frame", [this] { RenderFrame(); });
}

void ViewComp::openGLContextClosing()
{
    CallGuard::Run(getName().toStdString(), "Closing the OpenGL context", [this] {
        OpenGLContextClosing();
        mCache->DeleteShaderPrograms();
    });
}

// The context is created on JUCE's render thread, so its version is read there; the
// decision to keep it is taken back on the message thread.
void ViewComp::OnOpenGLContextCreated()
{
    const auto* version = reinterpret_cast<const char*>(juce::gl::glGetString(juce::gl::GL_VERSION));
    const int major = version != nullptr && version[0] >= '0' && version[0] <= '9' ? version[0] - '0' : -1;
    juce::MessageManager::callAsync(CallGuard::Wrap(getName().toStdString(), "Reading the OpenGL version",
                                                    [safeThis = juce::Component::SafePointer<ViewComp>(this), major] {
                                                        if (safeThis != nullptr)
                                                            safeThis->OnContextVersionRead(major);
                                                    }));
    NewOpenGLContextCreated();
}

void ViewComp::OnContextVersionRead(int inMajorVersion)
{
    if (inMajorVersion < 0)
    {
        BREVONI_LOG_PLAIN("gui", CLog::kWarning, "glGetString returned nullptr");
        DetachOpenGL();
        return;
    }
    if (inMajorVersion >= 2)
        mCache->EnsureReadbackImage();
    else
        DetachOpenGL();
    BREVONI_LOG_PLAIN("gui", CLog::kWarning, "Found OpenGl version : " << inMajorVersion);
    BREVONI_LOG_PLAIN("timing", CLog::kNotice,
                      "[Images] Total Loading time : "
                          << BrevoniImageManager::GetInstance()->GetImageLoadingTime() / 1000 << " ms.");
}

void ViewComp::RenderFrame()
{
    // JUCE holds the message lock only for frames in which components repainted: the
    // component tree may be read for snapshots then, and the host's picture follows.
    if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
    {
        if (auto* host = dynamic_cast<SmartComponent*>(mHostComponent); host != nullptr && host->isVisible())
            host->RefreshSnapshotBeforeOpenGLPaint();
        else if (isVisible())
            RefreshSnapshotBeforeOpenGLPaint();
    }
    if (!mOpenGLRenderingOn || mCache == nullptr || !isVisible())
        return;
    const auto renderScale = float(mOpenGLContext->getRenderingScale());
    if (renderScale > 0.0f && renderScale != mCache->GetRenderScale())
        mCache->SetRenderScale(renderScale);
    juce::gl::glClear(juce::gl::GL_DEPTH_BUFFER_BIT);
    mCache->PushViewport(getLocalBounds().toFloat());
    RenderOpenGLChildren(0, 0);
    mCache->PopViewport();
    ++mRenderedPasses;
}

bool ViewComp::HostKeepsRendering() const
{
    const auto* baseView = dynamic_cast<const BaseView*>(mHostComponent);
    return baseView == nullptr || baseView->KeepRendering();
}

// Display metrics are read on the message thread only; the render thread reads the
// render scale from its context.
void ViewComp::UpdateDisplayScales()
{
    const float renderScale = DisplayScaleFor(getScreenBounds());
    if (renderScale > 0.0f)
        mCache->SetRenderScale(renderScale);
    mCache->SetViewScale(LargestDisplayScale());
}

void ViewComp::RepaintTimer::OnTimer()
{
    const bool hostRendering = mOwner.HostKeepsRendering();
    if (hostRendering && !mHostWasRendering)
        Wake();
    mHostWasRendering = hostRendering;
    const int passes = mOwner.mRenderedPasses.load();
    if (passes != mPassesAtLastTick && mFramesLeft > 0)
        --mFramesLeft;
    mPassesAtLastTick = passes;
    if (!hostRendering)
        return;
    // The run is over: the timer sleeps until the next wake, so that a view at rest
    // wakes nothing at all. While the host pauses it keeps watching for the resume.
    if (mOwner.mOpenGLContext == nullptr || mFramesLeft <= 0 || mTicksLeft <= 0)
    {
        stopTimer();
        return;
    }
    --mTicksLeft;
    ++mOwner.mRequestedFrames;
    mOwner.mOpenGLContext->triggerRepaint();
}

void ViewComp::RepaintTimer::Wake()
{
    mFramesLeft = kFramesAfterWaking;
    mTicksLeft = std::max(2, kSecondsOfAsking * mOwner.mFramesPerSecond);
    if (mOwner.mOpenGLContext != nullptr)
        startTimer(1000 / std::max(1, mOwner.mFramesPerSecond));
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
