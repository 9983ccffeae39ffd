#include "widgets/opengl/OpenGLRenderedSmartComponent.h"
#include "basictools/CallGuard.h"

#include "DeclarativeUI/painting/ACachedComponentImage.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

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
    juce::MessageManager::callAsync(
        CallGuard::Wrap(getName().toStdString(), "Installing the OpenGL image",
                        [safeThis = juce::Component::SafePointer<OpenGLRenderedSmartComponent>(this)] {
                            if (safeThis == nullptr)
                                return;
                            safeThis->InstallNewCachedImage();
                            safeThis->repaint();
                        }));
}

void OpenGLRenderedSmartComponent::OpenGLContextClosing()
{
    mCachedImage = nullptr;
    if (getCachedComponentImage() != nullptr)
    {
        setCachedComponentImage(nullptr);
        repaint();
    }
    SmartComponent::OpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (ACachedComponentImage* cachedImage = mCachedImage)
        cachedImage->invalidateAll();
}

void OpenGLRenderedSmartComponent::RefreshSnapshot()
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
    if (snapshot.isValid() && mSnapshotBounds == getLocalBounds())
    {
        dirty.clipTo(getLocalBounds());
        for (const juce::Rectangle<int>& area : dirty)
            CreateSnapshotImage(snapshot, area);
    }
    else if (getWidth() > 0 && getHeight() > 0)
    {
        snapshot = GetCreateSnapshot();
        mSnapshotBounds = getLocalBounds();
        ++mFullSnapshots;
    }
    else
        snapshot = juce::Image();
    dirty.clear();
}

// JUCE lays its component layer over the OpenGL pass, so the pass only brings the
// snapshot up to date and the cached image draws it in that layer, where it keeps its
// place among its siblings.
void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    // Painting reads the component tree, which belongs to the message thread.
    if (mCachedImage != nullptr && juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
        RefreshSnapshot();
}
} // namespace Brevoni::JuceBrevoniLib
