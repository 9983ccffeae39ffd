#include "DeclarativeUI/painting/OpenGLPicture.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <juce_opengl/juce_opengl.h>

#include <cstring>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
OpenGLPicture::OpenGLPicture(SmartComponent& inOwner) : mOwner(inOwner)
{
}

void OpenGLPicture::Install(SmartComponent& ioOwner)
{
    ioOwner.setCachedComponentImage(new OpenGLPicture(ioOwner));
}

OpenGLPicture* OpenGLPicture::Of(const juce::Component& inComponent)
{
    return dynamic_cast<OpenGLPicture*>(inComponent.getCachedComponentImage());
}

void OpenGLPicture::RenderStaleIn(SmartComponent& ioRoot)
{
    if (OpenGLPicture* picture = Of(ioRoot))
        picture->Render(ioRoot);
    for (juce::Component* child : ioRoot.getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && smart->isVisible())
            RenderStaleIn(*smart);
}

// A frame buffer left here belongs to a context that is gone or not current: JUCE
// lets the context free its objects then.
OpenGLPicture::~OpenGLPicture() = default;

// The owner paints as it would without a cached image; its painting draws the picture.
void OpenGLPicture::paint(juce::Graphics& inGraphics)
{
    mOwner.paintEntireComponent(inGraphics, false);
}

bool OpenGLPicture::invalidateAll()
{
    mStale = true;
    return true;
}

bool OpenGLPicture::invalidate(const juce::Rectangle<int>& /*inArea*/)
{
    mStale = true;
    return true;
}

void OpenGLPicture::Render(SmartComponent& ioOwner)
{
    using namespace juce::gl;
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    ViewCompImageCache* cache = ioOwner.GetViewImageCache();
    if (context == nullptr || cache == nullptr || context != cache->GetContext()
        || !juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
        return;
    const float scale = cache->GetRenderScale() > 0.0f ? cache->GetRenderScale() : 1.0f;
    const int width = juce::roundToInt(float(ioOwner.getWidth()) * scale);
    const int height = juce::roundToInt(float(ioOwner.getHeight()) * scale);
    if (width <= 0 || height <= 0 || mResting.load())
    {
        mPicture = {};
        mStale = false;
        return;
    }
    const bool sized = mPicture.isValid() && mPicture.getWidth() == width && mPicture.getHeight() == height;
    if ((sized && !mStale.load()) || !BeginRendering(*context, width, height))
        return;
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // Colours land premultiplied over the transparent picture, and its alpha adds up
    // as the screen's would, so that the picture lays over the panel as drawn.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ioOwner.RenderOpenGL();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EndRendering();
    // Back to the pass's viewport and clip for the widgets that follow.
    const juce::Rectangle<int> viewport = cache->GetCurrentViewport();
    const juce::Rectangle<int> scissor = cache->GetCurrentScissor();
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.getX(), scissor.getY(), scissor.getWidth(), scissor.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

bool OpenGLPicture::BeginRendering(juce::OpenGLContext& ioContext, int inWidth, int inHeight)
{
    using namespace juce::gl;
    if (mFrameBuffer == nullptr)
        mFrameBuffer = std::make_unique<juce::OpenGLFrameBuffer>();
    if ((mFrameBuffer->getWidth() != inWidth || mFrameBuffer->getHeight() != inHeight || !mFrameBuffer->isValid())
        && !mFrameBuffer->initialise(ioContext, inWidth, inHeight))
        return false;
    if (!mFrameBuffer->makeCurrentRenderingTarget())
        return false;
    // A new frame buffer leaves its own texture bound: drawing would sample what it
    // draws into. The widgets that draw textures bind and enable their own.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, inWidth, inHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// Frame buffer rows run upwards; the picture's first row is the top one.
void OpenGLPicture::EndRendering()
{
    using namespace juce::gl;
    const int width = mFrameBuffer->getWidth();
    const int height = mFrameBuffer->getHeight();
    std::vector<juce::uint8> rows(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    mFrameBuffer->releaseAsRenderingTarget();
    // A new image each time: JUCE's painting may still hold a texture of the last one.
    juce::Image picture(juce::Image::ARGB, width, height, false);
    {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        const std::size_t rowBytes = std::size_t(width) * 4;
        for (int row = 0; row < height; ++row)
            std::memcpy(pixels.getLinePointer(row), rows.data() + std::size_t(height - 1 - row) * rowBytes, rowBytes);
    }
    mPicture = picture;
    mStale = false;
    ++mRenders;
}

void OpenGLPicture::ReleaseFrameBuffer()
{
    mFrameBuffer.reset();
    mStale = true;
}

// The picture is made at the render scale; it fills the owner's logical bounds pixel
// for pixel, with no blending across its edges.
void OpenGLPicture::Draw(juce::Graphics& inGraphics) const
{
    if (!mPicture.isValid())
        return;
    const juce::Graphics::ScopedSaveState state(inGraphics);
    inGraphics.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    inGraphics.drawImage(mPicture, mOwner.getLocalBounds().toFloat());
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
