#include "DeclarativeUI/smart/SmartComponent.h"

#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
void PrepareOpenGLRenderedChild()
{
    using namespace juce::gl;
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}
} // namespace

// A subtree below a snapshot is drawn by the snapshot; a child clipped away by its
// ancestors' viewports costs nothing, nor do its descendants.
void SmartComponent::RenderOpenGLChildren(int inOffsetX, int inOffsetY)
{
    UpdateAncestorUsesSnapshot();
    if (mUseSnapshot || mAncestorUsesSnapshot || mViewImageCache == nullptr)
        return;
    if (OpenGLPicture* picture = OpenGLPicture::Of(*this))
        picture->Render(*this);
    else if (IsOpenGLRendered())
        RenderOpenGL();
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart != nullptr && smart->isVisible())
            RenderOpenGLChild(*smart, inOffsetX + smart->getX(), inOffsetY + smart->getY());
    }
}

void SmartComponent::RenderOpenGLChild(SmartComponent& ioChild, int inX, int inY)
{
    juce::Component* root = mViewImageCache->GetRoot();
    if (root == nullptr)
    {
        ioChild.RenderOpenGLChildren(inX, inY);
        return;
    }
    const int rootHeight = root->getHeight();
    mViewImageCache->PushViewport(
        juce::Rectangle<int>(inX, rootHeight - ioChild.getHeight() - inY, ioChild.getWidth(), ioChild.getHeight())
            .toFloat());
    const juce::Rectangle<int> scissor = mViewImageCache->GetCurrentScissor();
    if (scissor.getWidth() >= 1 && scissor.getHeight() >= 1)
    {
        if (ioChild.IsOpenGLRendered() && juce::OpenGLContext::getCurrentContext() != nullptr)
            PrepareOpenGLRenderedChild();
        ioChild.RenderOpenGLChildren(inX, inY);
    }
    mViewImageCache->PopViewport();
}

// JUCE paints no OpenGL: inside a frame of the view's context the OpenGL-rendered
// children are drawn again with this component at the bottom left of the frame
// buffer, read back and laid over the snapshot, so that a panel moving as a picture
// does not lose them. Elsewhere there is no frame buffer to read.
void SmartComponent::RenderOpenGLIntoSnapshot(juce::Graphics& ioGraphics, juce::Rectangle<int> inArea)
{
    using namespace juce::gl;
    ViewCompImageCache* cache = mViewImageCache;
    if (cache == nullptr || cache->GetContext() == nullptr || !cache->NeedsOpenGL() || !HasOpenGLRenderedChild()
        || juce::OpenGLContext::getCurrentContext() != cache->GetContext())
        return;
    const int height = getHeight();
    // Left transparent where no child draws, so that the painted picture shows there.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    cache->PushViewport(juce::Rectangle<int>(inArea.getX(), height - inArea.getBottom(), inArea.getWidth(),
                                             inArea.getHeight())
                            .toFloat());
    if (isVisible())
    {
        const juce::Component* root = cache->GetRoot();
        RenderOpenGLChildren(0, std::max(0, (root != nullptr ? root->getHeight() : height) - height));
    }
    cache->PopViewport();
    const juce::Image& readback = cache->GetReadbackImage();
    void* pixels = cache->GetReadbackPixels();
    if (!readback.isValid() || pixels == nullptr || ioGraphics.getClipBounds().isEmpty())
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadPixels(0, 0, readback.getWidth(), readback.getHeight(), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // Frame buffer rows run upwards in physical pixels; the component's bottom row
    // is row 0.
    const float physical = cache->GetRenderScale() > 0.0f ? cache->GetRenderScale() : 1.0f;
    juce::Graphics::ScopedSaveState state(ioGraphics);
    // Pixel for pixel: no blending with the neighbours across the child's edges.
    ioGraphics.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    ioGraphics.reduceClipRegion(0, 0, inArea.getWidth(), inArea.getHeight());
    ioGraphics.drawImageTransformed(readback, juce::AffineTransform::scale(1.0f / physical, -1.0f / physical)
                                                  .translated(float(-inArea.getX()), float(height - inArea.getY())));
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
