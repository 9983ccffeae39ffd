// The plug-in's editor opened by a real VST3 host (JUCE's hosting, in
// tarsine_test_host) in a window on the test's X display.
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
}

TEST(EditorWindow, OpensAndClosesTwentyTimesWithoutACrash)
{
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 20");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor cycles"), "20");
    EXPECT_EQ(result.mOutput.find("ERROR: AddressSanitizer"), std::string::npos) << result.mOutput;
}

} // namespace TarsineTest
