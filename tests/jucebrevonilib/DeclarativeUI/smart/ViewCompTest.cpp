#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/painting/GLDrawing.h"
#include "DeclarativeUI/painting/GLShaderProgramTable.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>
#include <juce_opengl/juce_opengl.h>


#include <array>
#include <atomic>
#include <functional>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::PumpUntil;
using TestSupport::LogCapture;


namespace
{
using Pixel = std::array<int, 4>;

// Draws on the render thread what the test asks of the drawing routines and the
// shader programs, and reads back what landed in the frame buffer.
class GLProbe : public SmartComponent
{
public:
    GLProbe() : SmartComponent("Probe") { mOpenGLRendered = true; }

    // Mesa keeps per-thread state of JUCE's render thread past the tests.
    void NewOpenGLContextCreated() override
    {
        TestSupport::IgnoreRenderThreadLeaks();
    }

    void RenderOpenGL() override
    {
        if (mFrames++ == 1)
            RunChecks();
    }

    std::atomic<int> mFrames{0};
    std::atomic<bool> mChecked{false};
    std::array<bool, GLShaderProgramTable::kCount> mLinked{};
    std::array<Pixel, 4> mTurnedCorners{};
    Pixel mBlurred{};

private:
    void RunChecks()
    {
        ViewCompImageCache* cache = GetViewImageCache();
        for (int index = 1; index < GLShaderProgramTable::kCount; ++index)
        {
            cache->UseShaderProgram(index);
            const juce::OpenGLShaderProgram* program = cache->GetProgram(index);
            mLinked[std::size_t(index)] = program != nullptr && program->getLastError().isEmpty();
        }
        cache->UseShaderProgram(0);
        juce::gl::glDisable(juce::gl::GL_BLEND);
        const juce::Rectangle<int> viewport = cache->GetCurrentViewport();

        const std::array<juce::uint32, 4> quarters{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
        DrawTexture(quarters.data(), 2, true);
        const int right = viewport.getRight() - 3;
        const int top = viewport.getBottom() - 3;
        mTurnedCorners = {Read(viewport.getX() + 2, viewport.getY() + 2), Read(right, viewport.getY() + 2),
                          Read(viewport.getX() + 2, top), Read(right, top)};

        const std::array<juce::uint32, 1> plain{0xFF3264C8u};
        cache->UseShaderProgram(GLShaderProgramTable::kBlurX);
        juce::OpenGLShaderProgram& blur = *cache->GetProgram(GLShaderProgramTable::kBlurX);
        juce::OpenGLShaderProgram::Uniform(blur, "texture0").set(0);
        juce::OpenGLShaderProgram::Uniform(blur, "width").set(1.0f);
        juce::OpenGLShaderProgram::Uniform(blur, "blurSize").set(1.0f);
        juce::OpenGLShaderProgram::Uniform(blur, "bloom").set(0.5f);
        DrawTexture(plain.data(), 1, false);
        mBlurred = Read(viewport.getCentreX(), viewport.getCentreY());
        cache->UseShaderProgram(0);
        mChecked = true;
    }

    // Texels in ARGB, row 0 first (the bottom of the texture).
    void DrawTexture(const juce::uint32* inTexels, int inSize, bool inTurn)
    {
        using namespace juce::gl;
        std::vector<GLubyte> rgba;
        for (int i = 0; i < inSize * inSize; ++i)
        {
            const juce::Colour colour(inTexels[i]);
            rgba.insert(rgba.end(), {colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha()});
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, inSize, inSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        GLDrawing::DrawTextureQuad(texture, getLocalBounds(), inTurn, false);
        glPopMatrix();
        glFinish();
        glDeleteTextures(1, &texture);
    }

    static Pixel Read(int inX, int inY)
    {
        std::array<GLubyte, 4> pixel{};
        juce::gl::glReadPixels(inX, inY, 1, 1, juce::gl::GL_RGBA, juce::gl::GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
};

// The editor's view may pause rendering, for instance while the host hides it.
class PausableHost : public BaseView
{
public:
    PausableHost() : BaseView("Host") {}
    bool KeepRendering() const override { return mKeepRendering; }
    bool mKeepRendering = true;
};

class ViewCompTest : public TestSupport::InterfaceTest
{
protected:
    ViewCompTest()
    {
        mHost.setBounds(50, 50, 120, 80);
        mView = new ViewComp("View Component");
        mView->setBounds(0, 0, 120, 80);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mProbe = new GLProbe();
        mView->addAndMakeVisible(mProbe);
        mView->AddChild(mProbe);
        mProbe->setBounds(20, 10, 40, 40);
        mProbe->InheritViewImageCache();
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }

    ~ViewCompTest() override { mHost.removeFromDesktop(); }

    // A frame already asked for may still be rendering on a loaded machine: wait until
    // the count holds still for a while, then it must stay put.
    int SettledPassCount()
    {
        int settled = mView->GetRenderedPassCount();
        for (int waited = 0; waited < 10000; waited += 250)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(250);
            const int now = mView->GetRenderedPassCount();
            if (now == settled)
                return now;
            settled = now;
        }
        return -1;
    }

    void AttachOpenGL() { TestSupport::AttachOpenGL(*mView); }

    void SetRendering(int inValue)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mView->GetSlot("SetOpenGLRendering", entry));
        boost::any_cast<std::function<void(int)>>(entry.mValue)(inValue);
    }

    PausableHost mHost;
    ViewComp* mView = nullptr;
    GLProbe* mProbe = nullptr;
};
} // namespace

TEST_F(ViewCompTest, TheViewRendersItsOpenGLChildrenWithTheDrawingRoutinesAndPrograms)
{
    LogCapture log;
    AttachOpenGL();
    ASSERT_NE(mView->GetOpenGLContext(), nullptr);
    ASSERT_TRUE(PumpUntil([this] { return mProbe->mChecked.load(); })) << "no OpenGL frame rendered";
    ASSERT_TRUE(PumpUntil([&log] { return log.Has("gui", "warning", "Found OpenGl version : 4"); }));

    for (int index = 1; index < GLShaderProgramTable::kCount; ++index)
        EXPECT_TRUE(mProbe->mLinked[std::size_t(index)]) << GLShaderProgramTable::Get(index).mName;
    // Turned by half a turn: each corner shows the texel of the opposite corner.
    EXPECT_EQ(mProbe->mTurnedCorners[0], (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(mProbe->mTurnedCorners[1], (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(mProbe->mTurnedCorners[2], (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(mProbe->mTurnedCorners[3], (Pixel{255, 0, 0, 255}));
    // A blur of radius 1 takes no side samples: the centre texel times the bloom.
    for (std::size_t channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(mProbe->mBlurred[channel], (Pixel{25, 50, 100, 128})[channel], 1) << channel;
}

TEST_F(ViewCompTest, SetOpenGLRenderingPausesAndResumesThePass)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mView->GetRenderedPassCount() > 2; }));

    SetRendering(1);
    EXPECT_FALSE(mView->IsOpenGLRenderingOn());
    const int paused = SettledPassCount();
    ASSERT_GE(paused, 0) << "frames kept coming while paused";
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    EXPECT_EQ(mView->GetRenderedPassCount(), paused);

    SetRendering(0);
    EXPECT_TRUE(PumpUntil([this, paused] { return mView->GetRenderedPassCount() > paused + 2; }));
}

// Once its picture has settled the view asks for no frame and its timer stops, so an
// open editor at rest costs nothing; a repaint still reaches the screen, and a wake
// asks for frames again.
TEST_F(ViewCompTest, AViewAtRestRendersNoFrameUntilSomethingRepaints)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mView->GetRenderedPassCount() > 2; }));
    const int settled = SettledPassCount();
    ASSERT_GE(settled, 0) << "frames kept coming at rest";
    ASSERT_TRUE(PumpUntil([this] { return !mView->IsAskingForFrames(); })) << "the timer kept ticking at rest";
    const int asked = mView->GetRequestedFrameCount();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    EXPECT_EQ(mView->GetRenderedPassCount(), settled);
    EXPECT_EQ(mView->GetRequestedFrameCount(), asked);

