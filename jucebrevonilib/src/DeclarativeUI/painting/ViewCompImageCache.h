#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <deque>
#include <memory>

namespace juce
{
class Component;
class OpenGLContext;
class OpenGLShaderProgram;
} // namespace juce

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// What every smart component of a view shares with the view's root: the scales the
// children of scaled position modes are placed with, whether any component of the
// view draws through OpenGL, and the render state of the view's OpenGL pass (nested
// viewports clipped to their ancestors, the shader programs, the read-back target).
// The render state is used only inside one render callback.
class ViewCompImageCache
{
public:
    static constexpr int kProgramCount = 6;

    ViewCompImageCache();
    virtual ~ViewCompImageCache();
    ViewCompImageCache(const ViewCompImageCache&) = delete;
    ViewCompImageCache& operator=(const ViewCompImageCache&) = delete;

    double GetScale() const { return mScale; }
    void SetScale(double inScale) { mScale = inScale; }
    double GetViewScale() const { return mViewScale; }
    void SetViewScale(double inViewScale) { mViewScale = inViewScale; }
    // The share of its size the view keeps where it is shrunk to fit a small room; 1
    // where it shows its size.
    float GetRoomShrink() const { return mRoomShrink; }
    void SetRoomShrink(float inShrink) { mRoomShrink = inShrink; }
    float GetRenderScale() const { return mRenderScale; }
    void SetRenderScale(float inRenderScale) { mRenderScale = inRenderScale; }

    bool NeedsOpenGL() const { return mNeedsOpenGL; }
    void SetNeedsOpenGL() { mNeedsOpenGL = true; }

    juce::Component* GetRoot() const { return mRoot; }
    juce::OpenGLContext* GetContext() const { return mContext; }
    void Attach(juce::Component* inRoot, juce::OpenGLContext* inContext);

    // inArea is in GL coordinates (y from the bottom), in logical pixels.
    void PushViewport(juce::Rectangle<float> inArea);
    void PopViewport();
    // What the last push or pop applied, in physical pixels.
    juce::Rectangle<int> GetCurrentViewport() const { return mCurrentViewport; }
    juce::Rectangle<int> GetCurrentScissor() const { return mCurrentScissor; }
    bool IsViewportStackEmpty() const { return mViewportStack.empty(); }

    void EnsureReadbackImage();
    const juce::Image& GetReadbackImage() const { return mReadbackImage; }
    void* GetReadbackPixels() const;

    // 0 selects the fixed-function pipeline; indices from kProgramCount on change nothing.
    void UseShaderProgram(int inIndex);
    int GetCurrentProgram() const { return mCurrentProgram; }
    juce::OpenGLShaderProgram* GetProgram(int inIndex) const;
    // On the render thread, while the context closes.
    void DeleteShaderPrograms();

private:
    void Apply(juce::Rectangle<int> inScissor, juce::Rectangle<int> inViewport);
    juce::Rectangle<int> GetScaledRootBounds() const;

    juce::Component* mRoot = nullptr;
    juce::OpenGLContext* mContext = nullptr;
    float mRenderScale = 1.0f;
    double mViewScale = 1.0;
    float mRoomShrink = 1.0f;
    juce::Image mReadbackImage;
    std::unique_ptr<juce::Image::BitmapData> mReadbackPixels;
    std::deque<juce::Rectangle<int>> mScissorStack;
    std::deque<juce::Rectangle<int>> mViewportStack;
    juce::Rectangle<int> mCurrentScissor;
    juce::Rectangle<int> mCurrentViewport;
    int mCurrentProgram = kProgramCount;
    std::array<std::unique_ptr<juce::OpenGLShaderProgram>, kProgramCount> mPrograms;
    double mScale = 1.0;
    bool mNeedsOpenGL = false;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
