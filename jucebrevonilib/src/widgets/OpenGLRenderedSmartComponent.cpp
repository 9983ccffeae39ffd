#include "widgets/OpenGLRenderedSmartComponent.h"

#include "DeclarativeUI/ACachedComponentImage.h"
#include "DeclarativeUI/ComponentRegistry.h"
#include "DeclarativeUI/GLDrawing.h"
#include "DeclarativeUI/GLShaderProgramTable.h"
#include "DeclarativeUI/ViewCompImageCache.h"

#include <juce_opengl/juce_opengl.h>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::ACachedComponentImage;

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& inName) : SmartComponent(inName)
{
    mOpenGLRendered = true;
}

// The texture deletes itself only while its own context is current.
OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent() = default;

void OpenGLRenderedSmartComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("opengl-smartcomponent", [](DeclarativeUI::ComponentCreation& inCreation) {
        return new OpenGLRenderedSmartComponent(inCreation.mTitle);
    });
}

void OpenGLRenderedSmartComponent::InstallNewCachedImage()
{
    auto image = std::make_unique<ACachedComponentImage>(*this);
    image->invalidateAll();
    ACachedComponentImage* installed = image.get();
    setCachedComponentImage(image.release());
    mCachedImage = installed;
}

void OpenGLRenderedSmartComponent::NewOpenGLContextCreated()
{
    SmartComponent::NewOpenGLContextCreated();
    // The render thread announces a new context without the message lock: the
    // component is then changed on the message thread, and frames draw nothing until.
    if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
    {
        InstallNewCachedImage();
        repaint();
        return;
    }
    juce::MessageManager::callAsync([safeThis = juce::Component::SafePointer<OpenGLRenderedSmartComponent>(this)] {
        if (safeThis == nullptr)
            return;
        safeThis->InstallNewCachedImage();
        safeThis->repaint();
    });
}

void OpenGLRenderedSmartComponent::OpenGLContextClosing()
{
    mCachedImage = nullptr;
    if (getCachedComponentImage() != nullptr)
    {
        setCachedComponentImage(nullptr);
        repaint();
    }
    // Released only when the current context is the one that made it.
    if (mTexture != nullptr)
        mTexture->release();
    SmartComponent::OpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (ACachedComponentImage* cachedImage = mCachedImage)
        cachedImage->invalidateAll();
}

bool OpenGLRenderedSmartComponent::RefreshSnapshot()
{
    const float scale = mViewImageCache != nullptr ? float(mViewImageCache->GetViewScale()) : 1.0f;
    if (scale != mLastRenderScale)
    {
        mLastRenderScale = scale;
        InstallNewCachedImage();
    }
    ACachedComponentImage* cachedImage = mCachedImage;
    juce::Image& snapshot = cachedImage->GetSnapshot();
    juce::RectangleList<int>& dirty = cachedImage->GetInvalidArea();
    bool painted = false;
    if (snapshot.isValid() && mSnapshotBounds == getLocalBounds())
    {
        dirty.clipTo(getLocalBounds());
        for (const juce::Rectangle<int>& area : dirty)
        {
            CreateSnapshotImage(snapshot, area);
            painted = true;
        }
    }
    else if (getWidth() > 0 && getHeight() > 0)
    {
        snapshot = GetCreateSnapshot();
        mSnapshotBounds = getLocalBounds();
        ++mFullSnapshots;
        painted = true;
    }
    else
        snapshot = juce::Image();
    dirty.clear();
    return painted;
}

void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    if (mCachedImage == nullptr)
        return;
    // Painting reads the component tree, which belongs to the message thread.
    const bool painted
        = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager() && RefreshSnapshot();
    const juce::Image& snapshot = mCachedImage.load()->GetSnapshot();
    if (!snapshot.isValid())
        return;
    if (mTexture == nullptr)
        mTexture = std::make_unique<juce::OpenGLTexture>();
    if (mTexture->getTextureID() == 0 || painted)
        mTexture->loadImage(snapshot);
    DrawTexture();
}

void OpenGLRenderedSmartComponent::DrawTexture()
{
    DeclarativeUI::ViewCompImageCache* cache = mViewImageCache;
    if (cache != nullptr)
        cache->UseShaderProgram(DeclarativeUI::GLShaderProgramTable::kTexture);
    juce::gl::glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    DeclarativeUI::GLDrawing::DrawTextureQuad(mTexture->getTextureID(), getLocalBounds(), false, false);
    if (cache != nullptr)
        cache->UseShaderProgram(0);
}
} // namespace Brevoni::JuceBrevoniLib
