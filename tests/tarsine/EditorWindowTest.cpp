// The plug-in's editor opened by a real VST3 host (JUCE's hosting, in
// tarsine_test_host) in a window on the test's X display.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TarsineTest
{
namespace
{
constexpr juce::uint32 kPanelBackground = 0xff1e2a38;
constexpr juce::uint32 kTitleColour = 0xfff0c060;

// The host unloads the module before it exits; the module's singletons, reachable
// until then, would read as leaks.
ProcessResult RunEditorHost(const std::string& inBundle, const std::string& inArguments,
                            const std::string& inEnvironment = {})
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string environment =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    return RunCommand(inEnvironment + environment + Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(inBundle) +
                      " " + inArguments);
}

bool Near(juce::Colour inActual, juce::uint32 inExpected, int inTolerance)
{
    const juce::Colour expected(inExpected);
    return std::abs(inActual.getRed() - expected.getRed()) <= inTolerance &&
           std::abs(inActual.getGreen() - expected.getGreen()) <= inTolerance &&
           std::abs(inActual.getBlue() - expected.getBlue()) <= inTolerance;
}

int CountNear(const juce::Image& inImage, juce::Rectangle<int> inArea, juce::uint32 inColour, int inTolerance)
{
    int count = 0;
    const juce::Rectangle<int> area = inArea.getIntersection(inImage.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += Near(inImage.getPixelAt(x, y), inColour, inTolerance) ? 1 : 0;
    return count;
}

// The screenshot's folder, this test's alone.
class ShotFolder
{
public:
    ShotFolder() : mPath(TestSupport::UniqueTempPath("tarsine-editor-shot-")) { std::filesystem::create_directories(mPath); }
    ~ShotFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;

    std::filesystem::path Shot() const { return mPath / "editor.png"; }

private:
    std::filesystem::path mPath;
};

juce::Image LoadShot(const std::filesystem::path& inPath)
{
    return juce::ImageFileFormat::loadFrom(juce::File(inPath.string()));
}
} // namespace

TEST(EditorWindow, OpensInTheHostAndShowsThePanelBackgroundAndTitle)
{
    const ShotFolder folder;
    const auto shot = folder.Shot();
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 1 --screenshot " + Quoted(shot.string()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image image = LoadShot(shot);
    ASSERT_TRUE(image.isValid()) << result.mOutput;
    ASSERT_GT(image.getWidth(), 600);
    ASSERT_GT(image.getHeight(), 400);
    // Bottom right is plain background; the title sits in the top-left corner.
    const juce::Rectangle<int> lowerRight(image.getWidth() * 3 / 4, image.getHeight() * 3 / 4, 40, 40);
    EXPECT_EQ(CountNear(image, lowerRight, kPanelBackground, 3), lowerRight.getWidth() * lowerRight.getHeight());
    const juce::Rectangle<int> titleArea(0, 0, image.getWidth() / 2, image.getHeight() / 6);
    EXPECT_GT(CountNear(image, titleArea, kTitleColour, 24), 50);
    EXPECT_EQ(CountNear(image, image.getBounds(), 0xff000000, 0), 0) << "black left in the editor";
}

TEST(EditorWindow, OpensAndClosesTwentyTimesWithoutACrash)
{
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 20");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor cycles"), "20");
    EXPECT_EQ(result.mOutput.find("ERROR: AddressSanitizer"), std::string::npos) << result.mOutput;
}

TEST(EditorWindow, WithoutItsInterfaceFileTheViewIsCoveredInTranslucentRed)
{
    BundleCopy copy(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    std::filesystem::remove(copy.GetResourcesPath() / "tarsine_vst3_gui.xml");
    const ShotFolder folder;
    const auto shot = folder.Shot();
    const ProcessResult result = RunEditorHost(copy.GetBundlePath().string(),
                                               "--editor 1 --screenshot " + Quoted(shot.string()), copy.Environment());
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image image = LoadShot(shot);
    ASSERT_TRUE(image.isValid()) << result.mOutput;
    // 0x5CFF0000 over the opaque view's black.
    const juce::uint32 overlay = juce::Colours::black.overlaidWith(juce::Colour(0x5CFF0000u)).getARGB();
    const juce::Rectangle<int> centre(image.getWidth() / 2 - 5, image.getHeight() / 2 - 5, 10, 10);
    EXPECT_EQ(CountNear(image, centre, overlay, 3), 100);
}
} // namespace TarsineTest
