// Image layers of built components: the image path a layer keeps, rounded corners
// that clip the image, the tint over it and a layer whose image cannot be found.
#include "BuilderTestSupport.h"

#include "look/DrawableImage.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
constexpr juce::uint32 kGreen = 0xFF00C000u;
constexpr juce::uint32 kRed = 0xFFFF0000u;
constexpr juce::uint32 kBlue = 0xFF0000FFu;

class DrawableImageTest : public TestSupport::BuilderTest
{
protected:
    DrawableImageTest()
    {
        mPicture = mResources.WritePng("bitmap/pic.png", 4, 4, juce::Colour(kGreen));
        UseResources(mResources.Folder());
    }

    // One 40 x 40 component on a red host, with one image layer.
    juce::Image Snapshot(const std::string& inLayerAttributes)
    {
        mRoot.setSize(100, 100);
        const bool built = BuildText(R"(<rootnode><components x="0" y="0" w="100" h="100">
            <smartcomponent title="host" x="0" y="0" w="100" h="100" bg-color="ffff0000">
              <smartcomponent title="C" x="10" y="10" w="40" h="40">
                <graphics><drawable-image title="layer" )"
                                     + inLayerAttributes + R"(/></graphics>
              </smartcomponent></smartcomponent></components></rootnode>)");
        EXPECT_TRUE(built) << mBuilder->GetLastError();
        if (!built)
            return {};
        SmartComponent& host = *Component<SmartComponent>("host");
        return host.createComponentSnapshot(host.getLocalBounds(), true, 1.0f);
    }

    DrawableImage& Layer() const
    {
        return dynamic_cast<DrawableImage&>(*Component<SmartComponent>("C")->GetExtraDrawables().front());
    }

    TestSupport::ScratchFolder mResources;
    std::string mPicture;
};

bool Near(juce::Colour inActual, juce::Colour inExpected)
{
    const auto close = [](int inA, int inB) { return std::abs(inA - inB) <= 2; };
    return close(inActual.getAlpha(), inExpected.getAlpha()) && close(inActual.getRed(), inExpected.getRed())
           && close(inActual.getGreen(), inExpected.getGreen()) && close(inActual.getBlue(), inExpected.getBlue());
}
} // namespace

TEST_F(DrawableImageTest, TheImagePathIsKeptOnlyWhenFoundAndClearedWhenEmpty)
{
    DrawableImage layer("layer");
    EXPECT_EQ(layer.GetImagePath(), "");
    struct PathCase
    {
        std::string mPath;
        bool mResult;
        std::string mKept;
    };
    const PathCase cases[] = {
        {"bitmap/pic.png", true, mPicture},
        {"bitmap/none.png", false, mPicture},
        {"", true, ""},
        {"bitmap/none.png", false, ""},
    };
    for (const PathCase& path : cases)
    {
        EXPECT_EQ(layer.SetImagePath(path.mPath), path.mResult) << path.mPath;
        EXPECT_EQ(layer.GetImagePath(), path.mKept) << path.mPath;
    }
}

TEST_F(DrawableImageTest, RoundedCornersClipTheImageAndATintShowsOverIt)
{
    struct LookCase
    {
        const char* mAttributes;
        bool mRounded;
        juce::Colour mLayer;
    };
    const juce::Colour green(kGreen);
    const juce::Colour shade(0x80000000u);
    const LookCase cases[] = {
        {R"(bg-image="bitmap/pic.png")", false, green},
        {R"(bg-image="bitmap/pic.png" rounded-corners="1" rounded-corners-size="12")", true, green},
        {R"(bg-image="bitmap/pic.png" fg-color="80000000")", false, green.overlaidWith(shade)},
        {R"(bg-image="bitmap/pic.png" fg-color="00ffffff")", false, green},
        {R"(bg-image="bitmap/none.png" bg-color="ff0000ff")", false, juce::Colour(kBlue)},
        {R"(bg-image="bitmap/none.png" fg-color="80000000")", false, juce::Colour(kRed).overlaidWith(shade)},
    };
    for (const LookCase& look : cases)
    {
        const juce::Image snapshot = Snapshot(look.mAttributes);
        ASSERT_TRUE(snapshot.isValid()) << look.mAttributes;
        // The host's red shows in a rounded corner.
        const juce::Colour corner = look.mRounded ? juce::Colour(kRed) : look.mLayer;
        EXPECT_TRUE(Near(snapshot.getPixelAt(10, 10), corner))
            << look.mAttributes << ": " << snapshot.getPixelAt(10, 10).toDisplayString(true);
        EXPECT_TRUE(Near(snapshot.getPixelAt(30, 30), look.mLayer))
            << look.mAttributes << ": " << snapshot.getPixelAt(30, 30).toDisplayString(true);
        // Nothing is drawn outside the layer's component.
        EXPECT_EQ(snapshot.getPixelAt(70, 70).getARGB(), kRed) << look.mAttributes;
    }
    Snapshot(R"(bg-image="bitmap/none.png")");
    EXPECT_EQ(Layer().GetImagePath(), "");
}
