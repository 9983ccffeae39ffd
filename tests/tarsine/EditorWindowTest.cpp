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

#include <unistd.h>

namespace TarsineTest
{
namespace
{
// The host unloads the module before it exits; the module's singletons, reachable
// until then, would read as leaks.
ProcessResult RunEditorHost(const std::string& inBundle, const std::string& inArguments,
                            const std::string& inEnvironment = {})
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string environment =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    // An X server of the host's own: a screenshot reads the screen, where the window of
    // another test running at the same time could lie over the editor.
    const std::string display =
        "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 1920x1080x24 -nolisten tcp' ";
    return RunCommand(inEnvironment + environment + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                      Quoted(inBundle) + " " + inArguments);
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

int CountPixels(const juce::Image& inImage, juce::Rectangle<int> inArea, juce::uint32 inArgb)
{
    int count = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            count += inImage.getPixelAt(x, y).getARGB() == inArgb ? 1 : 0;
    return count;
}

constexpr juce::uint32 kPanelBackground = 0xff1e2a38u;
constexpr juce::uint32 kTitleColour = 0xfff0c060u;
// The title's box in the panel at 125%.
const juce::Rectangle<int> kTitleArea(50, 25, 600, 100);
} // namespace

// A 1920 x 1080 display fits the panel's 125% size, frame included, and not the 150%.
TEST(EditorWindow, OpensAtThePanelSizeThatFitsTheDisplay)
{
    const ShotFolder folder;
    const ProcessResult result =
        RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 1 --screenshot " + Quoted(folder.Shot().string()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor size"), "1500x950");
    const juce::Image image = LoadShot(folder.Shot());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 1500, 950));
    EXPECT_EQ(result.Value("editor first frame"), "yes");
    EXPECT_EQ(image.getPixelAt(1400, 900).getARGB(), kPanelBackground);
    EXPECT_EQ(image.getPixelAt(750, 600).getARGB(), kPanelBackground);
    // The letters' own pixels, not their smoothed edges.
    EXPECT_GT(CountPixels(image, kTitleArea, kTitleColour), 2000);
    EXPECT_EQ(CountPixels(image, image.getBounds().withTrimmedTop(kTitleArea.getBottom()), kTitleColour), 0);
}

// A bundle whose interface description is missing still opens an editor: the failure
// overlay's translucent red over an empty panel.
TEST(EditorWindow, WithoutItsInterfaceFileTheEditorShowsTheFailureOverlay)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    std::filesystem::remove(bundle.GetResourcesPath() / "tarsine_vst3_gui.xml");
    const ShotFolder folder;
    const ProcessResult result = RunEditorHost(bundle.GetBundlePath().string(),
                                               "--editor 1 --screenshot " + Quoted(folder.Shot().string()),
                                               bundle.Environment());
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor first frame"), "yes");
    const juce::Image image = LoadShot(folder.Shot());
    ASSERT_TRUE(image.isValid());
    // The empty panel's own grey under the overlay; the OpenGL blend rounds a little
    // differently from JUCE's.
    const juce::Colour expected =
        juce::Colours::black.overlaidWith(juce::Colour(0xee2a2a2au)).overlaidWith(juce::Colour(0x5cff0000u));
    for (const juce::Point<int> point : {image.getBounds().getCentre(), juce::Point<int>(2, 2),
                                         juce::Point<int>(image.getWidth() - 3, image.getHeight() - 3)})
    {
        const juce::Colour probe = image.getPixelAt(point.x, point.y);
        EXPECT_NEAR(probe.getRed(), expected.getRed(), 8) << probe.toString();
        EXPECT_NEAR(probe.getGreen(), expected.getGreen(), 8) << probe.toString();
        EXPECT_NEAR(probe.getBlue(), expected.getBlue(), 8) << probe.toString();
    }
}

TEST(EditorWindow, OpensAndClosesTwentyTimesWithoutACrash)
{
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 20");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor cycles"), "20");
    EXPECT_EQ(result.mOutput.find("ERROR: AddressSanitizer"), std::string::npos) << result.mOutput;
}

} // namespace TarsineTest
