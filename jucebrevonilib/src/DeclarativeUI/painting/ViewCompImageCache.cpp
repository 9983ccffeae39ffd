#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "DeclarativeUI/painting/GLShaderProgramTable.h"

#include <juce_opengl/juce_opengl.h>

#include <iostream>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ViewCompImageCache::ViewCompImageCache() = default;

// The read-back pixels are released before the image they write into.
ViewCompImageCache::~ViewCompImageCache()
{
    mReadbackPixels.reset();
}

void ViewCompImageCache::Attach(juce::Component* inRoot, juce::OpenGLContext* inContext)
{
    mRoot = inRoot;
    mContext = inContext;
}

void ViewCompImageCache::PushViewport(juce::Rectangle<float> inArea)
{
    const juce::Rectangle<int> viewport = (inArea * mRenderScale).getSmallestIntegerContainer();
    const juce::Rectangle<int> scissor
        = mScissorStack.empty() ? viewport : viewport.getIntersection(mScissorStack.back());
    mViewportStack.push_back(viewport);
    mScissorStack.push_back(scissor);
    Apply(scissor, viewport);
}

void ViewCompImageCache::PopViewport()
{
    if (!mViewportStack.empty())
    {
        mViewportStack.pop_back();
        mScissorStack.pop_back();
    }
    if (mViewportStack.empty())
    {
        const juce::Rectangle<int> root = GetScaledRootBounds();
        Apply(root, root);
    }
    else
        Apply(mScissorStack.back(), mViewportStack.back());
}

void ViewCompImageCache::Apply(juce::Rectangle<int> inScissor, juce::Rectangle<int> inViewport)
{
    mCurrentScissor = inScissor;
    mCurrentViewport = inViewport;
    // Without a current context (a view that paints through JUCE alone) only the
    // record above changes.
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    using namespace juce::gl;
    glEnable(GL_SCISSOR_TEST);
    glScissor(inScissor.getX(), inScissor.getY(), inScissor.getWidth(), inScissor.getHeight());
    glViewport(inViewport.getX(), inViewport.getY(), inViewport.getWidth(), inViewport.getHeight());
}

juce::Rectangle<int> ViewCompImageCache::GetScaledRootBounds() const
{
    if (mRoot == nullptr)
        return {};
    return (mRoot->getLocalBounds().toFloat() * mRenderScale).getSmallestIntegerContainer();
}

void ViewCompImageCache::EnsureReadbackImage()
{
    if (!mNeedsOpenGL)
    {
        mReadbackPixels.reset();
        mReadbackImage = {};
        return;
    }
    if (mRoot == nullptr || mRoot->getWidth() <= 0 || mRoot->getHeight() <= 0)
        return;
    const juce::Rectangle<int> needed = GetScaledRootBounds();
    if (mReadbackImage.isValid() && mReadbackImage.getWidth() >= needed.getWidth()
        && mReadbackImage.getHeight() >= needed.getHeight())
        return;
    mReadbackPixels.reset();
    mReadbackImage = juce::Image(juce::Image::ARGB, needed.getWidth(), needed.getHeight(), true,
                                 juce::NativeImageType());
    mReadbackPixels = std::make_unique<juce::Image::BitmapData>(mReadbackImage, juce::Image::BitmapData::writeOnly);
}

void* ViewCompImageCache::GetReadbackPixels() const
{
    return mReadbackPixels != nullptr ? mReadbackPixels->data : nullptr;
}

void ViewCompImageCache::UseShaderProgram(int inIndex)
{
    if (inIndex < 0 || inIndex >= kProgramCount)
        return;
    if (inIndex == GLShaderProgramTable::kNoProgram)
        juce::gl::glUseProgram(0);
    else
    {
        std::unique_ptr<juce::OpenGLShaderProgram>& program = mPrograms[std::size_t(inIndex)];
        if (program == nullptr && mContext != nullptr)
        {
            const GLShaderProgramTable::Entry& entry = GLShaderProgramTable::Get(inIndex);
            program = std::make_unique<juce::OpenGLShaderProgram>(*mContext);
            // addShader, not addVertexShader: JUCE would rewrite the sources for a core
            // profile, and these use the compatibility built-ins.
            program->addShader(entry.mVertexSource, juce::gl::GL_VERTEX_SHADER);
            program->addShader(entry.mFragmentSource, juce::gl::GL_FRAGMENT_SHADER);
            program->link();
            if (program->getLastError().isNotEmpty())
                std::cout << program->getLastError() << std::endl;
        }
        // A program that failed to link is still made current, as its log says why
        // the component draws nothing.
        if (program != nullptr)
            program->use();
    }
    mCurrentProgram = inIndex;
}

juce::OpenGLShaderProgram* ViewCompImageCache::GetProgram(int inIndex) const
{
    return inIndex >= 0 && inIndex < kProgramCount ? mPrograms[std::size_t(inIndex)].get() : nullptr;
}

void ViewCompImageCache::DeleteShaderPrograms()
{
    for (auto& program : mPrograms)
        program.reset();
    mCurrentProgram = kProgramCount;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
