#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <mutex>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A container shown as a blurred still of itself while it moves: blurring takes one
// snapshot with the children, hides them and draws the snapshot through the view's
// blur programs in the OpenGL pass, along the axis of the move; stopping shows the
// children again and gives the clicks back. The sliding tabbed group drives it at
// each step of a slide. Element "blurable-component".
class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    enum BlurMode : int
    {
        kNoBlur = 0,
        kHorizontal = 1,
        kVertical = 2
    };

    // The share of the length along the move that a whole amount blurs over.
    static constexpr float kBlurPerLength = 0.04f;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    explicit BlurableComponent(const std::string& inName);
    ~BlurableComponent() override;

    // Message thread.
    void SetBlur(float inAmount, bool inHorizontal);
    void StopBlur();

    float GetBlurSize() const { return mBlurSize.load(); }
    int GetBlurMode() const { return mBlurMode.load(); }
    bool IsSnapshotRequested() const { return mSnapshotRequested.load(); }
    // The snapshot taken at the last start of blurring.
    juce::Image GetSnapshot() const;
    // How many snapshots were taken.
    int GetSnapshotCount() const { return mSnapshotCount.load(); }
    // The "blurSize" the last rendered frame gave its program.
    float GetLastRenderedBlurSize() const { return mLastRenderedBlurSize.load(); }

    // SmartComponent
    void RefreshSnapshotBeforeOpenGLPaint() override;
    bool HasOpenGLRenderedChild() const override;
    void RenderOpenGL() override;
    void OpenGLContextClosing() override;

private:
    void StartBlurring();
    void SetPictureResting(bool inResting);
    void SetChildrenVisible(bool inVisible);
    void UploadSnapshot();
    void DeleteTextureIfOwned();

    std::atomic<bool> mTextureValid{false};
    bool mSavedInterceptsClicks = true;
    bool mSavedChildrenInterceptClicks = true;
    bool mClicksSaved = false;
    // Touched only in the OpenGL pass and while the context closes; the context
    // that made the texture is the only one that can delete it.
    unsigned mSnapshotTexture = 0;
    juce::OpenGLContext* mTextureContext = nullptr;
    mutable std::mutex mSnapshotMutex;
    juce::Image mSnapshot;
    std::atomic<int> mSnapshotWidth{0};
    std::atomic<int> mSnapshotHeight{0};
    std::atomic<float> mBlurSize{0.0f};
    std::atomic<int> mBlurMode{kNoBlur};
    std::atomic<bool> mSnapshotRequested{false};
    std::atomic<int> mSnapshotCount{0};
    std::atomic<float> mLastRenderedBlurSize{0.0f};
};
} // namespace Brevoni::JuceBrevoniLib