    mView->repaint();
    EXPECT_TRUE(PumpUntil([this, settled] { return mView->GetRenderedPassCount() > settled; }));

    const int beforeWake = SettledPassCount();
    mView->WakeFrames();
    EXPECT_TRUE(mView->IsAskingForFrames());
    EXPECT_TRUE(PumpUntil([this, beforeWake] { return mView->GetRenderedPassCount() > beforeWake + 2; }));
}

TEST_F(ViewCompTest, TheHostFollowsTheViewsSize)
{
    mView->SetSize(300, 200);
    EXPECT_EQ(mView->GetRequestedHeight(), 200);
    EXPECT_EQ(mHost.getWidth(), 300);
    EXPECT_EQ(mHost.getHeight(), 200);
    // Never taller than the space below it on screen.
    mView->SetSize(300, 100000);
    EXPECT_EQ(mView->GetRequestedHeight(), 100000);
    EXPECT_LT(mView->getHeight(), 100000);
    EXPECT_EQ(mHost.getHeight(), mView->getHeight());
}

TEST_F(ViewCompTest, NoFrameIsAskedForWhileTheHostPausesRendering)
{
    AttachOpenGL();
    ASSERT_TRUE(PumpUntil([this] { return mView->GetRenderedPassCount() > 2; }));
    mHost.mKeepRendering = false;
    const int asked = mView->GetRequestedFrameCount();
    EXPECT_GT(asked, 0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    EXPECT_EQ(mView->GetRequestedFrameCount(), asked);
    const int paused = mView->GetRenderedPassCount();

    mHost.mKeepRendering = true;
    EXPECT_TRUE(PumpUntil([this, paused] { return mView->GetRenderedPassCount() > paused + 2; }));
}
