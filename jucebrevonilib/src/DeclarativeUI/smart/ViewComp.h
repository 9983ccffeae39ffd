#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/XEventQueuePump.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The root of a built view: the drag-and-drop container of its widgets and the
// OpenGL renderer of the whole view. It owns the view image cache that every smart
// component below it shares, and the OpenGL context, attached to the host component
// that shows the view (the editor's view).
//
// JUCE's context has no repaint interval of its own when continuous repainting is
// off, so a message-thread timer asks for the frames; snapshots are refreshed in the
// frames JUCE renders under the message lock (those in which components repainted).
class ViewComp : public SmartComponent, public juce::DragAndDropContainer, public juce::OpenGLRenderer
{
public:
    explicit ViewComp(const std::string& inName);
    ~ViewComp() override;

    // SmartComponent
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void InheritViewImageCache() override;
    void UpdateChildrenBounds() override;
    void UpdateChildrenAfterResolution() override;
    void SetSize(int inWidth, int inHeight) override;
    // The host keeps its position and takes the view's size.
    virtual void ResizeHost();

    // juce::OpenGLRenderer (render thread)
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void SetHostComponent(juce::Component* inHost) { mHostComponent = inHost; }
    juce::Component* GetHostComponent() const { return mHostComponent; }
    void SetMultisampling(bool inOn) { mMultisampling = inOn; }
    bool IsMultisampling() const { return mMultisampling; }
    void SetFramesPerSecond(int inFramesPerSecond) { mFramesPerSecond = inFramesPerSecond; }
    int GetFramesPerSecond() const { return mFramesPerSecond; }
    // A context already attached takes the multisampling setting in a new pixel
    // format, which only a new attachment gives it.
    void ApplyAntiAliasing();
    // At most inFramesPerSecond frames a second (at least 1) from now on.
    void SetFrameLimit(int inFramesPerSecond);
    bool IsOpenGLRenderingOn() const { return mOpenGLRenderingOn.load(); }
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext.get(); }
    void DetachOpenGL();
    float GetFirstWidth() const { return mFirstWidth; }
    int GetRequestedHeight() const { return mRequestedHeight; }
    // Frames whose OpenGL pass ran; lets callers see that the pass stopped.
    int GetRenderedPassCount() const { return mRenderedPasses.load(); }
    // Frames the view itself asked for. The windowing system may still ask for
    // one (an exposed window), which renders but is not counted here.
    int GetRequestedFrameCount() const { return mRequestedFrames; }
    // A run of frames from now on, for what draws in the OpenGL pass without a
    // repaint of its own.
    void WakeFrames() { mRepaintTimer.Wake(); }
    // Whether the view's timer still ticks (a run of frames, or a paused host watched).
    bool IsAskingForFrames() const { return mRepaintTimer.isTimerRunning(); }
    // Whether X events that the frames' waits may have queued are still looked for.
    bool IsPumpingXEvents() const { return mXEventQueuePump.IsAwake(); }

private:
    // Frames for a while after the view wakes (attached, rendering resumed, the host
    // showing it again), then none, and the timer stops: a view at rest renders and
    // ticks nothing. What changes repaints, and a repaint asks JUCE for its frame by
    // itself.
    class RepaintTimer : public GuardedTimer
    {
    public:
        explicit RepaintTimer(ViewComp& inOwner) : mOwner(inOwner) {}
        void OnTimer() override;
        void Wake();

    private:
        // Frames that reach the pass: a new context takes a while to come up, so the
        // run counts frames rendered, within two seconds of asking at most.
        static constexpr int kFramesAfterWaking = 25;
        static constexpr int kSecondsOfAsking = 2;

        ViewComp& mOwner;
        int mFramesLeft = 0;
        int mTicksLeft = 0;
        int mPassesAtLastTick = 0;
        bool mHostWasRendering = true;
    };

    void AttachOpenGL();
    void OnOpenGLContextCreated();
    void RenderFrame();
    void OnContextVersionRead(int inMajorVersion);
    bool HostKeepsRendering() const;
    void UpdateDisplayScales();

    std::unique_ptr<ViewCompImageCache> mCache;
    // Told of every frame by the render thread, which the destructor stops first.
    XEventQueuePump mXEventQueuePump;
    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    RepaintTimer mRepaintTimer{*this};
    std::atomic<bool> mOpenGLRenderingOn{true};
    std::atomic<int> mRenderedPasses{0};
    int mRequestedFrames = 0;
    bool mMultisampling = false;
    int mFramesPerSecond = 50;
    juce::Component* mHostComponent = nullptr;
    bool mResizingHost = false;
    float mFirstWidth = 0.0f;
    int mRequestedHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
