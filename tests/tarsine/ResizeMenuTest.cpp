// The main menu's "Resize Window" and the zoom keys it names, in a real VST3 host on a
// 1280 x 800 screen, where the panel opens at 100%.
#include "EditorRunFolder.h"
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

} // namespace

// The panel opens at 100%, the largest size the screen holds with a window frame: the
// zoom-in keys (the key pad's plus and the main keys' plus) leave it there. Ctrl with
// the key pad's minus, as the menu names it, zooms out to 75%. Then the last size the
// menu offers, reached by going up from its first entry, is 100%: no larger size is
// offered.
TEST(ResizeMenu, TheZoomKeysAndTheMenuKeepThePanelWithinTheScreen)
{
    const EditorRunFolder folder("tarsine-resize-menu-");
    const ProcessResult result = folder.Play(
                                      {"move 600 400", "wait 500", "shot opened", "key Control_L+KP_Add", "wait 1500",
                                       "key Control_L+Shift_L+equal", "wait 1500", "shot zoomed in",
                                       "key Control_L+KP_Subtract", "wait 1500", "shot zoomed out", "move 750 66",
                                       "click 750 66", "wait 500", "key Up", "key Up", "key Up", "key Up", "key Right",
                                       "key Up", "key Return", "wait 1500", "shot largest offered"},
                                      "1280x800");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {{"opened", {0, 0, 1200, 760}},
                                                                     {"zoomed in", {0, 0, 1200, 760}},
                                                                     {"zoomed out", {0, 0, 900, 570}},
                                                                     {"largest offered", {0, 0, 1200, 760}}};
    for (const auto& [shot, bounds] : expected)
    {
        const juce::Image image = folder.Shot(shot);
        ASSERT_TRUE(image.isValid()) << shot;
        EXPECT_EQ(image.getBounds(), bounds) << shot;
    }
}
} // namespace TarsineTest
