#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <atomic>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ACachedComponentImage;
class ComponentRegistry;
} // namespace DeclarativeUI

// A component whose whole subtree reaches the screen as one picture kept by the
// view's OpenGL pass: it is painted in software into a snapshot, only where it was
// invalidated, and its cached image lays that snapshot into JUCE's component layer,
// which JUCE draws over the OpenGL pass, so that it stays above the siblings before
// it and below those after it. The three OpenGL hooks run on the render thread; JUCE
// shares one render thread among all views of the process, so it never waits for the
// message thread: the snapshot is repainted only in frames that hold the message
// lock, which are the frames in which JUCE repaints its layer. Element
// "opengl-smartcomponent".
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit OpenGLRenderedSmartComponent(const std::string& inName);
    ~OpenGLRenderedSmartComponent() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void RenderOpenGL() override;
    void NewOpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    // Its OpenGL content is its own: the view's snapshots need not read it back.
    void RegisterWithViewImageCache() override {}
    void UpdateChildrenBounds() override;
    bool HasOpenGLRenderedChild() const override { return false; }

    // How many whole snapshots were painted, for the frames that follow.
    int GetFullSnapshotCount() const { return mFullSnapshots.load(); }
    DeclarativeUI::ACachedComponentImage* GetCachedImage() const { return mCachedImage; }

private:
    void InstallNewCachedImage();
    void RefreshSnapshot();

    // Owned by the component as its JUCE cached image; set on the message thread,
    // read by the render thread.
    std::atomic<DeclarativeUI::ACachedComponentImage*> mCachedImage{nullptr};
    // In logical pixels: the snapshot itself is made at the display's scale.
    juce::Rectangle<int> mSnapshotBounds;
    float mLastRenderScale = 1.0f;
    std::atomic<int> mFullSnapshots{0};
};
} // namespace Brevoni::JuceBrevoniLib
