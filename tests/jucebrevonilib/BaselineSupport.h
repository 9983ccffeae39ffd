#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace TestSupport
{
// Each room's tests find their pictures under their own source folder, while rooms
// share one binary: a function with external linkage here would be one function for
// all of them, reading the folder of whichever room the linker kept.
namespace
{
// Anti-aliasing may differ by a few levels between builds of the renderer; shapes
// that moved or changed colour differ by far more, over many pixels.
constexpr int kChannelTolerance = 8;
constexpr double kDifferingShareTolerance = 0.005;

inline void WritePng(const juce::Image& inImage, const juce::File& inFile)
{
    inFile.deleteFile();
    juce::FileOutputStream stream(inFile);
    ASSERT_TRUE(stream.openedOk()) << inFile.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(inImage, stream));
}

inline int ChannelDistance(juce::Colour inFirst, juce::Colour inSecond)
{
    return std::max({std::abs(inFirst.getAlpha() - inSecond.getAlpha()),
                     std::abs(inFirst.getRed() - inSecond.getRed()),
                     std::abs(inFirst.getGreen() - inSecond.getGreen()),
                     std::abs(inFirst.getBlue() - inSecond.getBlue())});
}

inline int CountDifferingPixels(const juce::Image& inActual, const juce::Image& inExpected)
{
    int differing = 0;
    for (int y = 0; y < inExpected.getHeight(); ++y)
        for (int x = 0; x < inExpected.getWidth(); ++x)
            differing += ChannelDistance(inActual.getPixelAt(x, y), inExpected.getPixelAt(x, y)) > kChannelTolerance;
    return differing;
}

// Compares a snapshot with the picture <inFolder>/<inName>-baseline.png of the test
// sources, which TARSINE_UPDATE_BASELINES=1 rewrites; a failing snapshot is left in
// the build folder as <inName>-actual.png.
inline void ExpectLikeBaseline(const juce::Image& inSnapshot, const std::string& inName,
                               const std::string& inFolder = "fixtures")
{
    const juce::File baseline(juce::String(TARSINE_TEST_SOURCE_DIR) + "/" + inFolder + "/" + inName
                              + "-baseline.png");
    if (std::getenv("TARSINE_UPDATE_BASELINES") != nullptr)
        WritePng(inSnapshot, baseline);
    const juce::Image expected = juce::ImageFileFormat::loadFrom(baseline);
    ASSERT_TRUE(expected.isValid()) << "no baseline at " << baseline.getFullPathName();
    ASSERT_EQ(expected.getBounds(), inSnapshot.getBounds());

    const int differing = CountDifferingPixels(inSnapshot, expected);
    const int allowed = static_cast<int>(kDifferingShareTolerance * expected.getWidth() * expected.getHeight());
    if (differing > allowed)
    {
        const juce::File actual(juce::String(TARSINE_TEST_BINARY_DIR) + "/" + inName + "-actual.png");
        WritePng(inSnapshot, actual);
        ADD_FAILURE() << differing << " pixels differ from the baseline (at most " << allowed << " may); see "
                      << actual.getFullPathName();
    }
}
} // namespace
} // namespace TestSupport
