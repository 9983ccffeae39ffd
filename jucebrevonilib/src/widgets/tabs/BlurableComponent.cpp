#include "widgets/tabs/BlurableComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/GLDrawing.h"
#include "DeclarativeUI/painting/GLShaderProgramTable.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::GLShaderProgramTable;

void BlurableComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("blurable-component", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(new BlurableComponent(ioCreation.mTitle));
    });
}

BlurableComponent::BlurableComponent(const std::string& inName) : SmartComponent(inName)
{
    mOpenGLRendered = true;
    DeclarativeUI::OpenGLPicture::Install(*this);
    SetPictureResting(true);
}

// The texture can be deleted only while its own context is current; otherwise the
// context takes it with it when it goes.
BlurableComponent::~BlurableComponent()
{
    DeleteTextureIfOwned();
}

juce::Image BlurableComponent::GetSnapshot() const
{
    const std::lock_guard<std::mutex> lock(mSnapshotMutex);
    return mSnapshot;
}

void BlurableComponent::SetBlur(float inAmount, bool inHorizontal)
{
    const float size = inAmount * kBlurPerLength * float(inHorizontal ? getWidth() : getHeight());
    const int mode = inHorizontal ? kHorizontal : kVertical;
    if (mBlurMode.load() == kNoBlur)
        StartBlurring();
    const bool changed = mode != mBlurMode.load() || size != mBlurSize.load() || mSnapshotRequested.load();
    mBlurMode = mode;
    if (size != mBlurSize.load())
        mBlurSize = size;
    // The blurred picture is rendered again only for a repaint.
    if (changed)
        repaint();
}

void BlurableComponent::StartBlurring()
{
    SetPictureResting(false);
    mTextureValid = false;
    mSnapshotRequested = true;
    getInterceptsMouseClicks(mSavedInterceptsClicks, mSavedChildrenInterceptClicks);
    mClicksSaved = true;
    setInterceptsMouseClicks(false, false);
}

// Without a blur since the last stop there is nothing saved to give back: the clicks
// stay as the description set them.
void BlurableComponent::StopBlur()
{
    if (mClicksSaved)
        setInterceptsMouseClicks(mSavedInterceptsClicks, mSavedChildrenInterceptClicks);
    mClicksSaved = false;
    SetChildrenVisible(true);
    mBlurMode = kNoBlur;
    SetPictureResting(true);
    repaint();
}

void BlurableComponent::SetChildrenVisible(bool inVisible)
{
    for (juce::Component* child : getChildren())
        child->setVisible(inVisible);
}

// Runs before the OpenGL pass, with the message thread's lock.
void BlurableComponent::RefreshSnapshotBeforeOpenGLPaint()
{
    if (mSnapshotRequested.load())
    {
        juce::Image snapshot = GetCreateSnapshot();
        {
            const std::lock_guard<std::mutex> lock(mSnapshotMutex);
            mSnapshot = snapshot;
        }
        mSnapshotWidth = getWidth();
        mSnapshotHeight = getHeight();
        ++mSnapshotCount;
        mSnapshotRequested = false;
        SetChildrenVisible(false);
    }
    SmartComponent::RefreshSnapshotBeforeOpenGLPaint();
}

// Hidden children count too: they are hidden only while the snapshot stands in.
bool BlurableComponent::HasOpenGLRenderedChild() const
{
    if (mChildren.empty())
        return IsOpenGLRendered();
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [](const ChildEntry& inEntry) { return inEntry.mChild->HasOpenGLRenderedChild(); });
}

// At rest the page is its children, painted as they are: its picture would be an
// empty one read back over the whole page at every repaint inside it.
void BlurableComponent::SetPictureResting(bool inResting)
{
    if (DeclarativeUI::OpenGLPicture* picture = DeclarativeUI::OpenGLPicture::Of(*this))
        picture->SetResting(inResting);
}

void BlurableComponent::RenderOpenGL()
{
    DeclarativeUI::ViewCompImageCache* cache = mViewImageCache;
    const int mode = mBlurMode.load();
    if (mSnapshotRequested.load() || cache == nullptr || mode == kNoBlur)
        return;
    const int width = mSnapshotWidth.load();
    const int height = mSnapshotHeight.load();
    if (!mTextureValid.load())
        UploadSnapshot();
    if (!mTextureValid.load())
        return;
    const int index = mode == kHorizontal ? GLShaderProgramTable::kBlurX : GLShaderProgramTable::kBlurY;
    cache->UseShaderProgram(index);
    juce::OpenGLShaderProgram* program = cache->GetProgram(index);
    if (program == nullptr)
        return;
    const float blurSize = mBlurSize.load() + 1.0f;
    if (mode == kHorizontal)
        juce::OpenGLShaderProgram::Uniform(*program, "width").set(float(width));
    else
        juce::OpenGLShaderProgram::Uniform(*program, "height").set(float(height));
    program->use();
    juce::OpenGLShaderProgram::Uniform(*program, "texture0").set(0);
    juce::OpenGLShaderProgram::Uniform(*program, "blurSize").set(blurSize);
    juce::OpenGLShaderProgram::Uniform(*program, "bloom").set(1.0f);
    juce::gl::glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DeclarativeUI::GLDrawing::DrawTextureQuad(mSnapshotTexture, {0, 0, width, height}, false, false);
    cache->UseShaderProgram(GLShaderProgramTable::kNoProgram);
    mLastRenderedBlurSize = blurSize;
}

// Texture rows run upwards: the picture's bottom row goes first.
void BlurableComponent::UploadSnapshot()
{
    using namespace juce::gl;
    const juce::Image snapshot = GetSnapshot().convertedToFormat(juce::Image::ARGB);
    if (!snapshot.isValid())
        return;
    const int width = snapshot.getWidth();
    const int height = snapshot.getHeight();
    std::vector<juce::uint8> texels(std::size_t(width) * std::size_t(height) * 4);
    const juce::Image::BitmapData pixels(snapshot, juce::Image::BitmapData::readOnly);
    for (int row = 0; row < height; ++row)
        std::memcpy(texels.data() + std::size_t(height - 1 - row) * std::size_t(width) * 4, pixels.getLinePointer(row),
                    std::size_t(width) * 4);
    if (mSnapshotTexture == 0)
    {
        glGenTextures(1, &mSnapshotTexture);
        mTextureContext = juce::OpenGLContext::getCurrentContext();
    }
    glBindTexture(GL_TEXTURE_2D, mSnapshotTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    mTextureValid = true;
}

void BlurableComponent::DeleteTextureIfOwned()
{
    if (mSnapshotTexture != 0 && mTextureContext != nullptr
        && mTextureContext == juce::OpenGLContext::getCurrentContext())
        juce::gl::glDeleteTextures(1, &mSnapshotTexture);
    mSnapshotTexture = 0;
    mTextureContext = nullptr;
    mTextureValid = false;
}

void BlurableComponent::OpenGLContextClosing()
{
    DeleteTextureIfOwned();
    SmartComponent::OpenGLContextClosing();
}
} // namespace Brevoni::JuceBrevoniLib
