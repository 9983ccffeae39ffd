#include "DeclarativeUI/painting/ACachedComponentImage.h"
#include "DeclarativeUI/painting/GLDrawing.h"
#include "DeclarativeUI/painting/GLShaderProgramTable.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

void ExpectNear(juce::Point<float> inActual, float inX, float inY)
{
    EXPECT_NEAR(inActual.x, inX, 1e-4f);
    EXPECT_NEAR(inActual.y, inY, 1e-4f);
}
} // namespace

TEST(GLDrawingTest, ArcPointsCoverTheAngleOnlyWhenStartIsBelowEnd)
{
    GLDrawing::PointList points;
    GLDrawing::AddArcPoints(points, {0.0f, 0.0f}, 2.0f, 15, 1.0f, 1.0f);
    GLDrawing::AddArcPoints(points, {0.0f, 0.0f}, 2.0f, 15, 2.0f, 1.0f);
    EXPECT_TRUE(points.empty());

    GLDrawing::AddArcPoints(points, {10.0f, 20.0f}, 2.0f, 15, 0.0f, kPi / 2.0f);
    ASSERT_EQ(points.size(), 16u);
    ExpectNear(points.front(), 12.0f, 20.0f);
    ExpectNear(points.back(), 10.0f, 22.0f);
    // Appends behind what is there.
    GLDrawing::AddArcPoints(points, {0.0f, 0.0f}, 1.0f, 2, 0.0f, kPi);
    ASSERT_EQ(points.size(), 19u);
    ExpectNear(points[17], 0.0f, 1.0f);
}

TEST(GLDrawingTest, RoundedRectangleOutlineIsClosedWith65Points)
{
    for (const float radius : {0.0f, 5.0f})
    {
        SCOPED_TRACE(radius);
        const GLDrawing::PointList points = GLDrawing::GetRoundedRectanglePoints(10.0f, 20.0f, 100.0f, 50.0f, radius);
        ASSERT_EQ(points.size(), 65u);
        // Top-left corner first, then clockwise on a screen whose y points down.
        ExpectNear(points[0], 10.0f, 20.0f + radius);
        ExpectNear(points[15], 10.0f + radius, 20.0f);
        ExpectNear(points[16], 110.0f - radius, 20.0f);
        ExpectNear(points[32], 110.0f, 70.0f - radius);
        ExpectNear(points[47], 110.0f - radius, 70.0f);
        ExpectNear(points[48], 10.0f + radius, 70.0f);
        ExpectNear(points[63], 10.0f, 70.0f - radius);
        ExpectNear(points[64], 10.0f, 20.0f + radius);
    }
}

TEST(GLDrawingTest, ShaderTableNamesTheSixProgramsWithTheirUniforms)
{
    const char* const names[] = {"Default Useless Shader", "Blur Shader X", "Blur Shader Y",
                                 "Texture Shader",         "Convo Blur X",  "Convo Blur Y"};
    for (int index = 0; index < GLShaderProgramTable::kCount; ++index)
        EXPECT_EQ(GLShaderProgramTable::Get(index).mName, names[index]);
    EXPECT_EQ(GLShaderProgramTable::Get(0).mVertexSource, "nothing");
    for (const char* uniform : {"texture0", "width", "blurSize", "bloom"})
        EXPECT_NE(GLShaderProgramTable::Get(1).mFragmentSource.find(uniform), std::string::npos) << uniform;
    EXPECT_NE(GLShaderProgramTable::Get(2).mFragmentSource.find("height"), std::string::npos);
    for (const char* uniform : {"sourceTexture", "sigma", "glowMultiplier", "height"})
        EXPECT_NE(GLShaderProgramTable::Get(5).mFragmentSource.find(uniform), std::string::npos) << uniform;
}

