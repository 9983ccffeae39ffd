// The main menu's "Resize Window" and the zoom keys it names, in a real VST3 host on a
// 1280 x 800 screen, where the panel opens at 100%.
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
// The run's script, shots and user folders, this test's alone.
class SizesFolder
{
public:
    std::filesystem::path File(const std::string& inName) const { return mFolder.GetPath() / inName; }
    std::string Environment() const
    {
        const std::filesystem::path& path = mFolder.GetPath();
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted(path.string()) + " XDG_DATA_HOME=" +
               Quoted((path / "data").string()) + " ";
    }
    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File(File(inName + ".png").string()));
    }

private:
    TestSupport::ScopedTempFolder mFolder{"tarsine-resize-menu-"};
};

// Plays the script to the editor on an X server of the run's own with that screen;
// "shot NAME" writes NAME.png in the folder.
ProcessResult Play(const SizesFolder& inFolder, const std::vector<std::string>& inScript, const std::string& inScreen)
{
    std::ofstream script(inFolder.File("events.txt"));
    for (const std::string& line : inScript)
        script << (line.rfind("shot ", 0) == 0 ? "shot " + inFolder.File(line.substr(5) + ".png").string() : line)
               << "\n";
    script.close();
    const char* options = std::getenv("ASAN_OPTIONS");
    // The host unloads the module before it exits; its singletons would read as leaks.
    const std::string asan =
        "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    const std::string display = "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 " +
                                inScreen + "x24 -nolisten tcp' ";
    return RunCommand(inFolder.Environment() + asan + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                      Quoted(TARSINE_BUNDLE_DIR) + " --editor 1 --events " +
                      Quoted(inFolder.File("events.txt").string()));
}

} // namespace

// Ctrl with the key pad's minus, as the menu names it, zooms out to 75%. Then the
// last size the menu offers, reached by going up from its first entry, is 100%, the
// largest the screen holds with a window frame: no larger size is offered.
TEST(ResizeMenu, TheZoomOutKeyShrinksThePanelAndTheMenuOffersNoSizeLargerThanTheScreen)
{
    const SizesFolder folder;
    const ProcessResult result = Play(folder,
                                      {"move 600 400", "wait 500", "shot opened", "key Control_L+KP_Subtract",
                                       "wait 1500", "shot zoomed out", "move 750 66", "click 750 66", "wait 500",
                                       "key Up", "key Up", "key Up", "key Up", "key Right", "key Up", "key Return",
                                       "wait 1500", "shot largest offered"},
                                      "1280x800");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        {"opened", {0, 0, 1200, 760}}, {"zoomed out", {0, 0, 900, 570}}, {"largest offered", {0, 0, 1200, 760}}};
    for (const auto& [shot, bounds] : expected)
    {
        const juce::Image image = folder.Shot(shot);
        ASSERT_TRUE(image.isValid()) << shot;
        EXPECT_EQ(image.getBounds(), bounds) << shot;
    }
}
} // namespace TarsineTest
