#include "DeclarativeUI/SmartComponent.h"

#include "DeclarativeUI/ViewCompImageCache.h"

#include <juce_opengl/juce_opengl.h>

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
    if (IsOpenGLRendered())
        RenderOpenGL();
    juce::Component* root = mViewImageCache->GetRoot();
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart == nullptr || !smart->isVisible())
            continue;
        const int x = inOffsetX + smart->getX();
        const int y = inOffsetY + smart->getY();
        if (root == nullptr)
        {
            smart->RenderOpenGLChildren(x, y);
            continue;
        }
        const int rootHeight = root->getHeight();
        mViewImageCache->PushViewport(juce::Rectangle<int>(x, rootHeight - smart->getHeight() - y, smart->getWidth(),
                                                           smart->getHeight())
                                          .toFloat());
        const juce::Rectangle<int> scissor = mViewImageCache->GetCurrentScissor();
        if (scissor.getWidth() >= 1 && scissor.getHeight() >= 1)
        {
            if (smart->IsOpenGLRendered() && juce::OpenGLContext::getCurrentContext() != nullptr)
                PrepareOpenGLRenderedChild();
            smart->RenderOpenGLChildren(x, y);
        }
        mViewImageCache->PopViewport();
    }
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
