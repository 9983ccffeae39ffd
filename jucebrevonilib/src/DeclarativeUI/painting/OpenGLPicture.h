#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace juce
{
class OpenGLContext;
class OpenGLFrameBuffer;
} // namespace juce

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// What a widget that draws through OpenGL shows on the screen. JUCE lays the view's
// component layer over everything the OpenGL pass draws, so a widget that drew there
// would be hidden by the panel behind it. Instead the pass renders the widget alone
// into a frame buffer of its own and reads the picture back; the widget's painting
// then draws that picture in the component layer, at its place among its siblings.
//
// Installed as the widget's JUCE cached image, it learns of every repaint the widget
// asks for: only then is the picture rendered again, so a panel at rest costs no
// OpenGL work. JUCE paints the component layer in the same frame, after the pass.
// The picture is read and written only while the message thread is locked; the frame
// buffer belongs to the render thread.
class OpenGLPicture : public juce::CachedComponentImage
{
public:
    explicit OpenGLPicture(SmartComponent& inOwner);
    ~OpenGLPicture() override;

    // Makes inOwner's RenderOpenGL reach the screen through a picture; it owns it.
    static void Install(SmartComponent& ioOwner);
    // The picture a component shows, or null.
    static OpenGLPicture* Of(const juce::Component& inComponent);
    // Inside a frame of the view's context: the pictures of the subtree that repaints
    // made stale are rendered again, so that a snapshot painted next shows them as
    // they are now.
    static void RenderStaleIn(SmartComponent& ioRoot);

    // juce::CachedComponentImage
    void paint(juce::Graphics& inGraphics) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& inArea) override;
    void releaseResources() override {}

    // In the view's OpenGL pass: renders the owner when a repaint made the picture
    // stale or its size changed, only in frames that hold the message lock (those in
    // which JUCE paints its component layer), and gives the pass its viewport back.
    void Render(SmartComponent& ioOwner);
    // Render thread, while its context closes.
    void ReleaseFrameBuffer();
    void MarkStale() { mStale = true; }
    // While its owner draws nothing through OpenGL (a page at rest, its children
    // painted as they are), no picture is rendered or read back, however often the
    // owner's area repaints.
    void SetResting(bool inResting) { mResting = inResting; }

    void Draw(juce::Graphics& inGraphics) const;
    const juce::Image& GetPicture() const { return mPicture; }
    int GetRenderCount() const { return mRenders.load(); }

private:
    bool BeginRendering(juce::OpenGLContext& ioContext, int inWidth, int inHeight);
    void EndRendering();

    juce::Component& mOwner;
    juce::Image mPicture;
    std::unique_ptr<juce::OpenGLFrameBuffer> mFrameBuffer;
    std::atomic<bool> mStale{true};
    std::atomic<bool> mResting{false};
    std::atomic<int> mRenders{0};
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