TEST(GLDrawingTest, CachedImageRecordsInvalidAreasOfItsOwner)
{
    juce::Component owner;
    ACachedComponentImage image(owner);
    EXPECT_TRUE(image.invalidateAll());
    EXPECT_TRUE(image.GetInvalidArea().isEmpty());

    owner.setSize(30, 0);
    image.invalidateAll();
    EXPECT_TRUE(image.GetInvalidArea().isEmpty());

    owner.setSize(30, 20);
    EXPECT_TRUE(image.invalidate({1, 2, 3, 4}));
    EXPECT_EQ(image.GetInvalidArea().getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    image.invalidateAll();
    EXPECT_EQ(image.GetInvalidArea().getBounds(), juce::Rectangle<int>(0, 0, 30, 20));
}

TEST(GLDrawingTest, ViewportsNestAsScissorsAndUnwindToTheScaledRoot)
{
    juce::Component root;
    root.setSize(200, 100);
    ViewCompImageCache cache;
    cache.Attach(&root, nullptr);
    cache.SetRenderScale(1.5f);

    cache.PushViewport({0.0f, 0.0f, 200.0f, 100.0f});
    cache.PushViewport({10.0f, 10.0f, 50.0f, 50.0f});
    cache.PushViewport({40.3f, 40.0f, 100.0f, 100.0f});
    EXPECT_EQ(cache.GetCurrentViewport(), juce::Rectangle<int>(60, 60, 151, 150));
    EXPECT_EQ(cache.GetCurrentScissor(), juce::Rectangle<int>(60, 60, 30, 30));

    cache.PopViewport();
    EXPECT_EQ(cache.GetCurrentScissor(), juce::Rectangle<int>(15, 15, 75, 75));
    cache.PopViewport();
    cache.PopViewport();
    EXPECT_TRUE(cache.IsViewportStackEmpty());
    EXPECT_EQ(cache.GetCurrentViewport(), juce::Rectangle<int>(0, 0, 300, 150));
    EXPECT_EQ(cache.GetCurrentScissor(), juce::Rectangle<int>(0, 0, 300, 150));
}

TEST(GLDrawingTest, ReadbackImageFollowsTheNeedForOpenGL)
{
    juce::Component root;
    root.setSize(40, 30);
    ViewCompImageCache cache;
    cache.Attach(&root, nullptr);
    cache.SetRenderScale(2.0f);
    cache.EnsureReadbackImage();
    EXPECT_FALSE(cache.GetReadbackImage().isValid());

    cache.SetNeedsOpenGL();
    cache.EnsureReadbackImage();
    ASSERT_TRUE(cache.GetReadbackImage().isValid());
    EXPECT_EQ(cache.GetReadbackImage().getBounds(), juce::Rectangle<int>(0, 0, 80, 60));
    EXPECT_NE(cache.GetReadbackPixels(), nullptr);

    // A smaller root keeps the larger image.
    root.setSize(10, 10);
    cache.EnsureReadbackImage();
    EXPECT_EQ(cache.GetReadbackImage().getWidth(), 80);
}

TEST(GLDrawingTest, ShaderIndicesFromSixOnChangeNothing)
{
    ViewCompImageCache cache;
    cache.UseShaderProgram(6);
    cache.UseShaderProgram(-1);
    EXPECT_EQ(cache.GetCurrentProgram(), ViewCompImageCache::kProgramCount);
    EXPECT_EQ(cache.GetProgram(1), nullptr);
}

namespace
{
class CountingChild : public SmartComponent
{
public:
    explicit CountingChild(const std::string& inName) : SmartComponent(inName) { mOpenGLRendered = true; }
    void RenderOpenGL() override { ++mRenders; }
    int mRenders = 0;
};

CountingChild* AddCounting(SmartComponent& ioParent, const std::string& inName, juce::Rectangle<int> inBounds)
{
    auto* child = new CountingChild(inName);
    ioParent.addAndMakeVisible(child);
    ioParent.AddChild(child);
    child->setBounds(inBounds);
    child->InheritViewImageCache();
    return child;
}
} // namespace

TEST(GLDrawingTest, TheOpenGLPassSkipsSubtreesClippedAwayOrUnderASnapshot)
{
    SmartComponent root("root");
    ViewCompImageCache cache;
    root.SetViewImageCache(&cache);
    root.setSize(100, 100);
    cache.Attach(&root, nullptr);

    CountingChild* inside = AddCounting(root, "inside", {10, 10, 50, 50});
    CountingChild* nested = AddCounting(*inside, "nested", {5, 5, 10, 10});
    CountingChild* clipped = AddCounting(*inside, "clipped", {60, 0, 10, 10});
    CountingChild* belowClipped = AddCounting(*clipped, "below", {0, 0, 5, 5});

    root.RenderOpenGLChildren(0, 0);
    EXPECT_EQ(inside->mRenders, 1);
    EXPECT_EQ(nested->mRenders, 1);
    EXPECT_EQ(clipped->mRenders, 0);
    EXPECT_EQ(belowClipped->mRenders, 0);
    EXPECT_TRUE(cache.IsViewportStackEmpty());

    inside->SetUseSnapshot(true, false);
    root.RenderOpenGLChildren(0, 0);
    EXPECT_EQ(inside->mRenders, 1);
    EXPECT_EQ(nested->mRenders, 1);
}
