#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using namespace TestSupport;

namespace
{
using DrawableScreenshot = DrawableTest;

// Anti-aliasing may differ by a few levels between builds of the renderer; shapes
// that moved or changed colour differ by far more, over many pixels.
constexpr int kChannelTolerance = 8;
constexpr double kDifferingShareTolerance = 0.005;

juce::File BaselineFile()
{
    return juce::File(juce::String(TARSINE_TEST_SOURCE_DIR) + "/fixtures/drawables-baseline.png");
}

void WritePng(const juce::Image& inImage, const juce::File& inFile)
{
    inFile.deleteFile();
    juce::FileOutputStream stream(inFile);
    ASSERT_TRUE(stream.openedOk()) << inFile.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(inImage, stream));
}

int ChannelDistance(juce::Colour inFirst, juce::Colour inSecond)
{
    return std::max({std::abs(inFirst.getAlpha() - inSecond.getAlpha()),
                     std::abs(inFirst.getRed() - inSecond.getRed()),
                     std::abs(inFirst.getGreen() - inSecond.getGreen()),
                     std::abs(inFirst.getBlue() - inSecond.getBlue())});
}

int CountDifferingPixels(const juce::Image& inActual, const juce::Image& inExpected)
{
    int differing = 0;
    for (int y = 0; y < inExpected.getHeight(); ++y)
        for (int x = 0; x < inExpected.getWidth(); ++x)
            differing += ChannelDistance(inActual.getPixelAt(x, y), inExpected.getPixelAt(x, y)) > kChannelTolerance;
    return differing;
}

TEST_F(DrawableScreenshot, GradientsTabDashedBorderAndBevelLookAsRecorded)
{
    juce::Component panel;
    panel.setSize(290, 130);
    std::vector<std::unique_ptr<LookComponent>> looks;
    for (const char* name : {"shot-up", "shot-down", "shot-left", "shot-right", "shot-tab", "shot-dashed",
                             "shot-bevel"})
    {
        const XMLNode* element = Case(name);
        const auto number = [element](const char* inAttribute) {
            return std::atoi(element->first_attribute(inAttribute)->value());
        };
        auto look = std::make_unique<LookComponent>(number("w"), number("h"));
        look->setTopLeftPosition(number("x"), number("y"));
        look->mWithGradient = true;
        Read(look->mLook, name, true);
        panel.addAndMakeVisible(*look);
        looks.push_back(std::move(look));
    }
    const juce::Image snapshot = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);

    const juce::File baseline = BaselineFile();
    if (std::getenv("TARSINE_UPDATE_BASELINES") != nullptr)
        WritePng(snapshot, baseline);
    const juce::Image expected = juce::ImageFileFormat::loadFrom(baseline);
    ASSERT_TRUE(expected.isValid()) << "no baseline at " << baseline.getFullPathName();
    ASSERT_EQ(expected.getBounds(), snapshot.getBounds());

    const int differing = CountDifferingPixels(snapshot, expected);
    const int allowed = static_cast<int>(kDifferingShareTolerance * expected.getWidth() * expected.getHeight());
    if (differing > allowed)
    {
        const juce::File actual(juce::String(TARSINE_TEST_BINARY_DIR) + "/drawables-actual.png");
        WritePng(snapshot, actual);
        FAIL() << differing << " pixels differ from the baseline (at most " << allowed << " may); see "
               << actual.getFullPathName();
    }
}
} // namespace
