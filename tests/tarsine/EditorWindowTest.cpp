// The plug-in's editor opened by a real VST3 host (JUCE's hosting, in
// tarsine_test_host) in a window on the test's X display.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
// The host unloads the module before it exits; the module's singletons, reachable
// until then, would read as leaks.
// A user of one run's own, for a run given no environment: the plug-in keeps the
// chosen panel size and its other preferences in the user's data folder, which tests
// running at the same time (and the machine's own user) would otherwise share. The
// font cache stays the system's.
class RunHome
{
public:
    std::string Environment() const
    {
        const std::filesystem::path& path = mFolder.GetPath();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        const std::string systemCache =
            cache != nullptr ? cache : (home != nullptr ? std::string(home) + "/.cache" : (path / "cache").string());
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted(path.string()) + " XDG_DATA_HOME=" +
               Quoted((path / "data").string()) + " XDG_CACHE_HOME=" + Quoted(systemCache) + " ";
    }

private:
    TestSupport::ScopedTempFolder mFolder{"tarsine-editor-home-"};
};

ProcessResult RunEditorHost(const std::string& inBundle, const std::string& inArguments,
                            const std::string& inEnvironment = {}, const std::string& inScreen = "1920x1080")
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const RunHome home;
    const std::string environment = (inEnvironment.empty() ? home.Environment() : std::string()) + "ASAN_OPTIONS=" +
                                    Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
    // An X server of the host's own: a screenshot reads the screen, where the window of
    // another test running at the same time could lie over the editor.
    const std::string display =
        "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 " + inScreen + "x24 -nolisten tcp' ";
    return RunCommand(inEnvironment + environment + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                      Quoted(inBundle) + " " + inArguments);
}

// The screenshot's folder, this test's alone.
class ShotFolder
{
public:
    std::filesystem::path Shot() const { return mFolder.GetPath() / "editor.png"; }
    std::filesystem::path File(const std::string& inName) const { return mFolder.GetPath() / inName; }

private:
    TestSupport::ScopedTempFolder mFolder{"tarsine-editor-shot-"};
};

// Plays the script in the editor; "shot NAME" writes NAME.png in the folder.
ProcessResult PlayScript(const ShotFolder& inFolder, const std::string& inBundle,
                         const std::vector<std::string>& inScript, const std::string& inArguments = {},
                         const std::string& inEnvironment = {}, const std::string& inScreen = "1920x1080")
{
    const std::filesystem::path script = inFolder.File("events.txt");
    std::ofstream file(script);
    for (const std::string& line : inScript)
        file << (line.rfind("shot ", 0) == 0 ? "shot " + inFolder.File(line.substr(5) + ".png").string() : line)
             << "\n";
    file.close();
    return RunEditorHost(inBundle, "--editor 1 --events " + Quoted(script.string()) + " " + inArguments,
                         inEnvironment, inScreen);
}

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

// Where the held note's power lies, in Hz, over the whole spectrum.
double SpectralCentroid(const Tone& inTone)
{
    double weighted = 0.0;
    double total = 0.0;
    for (size_t bin = 1; bin < inTone.mPower.size(); ++bin)
    {
        weighted += inTone.mPower[bin] * double(bin) * BinWidth(inTone);
        total += inTone.mPower[bin];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

constexpr juce::uint32 kPanelBackground = 0xff1e2a38u;
// The background under a pop-up's darkening shade, black at alpha 127.
const juce::uint32 kShadedBackground = juce::Colour(kPanelBackground).overlaidWith(juce::Colour(0x7f000000u)).getARGB();
constexpr juce::uint32 kTitleColour = 0xfff0c060u;
constexpr juce::uint32 kHelpLineBackground = 0xff141c26u;
constexpr juce::uint32 kHelpLineText = 0xffc8d0d8u;
// The title's box in the panel at 125%.
const juce::Rectangle<int> kTitleArea(50, 25, 600, 100);
} // namespace

// A 1920 x 1080 display fits the panel's 125% size, frame included, and not the 150%.
TEST(EditorWindowSize, OpensAtThePanelSizeThatFitsTheDisplay)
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

// The size the user picks from the main menu's "Resize Window" is the one the editor
// opens at next time where the display fits it; a smaller display shows it at the
// largest scale that fits, and the pick holds again on a display large enough. The
// user's folders are this test's own and outlive the host's runs, as a user's do.
TEST(EditorWindowSizeChoice, OpensAtTheSizeChosenFromTheMenuWhereTheDisplayFitsIt)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const ShotFolder folder;
    // The main menu's button, then Up to "Resize Window" (fourth from the end), Right
    // into it at "Zoom Out", and Down to the size (the menu offers the sizes the display
    // fits; Zoom In, disabled at the largest of them, is passed over).
    const auto choose = [&](const std::string& inButton, bool inZoomInEnabled, int inSizeIndex,
                            const std::string& inScreen) {
        std::ofstream script(folder.File("choose.txt"));
        script << "move " << inButton << "\nclick " << inButton << "\nwait 500\n";
        for (const char* key : {"Up", "Up", "Up", "Up", "Right"})
            script << "key " << key << "\n";
        for (int step = 0; step < (inZoomInEnabled ? 2 : 1) + inSizeIndex; ++step)
            script << "key Down\n";
        script << "key Return\nwait 500\n";
        script.close();
        return RunEditorHost(bundle.GetBundlePath().string(),
                             "--editor 2 --events " + Quoted(folder.File("choose.txt").string()), bundle.Environment(),
                             inScreen);
    };
    // A new editor on that screen settles at the size: a size the screen does not hold
    // is scaled down to the room below the window's top once the window is on the
    // screen, on the plug-in's own timers, which a busy machine runs late.
    const auto expectOpensAt = [&](const std::string& inScreen, int inWidth, int inHeight) {
        const ProcessResult result =
            PlayScript(folder, bundle.GetBundlePath().string(),
                       {"untilsize " + std::to_string(inWidth) + " " + std::to_string(inHeight)}, {},
                       bundle.Environment(), inScreen);
        EXPECT_EQ(result.mExitCode, 0) << inScreen << "\n" << result.mOutput;
    };
    // 100% (the second size) on a display that fits 125%: the reopened window keeps it,
    // and so does the next session.
    const ProcessResult hundred = choose("1250 110", false, 1, "1920x1080");
    ASSERT_EQ(hundred.mExitCode, 0) << hundred.mOutput;
    EXPECT_EQ(hundred.Value("editor size"), "1500x950");
    EXPECT_EQ(hundred.Value("editor 2 size"), "1200x760");
    expectOpensAt("1920x1080", 1200, 760);

    // 150% (the fourth), picked at 100% on a display that fits 200%, is too tall for
    // 1920 x 1080 and too wide for 1280 x 1024, which show it scaled down to their
    // height and width; a display large enough opens at 150% again, the larger one too.
    const ProcessResult larger = choose("1000 88", true, 3, "2560x1600");
    ASSERT_EQ(larger.mExitCode, 0) << larger.mOutput;
    EXPECT_EQ(larger.Value("editor 2 size"), "1800x1140");
    expectOpensAt("1920x1080", 1705, 1080);
    expectOpensAt("1280x1024", 1280, 811);
    expectOpensAt("2000x1250", 1800, 1140);
    expectOpensAt("2560x1600", 1800, 1140);
}

// Where the editor opens on the screen, and the size it opens at there, its shot
// being all of it: on a screen too short for the smallest size, that size scaled down
// to the space below the editor's top.
namespace
{
struct OpeningPlace
{
    std::string mScreen;
    int mTop;
    juce::Rectangle<int> mEditor;
};

// The rows of the box in which the shot shows letters: pixels as bright as the
// captions' light grey on the panel's dark sections.
int TextRows(const juce::Image& inImage, juce::Rectangle<int> inBox)
{
    int first = -1;
    int last = -1;
    for (int y = inBox.getY(); y < inBox.getBottom(); ++y)
        for (int x = inBox.getX(); x < inBox.getRight(); ++x)
            if (inImage.getPixelAt(x, y).getBrightness() > 0.5f)
            {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The editor opened at inPlace, the pointer resting on a knob (at 101, 300 of the 100%
// size): the whole editor is on the screen, and so is the bottom bar, the help line
// across the panel, which shows the knob's name.
void ExpectOpenedWhole(const OpeningPlace& inPlace, const std::string& inBundle = TARSINE_BUNDLE_DIR,
                       const std::string& inEnvironment = {})
{
    const std::string where = inPlace.mScreen + ", top at " + std::to_string(inPlace.mTop);
    const ShotFolder folder;
    // The panel at this size against its 100% layout, 1200 x 760.
    const double across = inPlace.mEditor.getWidth() / 1200.0;
    const double down = inPlace.mEditor.getHeight() / 760.0;
    const std::string knob = std::to_string(int(101 * across)) + " " + std::to_string(int(300 * down));
    // The fit to the room below the window's top follows the opening on the plug-in's
    // own timers, which a busy machine runs late: the script waits for the size.
    const std::string size = std::to_string(inPlace.mEditor.getWidth()) + " " + std::to_string(inPlace.mEditor.getHeight());
    const ProcessResult result
        = PlayScript(folder, inBundle, {"untilsize " + size, "move " + knob, "wait 2000", "shot help"},
                     "--editor-top " + std::to_string(inPlace.mTop), inEnvironment, inPlace.mScreen);
    ASSERT_EQ(result.mExitCode, 0) << where << "\n" << result.mOutput;
    const juce::Image image = LoadShot(folder.File("help.png"));
    ASSERT_TRUE(image.isValid()) << where;
    EXPECT_EQ(image.getBounds(), inPlace.mEditor) << where << ": the editor wholly on the screen";
    // The help line's box, 10 to 1190 across and 734 to 756 down at 100%, a pixel in
    // from its scaled edges, with the knob's name in its middle.
    const juce::Rectangle<int> helpLine
        = juce::Rectangle<double>(10 * across, 734 * down, 1180 * across, 22 * down).toNearestInt().reduced(1);
    EXPECT_GT(CountPixels(image, helpLine, kHelpLineBackground), helpLine.getWidth() * helpLine.getHeight() / 2)
        << where << ": " << image.getPixelAt(helpLine.getX() + 10, helpLine.getCentreY()).toString() << " "
        << image.getPixelAt(helpLine.getRight() - 10, helpLine.getCentreY()).toString();
    int text = 0;
    for (int y = helpLine.getY(); y < helpLine.getBottom(); ++y)
        for (int x = helpLine.getX(); x < helpLine.getRight(); ++x)
            text += IsNear(image.getPixelAt(x, y), kHelpLineText, 24) ? 1 : 0;
    // The letters' pixels shrink with the panel's area.
    EXPECT_GT(text, int(40 * across * down)) << where << ": the knob's name in the help line";
    // On a screen of 1280 x 720 or more the panel's smallest captions, the labels of 10
    // pixels at 100% ("OSC 1 WAVE", all capitals, at 18, 220, 118 x 14), stay readable:
    // their letters at least 8 pixels high.
    const std::size_t by = inPlace.mScreen.find('x');
    if (std::stoi(inPlace.mScreen.substr(0, by)) >= 1280 && std::stoi(inPlace.mScreen.substr(by + 1)) >= 720)
    {
        const juce::Rectangle<int> caption
            = juce::Rectangle<double>(18 * across, 220 * down, 118 * across, 14 * down).toNearestInt().expanded(1);
        EXPECT_GE(TextRows(image, caption), 8) << where << ": the smallest caption's height";
    }
}
} // namespace

// A host that opens the editor below its own bars: the size chosen for the display
// (on smaller screens the parameter's own 100%, never the hard-to-read 75%) does not
// fit below the editor's top, so it is shown at the largest scale that does: 1366 x 768
// below a 34-pixel bar gets about 96%, 1280 x 720 about 95% at the top and 90% below
// the bar, where the captions stay as high as at 100%.
TEST(EditorOpeningFit, BelowTheHostsBarsTheEditorOpensAtTheLargestSizeThatFitsBelow)
{
    const OpeningPlace places[] = {{"1366x768", 34, {0, 0, 1159, 734}},
                                   {"1280x720", 0, {0, 0, 1137, 720}},
                                   {"1280x720", 34, {0, 0, 1083, 686}},
                                   {"1280x500", 0, {0, 0, 789, 500}},
                                   {"1280x500", 60, {0, 0, 695, 440}}};
    for (const OpeningPlace& place : places)
        ExpectOpenedWhole(place);
}

// The panel scaled down for a small screen is only shown: the size the user chose
// (100%, with the zoom-out key) stays theirs, and a screen that holds it opens at it.
// The user's folders are this test's own and outlive the host's runs, as a user's do.
TEST(EditorOpeningFit, AScreenTooShortForEverySizeLeavesTheUsersSizeForTheNextScreen)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const ShotFolder folder;
    const ProcessResult chosen = PlayScript(folder, bundle.GetBundlePath().string(),
                                            {"move 600 400", "wait 500", "key Control_L+KP_Subtract", "wait 1500"}, {},
                                            bundle.Environment());
    ASSERT_EQ(chosen.mExitCode, 0) << chosen.mOutput;
    ASSERT_EQ(chosen.Value("editor size"), "1500x950");
    ExpectOpenedWhole({"1280x500", 60, {0, 0, 695, 440}}, bundle.GetBundlePath().string(), bundle.Environment());
    const ProcessResult reopened =
        RunEditorHost(bundle.GetBundlePath().string(), "--editor 1", bundle.Environment(), "1920x1080");
    ASSERT_EQ(reopened.mExitCode, 0) << reopened.mOutput;
    EXPECT_EQ(reopened.Value("editor size"), "1200x760");
}

namespace
{
// A fit to the room is only shown: the host hears of no gesture and no edit.
void ExpectNoHostEdits(const ProcessResult& inResult, const std::string& inWhere)
{
    for (const char* heard : {"host event: begin ", "host event: edit ", "host event: end "})
        EXPECT_EQ(inResult.mOutput.find(heard), std::string::npos) << inWhere << "\n" << inResult.mOutput;
}

// The script's wait for 150% (1800 x 1140) scaled down, in its proportions, to the
// room's height.
std::string UntilFitted(int inRoomHeight)
{
    return "untilsize " + std::to_string(std::lround(1800.0 * inRoomHeight / 1140.0)) + " " +
           std::to_string(inRoomHeight);
}

// A host that places its window 211 pixels down a 1920 x 1200 screen and moves it to
// the top a moment after opening (by its own timer): the editor shows its size
// throughout. A host that opens it 90 pixels down, below its own bars, and moves it to
// the top well after the opening's first second (by the script, once the fit shows):
// the editor fits the room below 90 meanwhile. Either is back at its size, all of it on
// the screen, once the window has the room.
void ExpectSizeBackAfterTheMove(const BundleCopy& inBundle, const std::string& inWhere)
{
    const ShotFolder folder;
    struct Move
    {
        std::string mArguments;
        std::vector<std::string> mScript;
    };
    // The window takes its new size before the panel's next frame fills it: the shot
    // waits for the panel's corner.
    const std::string painted = "until 1680 1080 ff1e2a38";
    const Move moves[] = {
        {"--editor-top 211 --editor-move 0@1000", {"untilsize 1800 1140", painted, "shot back"}},
        {"--editor-top 90", {UntilFitted(1200 - 90), "wait 1500", "place 0", "untilsize 1800 1140", painted,
                             "shot back"}},
    };
    for (const Move& move : moves)
    {
        const std::string where = inWhere + ", " + move.mArguments;
        const ProcessResult result = PlayScript(folder, inBundle.GetBundlePath().string(), move.mScript,
                                                move.mArguments, inBundle.Environment(), "1920x1200");
        ASSERT_EQ(result.mExitCode, 0) << where << "\n" << result.mOutput;
        const juce::Image image = LoadShot(folder.File("back.png"));
        ASSERT_TRUE(image.isValid()) << where;
        EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 1800, 1140)) << where;
        EXPECT_EQ(image.getPixelAt(1680, 1080).getARGB(), kPanelBackground) << where;
        ExpectNoHostEdits(result, where);
    }
}
} // namespace

// A host that places the editor's window further down the screen, where a smaller
// editor would go (at the pointer, or where the session last had it), and leaves it
// there: the editor keeps the size chosen for the display, 125% on 1920 x 1080, for the
// host, the window manager or the user to move it to where it fits.
TEST(EditorOpeningFit, AWindowPlacedDownTheScreenKeepsTheSizeChosenForTheDisplay)
{
    const ShotFolder folder;
    const ProcessResult result =
        PlayScript(folder, TARSINE_BUNDLE_DIR, {"wait 2000", "untilsize 1500 950"}, "--editor-top 300");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    ExpectNoHostEdits(result, "1920x1080, top at 300");
}

TEST(EditorRoomFit, AWindowMovedUpAfterOpeningGetsTheSizeBackWithoutAChoice)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    ExpectSizeBackAfterTheMove(bundle, "no size chosen");
}

// 150% chosen with the zoom keys (out and in again) on 1920 x 1200: a host that moves
// the window up gets it back; 1366 x 768 shows it at the largest scale that fits, the
// host hearing of no edit, and 1920 x 1200 shows 150% again, the choice untouched.
TEST(EditorRoomFit, AChosenSizeIsShownScaledDownWhereItDoesNotFitAndComesBack)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const ShotFolder folder;
    const ProcessResult chosen =
        PlayScript(folder, bundle.GetBundlePath().string(),
                   {"move 600 400", "wait 500", "key Control_L+KP_Subtract", "untilsize 1500 950",
                    "key Control_L+KP_Add", "untilsize 1800 1140"},
                   {}, bundle.Environment(), "1920x1200");
    ASSERT_EQ(chosen.mExitCode, 0) << chosen.mOutput;
    ExpectSizeBackAfterTheMove(bundle, "150% chosen");

    const ProcessResult small =
        PlayScript(folder, bundle.GetBundlePath().string(), {UntilFitted(768), "shot small"},
                   {}, bundle.Environment(), "1366x768");
    ASSERT_EQ(small.mExitCode, 0) << small.mOutput;
    EXPECT_EQ(LoadShot(folder.File("small.png")).getBounds(), juce::Rectangle<int>(0, 0, 1213, 768));
    ExpectNoHostEdits(small, "1366x768");
    const ProcessResult back =
        RunEditorHost(bundle.GetBundlePath().string(), "--editor 1", bundle.Environment(), "1920x1200");
    ASSERT_EQ(back.mExitCode, 0) << back.mOutput;
    EXPECT_EQ(back.Value("editor size"), "1800x1140");
}

// A bundle whose interface description is missing still opens an editor: the failure
// overlay's translucent red over an empty panel.
TEST(EditorWindowPanel, WithoutItsInterfaceFileTheEditorShowsTheFailureOverlay)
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

// The shipped panel at 125%: ABOUT at (1300, 40, 150, 40) opens the About box, its
// content at (437, 287, 625, 375) over the shaded panel; a click on the content closes
// it (the box covers the whole panel, so no click reaches the shade). A loaded machine
// may take a while to show the full panel's change: each shot waits until the box and
// the shade beside it show as a user would see them.
TEST(EditorWindowPanel, TheAboutButtonShowsTheAboutBoxOverTheShadedPanel)
{
    constexpr juce::uint32 kAboutFill = 0xff2c3c50u;
    const ShotFolder folder;
    const ProcessResult result = PlayScript(folder, TARSINE_BUNDLE_DIR,
                                            {"shot before", "click 1375 60", "until 750 620 ff2c3c50",
                                             "until 200 875 ff0f151c", "shot open", "click 750 620",
                                             "until 750 620 ff1e2a38", "until 200 875 ff1e2a38", "shot closed"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Point<int> inTheBox(750, 620);
    // On the panel's own background, under the page's sections.
    const juce::Point<int> beside(200, 875);
    const std::pair<const char*, std::pair<juce::uint32, juce::uint32>> expected[] = {
        {"before", {kPanelBackground, kPanelBackground}},
        {"open", {kAboutFill, kShadedBackground}},
        {"closed", {kPanelBackground, kPanelBackground}},
    };
    for (const auto& [shot, colours] : expected)
    {
        const juce::Image image = LoadShot(folder.File(std::string(shot) + ".png"));
        ASSERT_TRUE(image.isValid()) << shot;
        EXPECT_TRUE(IsNear(image.getPixelAt(inTheBox.x, inTheBox.y), colours.first))
            << shot << " " << image.getPixelAt(inTheBox.x, inTheBox.y).toString();
        EXPECT_TRUE(IsNear(image.getPixelAt(beside.x, beside.y), colours.second))
            << shot << " " << image.getPixelAt(beside.x, beside.y).toString();
    }
    // The name the box fills in, in the title's colour.
    EXPECT_GT(CountPixels(LoadShot(folder.File("open.png")), {475, 337, 550, 63}, kTitleColour), 200);
}

// The shipped panel at 125%: MIDI LEARN at (1100, 40, 175, 40) switches learning on
// and off; the upper part's cutoff knob at (99, 348, 55, 55), its arc full at first,
// then takes the learn tint, and a click on it makes it the learn target, outlined,
// with the assignment dialog beside it, above and to its right. Controller 74 on
// channel 1, moved then, binds it and sets it to half: the dialog closes, the arc's
// tint turns red and the label under the knob, over its caption, shows the controller
// (the pointer away, so that no value tag lies over it).
TEST(EditorWindowMidiLearn, MidiLearnTintsTheKnobOutlinesTheTargetAndShowsTheLearntController)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const ShotFolder folder;
    const ProcessResult result =
        PlayScript(folder, bundle.GetBundlePath().string(),
                   {"wait 500", "shot before", "click 1187 60", "wait 800", "shot learning", "click 126 375",
                    "move 5 940", "wait 800", "shot target", "cc 74 0 64", "wait 1000", "shot learnt",
                    "click 1187 60", "wait 2500", "shot off"},
                   "--live-audio 1", bundle.Environment());
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    // On the arc at nine o'clock, which the value of half still covers.
    const juce::Point<int> onTheArc(101, 375);
    const juce::Point<int> onTheOutline(99, 375);
    // Below the dialog's gradient, where its opaque body has its bottom colour, near the
    // body's bottom edge: a plain box, whose corner reaches out toward nothing.
    const juce::Point<int> inTheDialog(300, 314);
    const juce::Point<int> belowTheDialog(300, 320);
    constexpr juce::uint32 kDialogBottom = 0xFF252525u;
    // The label's inside, under the knob.
    const juce::Rectangle<int> inTheLabel(100, 404, 53, 13);
    const juce::Image before = LoadShot(folder.File("before.png"));
    const juce::Image learning = LoadShot(folder.File("learning.png"));
    const juce::Image target = LoadShot(folder.File("target.png"));
    const juce::Image learnt = LoadShot(folder.File("learnt.png"));
    const juce::Image off = LoadShot(folder.File("off.png"));
    ASSERT_TRUE(before.isValid() && learning.isValid() && target.isValid() && learnt.isValid() && off.isValid());
    // The label's dark letters, on its light plate: the panel around the caption is
    // dark too, but no plate.
    const auto countDark = [&inTheLabel](const juce::Image& inImage) {
        int plate = 0;
        int dark = 0;
        for (int y = inTheLabel.getY(); y < inTheLabel.getBottom(); ++y)
            for (int x = inTheLabel.getX(); x < inTheLabel.getRight(); ++x)
            {
                const juce::Colour pixel = inImage.getPixelAt(x, y);
                plate += IsNear(pixel, 0xffe0e4e8u, 8) ? 1 : 0;
                dark += pixel.getBrightness() < 0.5f ? 1 : 0;
            }
        return 3 * plate > inTheLabel.getWidth() * inTheLabel.getHeight() ? dark : 0;
    };

    const juce::Colour arc = before.getPixelAt(onTheArc.x, onTheArc.y);
    const juce::uint32 tinted = arc.overlaidWith(juce::Colour(0x7F8A2BE2u)).getARGB();
    EXPECT_TRUE(IsNear(learning.getPixelAt(onTheArc.x, onTheArc.y), tinted, 6))
        << learning.getPixelAt(onTheArc.x, onTheArc.y).toString() << " over " << arc.toString();
    EXPECT_TRUE(IsNear(target.getPixelAt(onTheOutline.x, onTheOutline.y), 0xff000000u, 6))
        << target.getPixelAt(onTheOutline.x, onTheOutline.y).toString();
    EXPECT_FALSE(IsNear(learning.getPixelAt(onTheOutline.x, onTheOutline.y), 0xff000000u, 6));
    EXPECT_EQ(countDark(target), 0);
    const juce::Colour panel = before.getPixelAt(inTheDialog.x, inTheDialog.y);
    const juce::uint32 dialog = panel.overlaidWith(juce::Colour(kDialogBottom)).getARGB();
    EXPECT_TRUE(IsNear(target.getPixelAt(inTheDialog.x, inTheDialog.y), dialog, 6))
        << target.getPixelAt(inTheDialog.x, inTheDialog.y).toString() << " over " << panel.toString();
    EXPECT_TRUE(IsNear(learning.getPixelAt(inTheDialog.x, inTheDialog.y), panel.getARGB(), 4));
    const juce::Colour below = before.getPixelAt(belowTheDialog.x, belowTheDialog.y);
    EXPECT_TRUE(IsNear(target.getPixelAt(belowTheDialog.x, belowTheDialog.y), below.getARGB(), 4))
        << target.getPixelAt(belowTheDialog.x, belowTheDialog.y).toString();
    // The assignment made, the dialog is gone: nothing of it over the controls around.
    EXPECT_TRUE(IsNear(learnt.getPixelAt(inTheDialog.x, inTheDialog.y), panel.getARGB(), 4))
        << learnt.getPixelAt(inTheDialog.x, inTheDialog.y).toString();

    // The learnt controller: red over the arc, and the label's letters.
    const juce::uint32 assigned = arc.overlaidWith(juce::Colour(0x7FFF0000u)).getARGB();
    EXPECT_TRUE(IsNear(learnt.getPixelAt(onTheArc.x, onTheArc.y), assigned, 6))
        << learnt.getPixelAt(onTheArc.x, onTheArc.y).toString() << " over " << arc.toString();
    EXPECT_GT(countDark(learnt), 5);
    EXPECT_TRUE(IsNear(learnt.getPixelAt(onTheOutline.x, onTheOutline.y), 0xff000000u, 6));

    // Learning off lifts the tint, the outline and the label.
    EXPECT_TRUE(IsNear(off.getPixelAt(onTheArc.x, onTheArc.y), arc.getARGB(), 4))
        << off.getPixelAt(onTheArc.x, onTheArc.y).toString();
    EXPECT_FALSE(IsNear(off.getPixelAt(onTheOutline.x, onTheOutline.y), 0xff000000u, 6));
    EXPECT_EQ(countDark(off), 0);
    EXPECT_TRUE(IsNear(off.getPixelAt(inTheDialog.x, inTheDialog.y), panel.getARGB(), 4))
        << off.getPixelAt(inTheDialog.x, inTheDialog.y).toString();
}

TEST(EditorWindowLifetime, OpensAndClosesTwentyTimesWithoutACrash)
{
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 20");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor cycles"), "20");
    EXPECT_EQ(result.mOutput.find("ERROR: AddressSanitizer"), std::string::npos) << result.mOutput;
}

// Wake-ups per second of the threads named inThread in one state of the host's
// "wakeups STATE THREAD #ID: N/s" lines, by thread id.
std::map<int, int> WakeupsOf(const ProcessResult& inResult, const std::string& inState, const std::string& inThread)
{
    std::map<int, int> rates;
    std::istringstream lines(inResult.mOutput);
    const std::string prefix = "wakeups " + inState + " " + inThread + " #";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            rates[std::stoi(line.substr(prefix.size()))] = std::stoi(line.substr(line.find(": ") + 2));
    return rates;
}

// With the engine playing blocks throughout, as a host does whose transport is
// stopped, an instance whose editor was never opened, or was opened and closed, runs
// no timer and leaves no window, mapped or not. The process holds two JUCE timer
// threads: the host's, which serves its 60 Hz parameter dispatcher and is the busier,
// and the plug-in's, which wakes ten times a second when no timer is due and twice
// for each tick. At rest the plug-in's thread is near that floor; one 10 Hz timer
// left running by the editor (a caret, the desktop's mouse poll, a view's watch)
// adds about twenty wake-ups a second, one at full pace hundreds. The plug-in's message
// thread wakes for what the timers and the engine hand it and for its own look for
// work, ten times a second: a timer of the panel's left on it would add tens.
TEST(EditorWindowLifetime, AtRestAndAfterTheEditorClosedThePluginWakesNoTimerAtFullPace)
{
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 1 --windows-check 1 --wakeups 3000");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("windows mapped after close"), "0") << result.mOutput;
    // The panel the host's question for an editor built connected JUCE's windowing to
    // the display before the opening; its one unmapped message window stays with the
    // connection for the life of the process.
    EXPECT_EQ(result.Value("windows after close"), result.Value("windows before opening")) << result.mOutput;

    const std::map<int, int> before = WakeupsOf(result, "no-editor", "JUCE Timer");
    const std::map<int, int> closed = WakeupsOf(result, "closed", "JUCE Timer");
    ASSERT_EQ(before.size(), 2u) << result.mOutput;
    const auto plugin = std::min_element(before.begin(), before.end(),
                                         [](const auto& inA, const auto& inB) { return inA.second < inB.second; });
    EXPECT_LT(plugin->second, 40) << result.mOutput;
    ASSERT_EQ(closed.count(plugin->first), 1u) << result.mOutput;
    EXPECT_LE(closed.at(plugin->first), plugin->second + 12) << result.mOutput;
    for (const char* state : {"no-editor", "closed"})
    {
        const std::map<int, int> messages = WakeupsOf(result, state, "tarsine events");
        ASSERT_EQ(messages.size(), 1u) << state << "\n" << result.mOutput;
        EXPECT_LT(messages.begin()->second, 15) << state << "\n" << result.mOutput;
    }
}

// A host that closes the editor by hiding its window keeps the view attached. Hidden,
// the panel renders nothing and runs no timer beyond its slow watch of the window,
// which looks on the same slow tick as the idle data manager: the plug-in's timer
// thread wakes as often as before the first opening, about twenty-two times a second
// and a few more on a loaded machine, never thirty (a watch of its own, four times a
// second but apart from the data manager's, adds eight; the desktop's pointer poll or
// a caret, at ten, twenty; a window still repainting on the display's vertical blank,
// or a view still asking for frames, hundreds), and the OpenGL thread not at all.
// Shown again, the window shows the panel as it was.
TEST(EditorWindowLifetime, AHiddenEditorRendersAndPollsNothingAndShowsAgainAsItWas)
{
    const ShotFolder folder;
    const ProcessResult result =
        PlayScript(folder, TARSINE_BUNDLE_DIR, {"wait 1000", "shot before"},
                   "--close-by-hiding 1 --wakeups 3000 --show-again " + Quoted(folder.File("again.png").string()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    const std::map<int, int> before = WakeupsOf(result, "no-editor", "JUCE Timer");
    const std::map<int, int> hidden = WakeupsOf(result, "closed", "JUCE Timer");
    ASSERT_EQ(before.size(), 2u) << result.mOutput;
    const auto plugin = std::min_element(before.begin(), before.end(),
                                         [](const auto& inA, const auto& inB) { return inA.second < inB.second; });
    ASSERT_EQ(hidden.count(plugin->first), 1u) << result.mOutput;
    EXPECT_LE(hidden.at(plugin->first), plugin->second + 3) << result.mOutput;
    EXPECT_LT(hidden.at(plugin->first), 30) << result.mOutput;
    for (const auto& [thread, rate] : WakeupsOf(result, "closed", "OpenGL Renderer"))
        EXPECT_LE(rate, 1) << "render thread #" << thread << "\n" << result.mOutput;

    const juce::Image shown = LoadShot(folder.File("before.png"));
    const juce::Image again = LoadShot(folder.File("again.png"));
    ASSERT_TRUE(shown.isValid() && again.isValid()) << result.mOutput;
    ASSERT_EQ(again.getBounds(), shown.getBounds());
    int differing = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            differing += IsNear(again.getPixelAt(x, y), shown.getPixelAt(x, y).getARGB(), 8) ? 0 : 1;
    EXPECT_LT(differing, shown.getWidth() * shown.getHeight() / 100) << "pixels unlike the first showing";
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// What the host heard: "begin", "edit" with its value, "end", and of which parameter.
struct HostEvent
{
    std::string mKind;
    float mValue = 0.0f;
    std::string mParameter;
    int mIndex = -1;
};

std::vector<HostEvent> AllHostEvents(const ProcessResult& inResult)
{
    std::vector<HostEvent> events;
    std::istringstream lines(inResult.mOutput);
    std::string line;
    const std::string prefix = "host event: ";
    const std::string indexPrefix = "host event index: ";
    while (std::getline(lines, line))
    {
        if (line.rfind(indexPrefix, 0) == 0 && !events.empty())
        {
            std::istringstream words(line.substr(indexPrefix.size()));
            std::string kind;
            words >> kind >> events.back().mIndex;
            continue;
        }
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream words(line.substr(prefix.size()));
        HostEvent event;
        words >> event.mKind;
        std::getline(words >> std::ws, event.mParameter);
        if (event.mKind == "edit")
        {
            const size_t last = event.mParameter.rfind(' ');
            if (last == std::string::npos)
                continue;
            event.mValue = std::stof(event.mParameter.substr(last + 1));
            event.mParameter.resize(last);
        }
        events.push_back(event);
    }
    return events;
}

// The events of the first parameter heard under that name: a knob that follows it
// may carry the same title.
std::vector<HostEvent> HostEventsOf(const ProcessResult& inResult, const std::string& inParameter)
{
    std::vector<HostEvent> events = AllHostEvents(inResult);
    std::erase_if(events, [&](const HostEvent& inEvent) { return inEvent.mParameter != inParameter; });
    if (!events.empty())
        std::erase_if(events, [index = events.front().mIndex](const HostEvent& inEvent) { return inEvent.mIndex != index; });
    return events;
}

// One gesture of edits that never rise: begin, edits, end. Gives the last value.
float LastValueOfOneFallingGesture(const std::vector<HostEvent>& inEvents)
{
    EXPECT_EQ(inEvents.front().mKind, "begin");
    EXPECT_EQ(inEvents.back().mKind, "end");
    float previous = 1.0f;
    for (size_t i = 1; i + 1 < inEvents.size(); ++i)
    {
        EXPECT_EQ(inEvents[i].mKind, "edit") << i;
        EXPECT_LE(inEvents[i].mValue, previous) << i;
        previous = inEvents[i].mValue;
    }
    return previous;
}

// The parameters whose edits came outside a gesture of their own, or whose gestures
// did not close.
std::set<int> ParametersEditedOutsideTheirGesture(const ProcessResult& inResult)
{
    std::map<int, int> open;
    std::set<int> faulty;
    for (const HostEvent& event : AllHostEvents(inResult))
    {
        int& depth = open[event.mIndex];
        if (event.mKind == "begin")
            ++depth;
        else if (event.mKind == "end" && --depth < 0)
            faulty.insert(event.mIndex);
        else if (event.mKind == "edit" && depth <= 0)
            faulty.insert(event.mIndex);
    }
    for (const auto& [index, depth] : open)
        if (depth != 0)
            faulty.insert(index);
    return faulty;
}

// Per parameter, what the host heard between the mark of that name and the next one.
std::map<int, std::vector<HostEvent>> HostEventsBetweenMarks(const ProcessResult& inResult, const std::string& inMark)
{
    std::map<int, std::vector<HostEvent>> heard;
    bool inside = false;
    for (const HostEvent& event : AllHostEvents(inResult))
    {
        if (event.mKind == "mark")
            inside = event.mParameter == inMark;
        else if (inside && event.mKind != "reread")
            heard[event.mIndex].push_back(event);
    }
    return heard;
}

// Each parameter heard once: one begin, its edits, one end.
void ExpectOneGesturePerParameter(const std::map<int, std::vector<HostEvent>>& inHeard)
{
    for (const auto& [index, events] : inHeard)
    {
        ASSERT_GE(events.size(), 3u) << index;
        EXPECT_EQ(events.front().mKind, "begin") << index;
        EXPECT_EQ(events.back().mKind, "end") << index;
        for (size_t i = 1; i + 1 < events.size(); ++i)
            EXPECT_EQ(events[i].mKind, "edit") << index << " at " << i;
    }
}

// The copy's panel: a toggle on the upper part's oscillator sync at (40, 40, 120, 40),
// a bar knob on its low-pass cutoff at (220, 40, 60, 250) whose value is tagged, a
// list of its first oscillator's ranges at (340, 40, 160, 30), a button at
// (560, 40, 160, 40) opening a pop-up panel at (200, 150, 400, 200), the A/B button
// at (40, 370, 120, 40) and the help line at (20, 440, 760, 40).
class ControlsPanel : public testing::Test
{
protected:
    ControlsPanel() : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept)
    {
        std::filesystem::copy_file(std::filesystem::path(TARSINE_TEST_FIXTURES) / "panels" / "controls_gui.xml",
                                   mBundle.GetResourcesPath() / "tarsine_vst3_gui.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Plays the script in the editor; "shot NAME" writes NAME.png in the test's folder.
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inArguments = {}) const
    {
        return PlayScript(mFolder, mBundle.GetBundlePath().string(), inScript, inArguments, mBundle.Environment());
    }

    juce::Image Shot(const std::string& inName) const { return LoadShot(mFolder.File(inName + ".png")); }

    // The help line then asks the processor for the hovered parameter's text, without
    // the value tag.
    void AskTheProcessorForHelp() const
    {
        const std::filesystem::path panel = mBundle.GetResourcesPath() / "tarsine_vst3_gui.xml";
        std::ifstream in(panel);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string tag = "popup-active=\"1\" popup-bg-color=\"ffe0e0e0\" popup-text-color=\"ff000000\"/>";
        const size_t at = text.find(tag);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, tag.size(),
                     "popup-active=\"0\" multiple_params=\"1\"><multiple_params param=\"TOOLTIP_UPDATE\"/>"
                     "<multiple_params param=\"TOOLTIP_TEXT\"/></messagemanager>");
        std::ofstream(panel, std::ios::trunc) << text;
    }

    // Middle C held for a few seconds, rendered after the script (none: the panel untouched).
    Tone RenderedTone(const std::vector<std::string>& inScript, ProcessResult& outResult) const
    {
        const std::filesystem::path wav = mFolder.File("note.wav");
        const std::string render = "--rate 48000 --block 512 --note 60@" + std::to_string(kNoteStart) +
                                   " --seconds " + std::to_string(kToneSeconds) + " --render " + Quoted(wav.string());
        outResult = inScript.empty()
                        ? RunEditorHost(mBundle.GetBundlePath().string(), render, mBundle.Environment())
                        : Play(inScript, render);
        return MeasureTone(ReadWavLeft(wav.string()), 48000.0);
    }

    BundleCopy mBundle;
    ShotFolder mFolder;
};

constexpr juce::uint32 kToggleOff = 0xff303840u;
constexpr juce::uint32 kToggleOn = 0xff20c040u;
constexpr juce::uint32 kBarEmpty = 0xff283848u;
constexpr juce::uint32 kBarFill = 0xffff4020u;
constexpr juce::uint32 kHelpText = 0xffffff00u;
constexpr juce::uint32 kPopupFill = 0xff40a0ffu;
const juce::Rectangle<int> kHelpLine(20, 440, 760, 40);
constexpr juce::uint32 kValueTag = 0xffe0e0e0u;
const juce::Rectangle<int> kBesideTheKnob(280, 115, 200, 100);

// The panel's suites, on the same stage, so that they run beside each other: what the
// host hears of the user's gestures, and what the panel shows of its controls.
using ControlsPanelGestures = ControlsPanel;
using ControlsPanelHelp = ControlsPanel;
} // namespace

TEST_F(ControlsPanelGestures, AClickOnTheBoundToggleSendsOneGestureWithItsValueAndShowsItOn)
{
    // A loaded machine may take a while to show the click: the shot waits for it.
    const ProcessResult result = Play({"shot off", "click 100 60", "wait 1500", "shot on"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::vector<HostEvent> events = HostEventsOf(result, "Upper Osc 2 Sync");
    ASSERT_EQ(events.size(), 3u) << result.mOutput;
    EXPECT_EQ(events[0].mKind, "begin");
    EXPECT_EQ(events[1].mKind, "edit");
    EXPECT_EQ(events[1].mValue, 1.0f);
    EXPECT_EQ(events[2].mKind, "end");
    EXPECT_TRUE(IsNear(Shot("off").getPixelAt(100, 60), kToggleOff)) << Shot("off").getPixelAt(100, 60).toString();
    EXPECT_TRUE(IsNear(Shot("on").getPixelAt(100, 60), kToggleOn)) << Shot("on").getPixelAt(100, 60).toString();
}

// 200 px down a bar knob of the full range takes 0.8 off the cutoff, which starts open.
TEST_F(ControlsPanelGestures, DraggingTheKnobSendsOrderedEditsInOneGestureAndTheSoundDarkens)
{
    ProcessResult untouched;
    const Tone open = RenderedTone({}, untouched);
    ASSERT_EQ(untouched.mExitCode, 0) << untouched.mOutput;
    ProcessResult dragged;
    const Tone darker = RenderedTone({"drag 250 60 250 260 20", "wait 300", "shot after"}, dragged);
    ASSERT_EQ(dragged.mExitCode, 0) << dragged.mOutput;

    const std::vector<HostEvent> events = HostEventsOf(dragged, "Upper LPF Cutoff");
    ASSERT_GE(events.size(), 4u) << dragged.mOutput;
    const float previous = LastValueOfOneFallingGesture(events);
    EXPECT_NEAR(previous, 0.2f, 0.02f);
    // The hardware knob standing for the cutoff follows it in one gesture of its own,
    // as long as the drag.
    const std::set<int> outside = ParametersEditedOutsideTheirGesture(dragged);
    EXPECT_TRUE(outside.empty()) << testing::PrintToString(outside);
    std::map<int, std::vector<HostEvent>> knob;
    for (const HostEvent& event : AllHostEvents(dragged))
        if (event.mParameter == "Upper LPF Cutoff" && event.mIndex != events.front().mIndex)
            knob[event.mIndex].push_back(event);
    ASSERT_EQ(knob.size(), 1u) << dragged.mOutput;
    ExpectOneGesturePerParameter(knob);

    const juce::Image after = Shot("after");
    EXPECT_TRUE(IsNear(after.getPixelAt(250, 240), kBarEmpty)) << after.getPixelAt(250, 240).toString();
    EXPECT_TRUE(IsNear(after.getPixelAt(250, 285), kBarFill)) << after.getPixelAt(250, 285).toString();

    // The upper octaves lose what the closed filter takes; the lowest keep the note.
    const std::vector<double> before = OctaveBandLevels(open);
    const std::vector<double> now = OctaveBandLevels(darker);
    ASSERT_EQ(before.size(), now.size());
    double highBefore = 0.0;
    double highNow = 0.0;
    for (size_t band = 6; band < before.size(); ++band) // from 3.5 kHz up
    {
        highBefore += std::pow(10.0, before[band] / 10.0);
        highNow += std::pow(10.0, now[band] / 10.0);
    }
    EXPECT_LT(10.0 * std::log10(highNow / highBefore), -6.0) << testing::PrintToString(before) << "\n"
                                                               << testing::PrintToString(now);
    EXPECT_NEAR(StrongestPartial(darker), StrongestPartial(open), StrongestPartial(open) * 0.01);
}

// The A/B button goes back to the state the panel opened with, where the cutoff the
// drag closed is open, and then to the closed one again. The host records each switch
// as the user's edit: one gesture per parameter it writes (the cutoff and the hardware
// knob standing for it), around all its edits.
TEST_F(ControlsPanelGestures, EachABSwitchReachesTheHostAsOneGesturePerParameterItWrites)
{
    const ProcessResult result =
        Play({"value Upper LPF Cutoff", "drag 250 60 250 260 20", "wait 300", "mark back", "click 100 390",
              "wait 800", "mark again", "click 100 390", "wait 800", "mark done"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const float opened = std::stof(result.Value("value Upper LPF Cutoff"));
    const int cutoff = HostEventsOf(result, "Upper LPF Cutoff").front().mIndex;
    for (const auto& [mark, expected] : {std::pair<std::string, float>{"back", opened}, {"again", 0.2f}})
    {
        SCOPED_TRACE(mark);
        const std::map<int, std::vector<HostEvent>> heard = HostEventsBetweenMarks(result, mark);
        ASSERT_EQ(heard.count(cutoff), 1u) << result.mOutput;
        ExpectOneGesturePerParameter(heard);
        EXPECT_NEAR(heard.at(cutoff)[heard.at(cutoff).size() - 2].mValue, expected, 0.02f);
    }
    EXPECT_TRUE(ParametersEditedOutsideTheirGesture(result).empty()) << result.mOutput;
}

// The menu is asynchronous: the choice reaches the host after the plug-in's callback.
// Each key waits for the menu to show or go, as a user sees it.
TEST_F(ControlsPanelGestures, AnEntryChosenFromTheListsMenuReachesTheHostAsItsValue)
{
    const std::string kMenuShown = "untilnot 420 150 ff1e2a38";
    const std::string kMenuGone = "until 420 150 ff1e2a38";
    const ProcessResult result =
        Play({"shot closed", "click 420 55", kMenuShown, "key Escape", kMenuGone, "click 420 55", kMenuShown,
              "shot menu", "key Down", "key Down", "key Down", "key Return", "untilended Upper Osc 1 Range",
              kMenuGone, "shot chosen"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    // The dismissed menu wrote nothing; of "16'", "8'" (held), "4'" and "2'", the third.
    const std::vector<HostEvent> events = HostEventsOf(result, "Upper Osc 1 Range");
    ASSERT_EQ(events.size(), 3u) << result.mOutput;
    EXPECT_EQ(events[0].mKind, "begin");
    EXPECT_EQ(events[1].mKind, "edit");
    EXPECT_NEAR(events[1].mValue, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(events[2].mKind, "end");
    // The menu lies below the list, over the panel, and is gone once chosen.
    const juce::Rectangle<int> belowTheList(340, 100, 160, 100);
    EXPECT_EQ(CountNear(Shot("closed"), belowTheList, kPanelBackground, 4), belowTheList.getWidth() * belowTheList.getHeight());
    EXPECT_LT(CountNear(Shot("menu"), belowTheList, kPanelBackground, 4), belowTheList.getWidth() * belowTheList.getHeight() / 2);
    EXPECT_EQ(CountNear(Shot("chosen"), belowTheList, kPanelBackground, 4), belowTheList.getWidth() * belowTheList.getHeight());
}

// The line names the hovered knob; its value tag, a window of its own, shows beside it
// once its delay has run out. (How soon is the widgets' own tests' matter: screenshots
// of a loaded machine cannot tell 350 ms.)
TEST_F(ControlsPanelHelp, HoveringTheKnobNamesItInTheHelpLineAndTagsItsValueAndEditsNothing)
{
    const ProcessResult result = Play({"shot away", "move 250 200", "wait 2000", "shot over"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(CountNear(Shot("away"), kHelpLine, kHelpText, 40), 0);
    EXPECT_EQ(CountNear(Shot("away"), kBesideTheKnob, kValueTag, 4), 0);
    // The letters of "Upper LPF Cutoff" in the line's colour.
    EXPECT_GT(CountNear(Shot("over"), kHelpLine, kHelpText, 40), 300);
    EXPECT_GT(CountNear(Shot("over"), kBesideTheKnob, kValueTag, 4), 1000);
    EXPECT_TRUE(HostEventsOf(result, "Upper LPF Cutoff").empty()) << result.mOutput;
}

// With the pointer resting on the knob, the value the host automates reaches its tag
// on the screen: the help follows the value without the pointer moving.
TEST_F(ControlsPanelHelp, TheValueTagOfTheRestingPointersKnobFollowsTheHostsAutomation)
{
    const std::string tag = "280 115 200 100";
    const ProcessResult result = Play({"move 250 200", "untiltext " + tag, "wait 1000", "shot before", "keep " + tag,
                                       "automate 0.9 Upper LPF Cutoff", "untilchanged " + tag, "shot after"},
                                      "--live-audio 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_GT(CountNear(Shot("before"), kBesideTheKnob, kValueTag, 4), 1000);
    EXPECT_GT(CountNear(Shot("after"), kBesideTheKnob, kValueTag, 4), 1000);
}

// The line waits for the processor's answer ("Upper LPF Cutoff: 16050.00 Hz"), which
// comes only while the host's audio engine runs.
TEST_F(ControlsPanelHelp, TheHelpLineShowsTheProcessorsAnswerOnceTheEngineRuns)
{
    AskTheProcessorForHelp();
    for (const bool live : {false, true})
    {
        const ProcessResult result = Play({"move 250 200", "wait 1500", "shot over"},
                                          std::string("--live-audio ") + (live ? "1" : "0"));
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        const int letters = CountNear(Shot("over"), kHelpLine, kHelpText, 40);
        if (live)
            EXPECT_GT(letters, 300);
        else
            EXPECT_EQ(letters, 0);
        EXPECT_TRUE(HostEventsOf(result, "Upper LPF Cutoff").empty()) << result.mOutput;
    }
}

// The pop-up lies over the panel's opaque background, which the darkening shade
// covers beside it.
TEST_F(ControlsPanelHelp, TheButtonOpensThePopUpPanelAndAClickBesideItClosesIt)
{
    const ProcessResult result =
        Play({"click 640 60", "wait 600", "shot open", "click 100 300", "wait 600", "shot closed"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image open = Shot("open");
    const juce::Image closed = Shot("closed");
    EXPECT_TRUE(IsNear(open.getPixelAt(400, 250), kPopupFill)) << open.getPixelAt(400, 250).toString();
    EXPECT_TRUE(IsNear(open.getPixelAt(100, 300), kShadedBackground)) << open.getPixelAt(100, 300).toString();
    EXPECT_TRUE(IsNear(closed.getPixelAt(400, 250), kPanelBackground)) << closed.getPixelAt(400, 250).toString();
    EXPECT_TRUE(IsNear(closed.getPixelAt(100, 300), kPanelBackground)) << closed.getPixelAt(100, 300).toString();
}

// Each tab's page has a fill of its own; the wave list starts on its second entry.
TEST_F(ControlsPanelGestures, ATabClickWritesTheListParameterInOneGestureAndShowsItsPage)
{
    constexpr juce::uint32 kPageFills[] = {0xff20a040u, 0xffa04020u, 0xff2040a0u, 0xffa0a020u};
    const juce::Point<int> page(700, 200);
    const ProcessResult result = Play({"shot start", "mark last", "click 730 125", "wait 600", "shot last",
                                       "mark first", "click 580 125", "wait 600", "shot first"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const std::vector<HostEvent> events = HostEventsOf(result, "Upper Osc 1 Wave");
    ASSERT_EQ(events.size(), 6u) << result.mOutput;
    const std::pair<const char*, float> expected[] = {{"begin", 0.0f}, {"edit", 1.0f}, {"end", 0.0f},
                                                      {"begin", 0.0f}, {"edit", 0.0f}, {"end", 0.0f}};
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].mKind, expected[i].first) << i;
        if (events[i].mKind == "edit")
            EXPECT_FLOAT_EQ(events[i].mValue, expected[i].second) << i;
    }
    const std::pair<const char*, juce::uint32> shown[] = {
        {"start", kPageFills[1]}, {"last", kPageFills[3]}, {"first", kPageFills[0]}};
    for (const auto& [shot, fill] : shown)
        EXPECT_TRUE(IsNear(Shot(shot).getPixelAt(page.x, page.y), fill))
            << shot << ": " << Shot(shot).getPixelAt(page.x, page.y).toString();
}

// A panel under the layout-debug strip, for a user whose database cannot be opened: a
// file stands where the presets folder goes. The browser then lists the factory bank
// from a copy of its own, so Rebuild builds the panel again, which starts on its first
// tab. The host plays the whole script: the editor stays open after the press and a
// later click on a tab shows its page; the file is left as it was.
TEST(EditorWindowRebuild, RebuildWithoutAPresetBrowserKeepsTheEditorAnsweringClicks)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    std::filesystem::copy_file(std::filesystem::path(TARSINE_TEST_FIXTURES) / "panels" / "debug_tabs_gui.xml",
                               bundle.GetResourcesPath() / "tarsine_vst3_gui.xml",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path presets = bundle.GetDataHome() / "Brevoni" / "Presets";
    std::filesystem::create_directories(presets.parent_path());
    std::ofstream(presets) << "not a folder";
    const ShotFolder folder;
    // The Rebuild button at (652, 0, 100, 30) of the strip; the tab buttons at
    // (20, 20), (100, 20) and (180, 20) of the panel, 60 x 30, their pages at (20, 80).
    constexpr juce::uint32 kPageFills[] = {0xff20a040u, 0xffa04020u, 0xff2040a0u};
    const juce::Point<int> page(150, 180);
    const ProcessResult result = PlayScript(folder, bundle.GetBundlePath().string(),
                                            {"click 130 65", "wait 1000", "shot before", "click 700 15",
                                             "wait 1500", "shot rebuilt", "click 210 65", "wait 1000", "shot tab"},
                                            {}, bundle.Environment());
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("events played"), "yes");
    EXPECT_TRUE(std::filesystem::is_regular_file(presets));
    const std::pair<const char*, juce::uint32> shown[] = {
        {"before", kPageFills[1]}, {"rebuilt", kPageFills[0]}, {"tab", kPageFills[2]}};
    for (const auto& [shot, fill] : shown)
    {
        const juce::Image image = LoadShot(folder.File(std::string(shot) + ".png"));
        ASSERT_TRUE(image.isValid()) << shot;
        EXPECT_TRUE(IsNear(image.getPixelAt(page.x, page.y), fill))
            << shot << ": " << image.getPixelAt(page.x, page.y).toString();
    }
}
} // namespace TarsineTest

namespace TarsineTest
{
// A script the host cannot play is refused before anything starts, naming its line:
// a test whose script were half ignored would check nothing.
TEST(TestHostEventScript, TheHostRefusesAnEventScriptItCannotPlay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"jump 10 10\n", "event script line 1: unknown command jump"},
        {"# a comment\n\nmove 10\n", "event script line 3: move takes 2 numbers"},
        {"click 10 x\n", "event script line 1: not a whole number: x"},
        {"wait 10ms\n", "event script line 1: not a whole number: 10ms"},
        {"shot\n", "event script line 1: shot needs a text"},
        {"note 60 0\n", "event script line 1: note takes 3 numbers"},
    };
    for (const auto& [script, message] : cases)
    {
        const ShotFolder folder;
        std::ofstream(folder.File("events.txt")) << script;
        const ProcessResult result = RunCommand(Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) +
                                                " --editor 1 --events " + Quoted(folder.File("events.txt").string()));
        EXPECT_EQ(result.mExitCode, 8) << script << result.mOutput;
        EXPECT_NE(result.mOutput.find(message), std::string::npos) << script << result.mOutput;
    }
    const ShotFolder folder;
    const ProcessResult missing = RunCommand(Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(TARSINE_BUNDLE_DIR) +
                                             " --editor 1 --events " + Quoted(folder.File("none.txt").string()));
    EXPECT_EQ(missing.mExitCode, 8) << missing.mOutput;
    EXPECT_NE(missing.mOutput.find("cannot read the event script"), std::string::npos) << missing.mOutput;
}

// The shipped panel at 125%: the upper part's cutoff knob at (99, 348, 55, 55), centred
// on (126, 375), whose ring (radius 27.5, 0.3 of it thick) is full at the cutoff's
// default of 1. A drag 200 px down turns it down to 0.2 in one gesture of falling
// values, the end of its arc goes dark, and the held note's spectrum sinks.
TEST(EditorWindowShippedKnob, TheShippedCutoffKnobTurnsDownInOneGestureItsArcFollowsAndTheSoundDarkens)
{
    constexpr juce::uint32 kArc = 0xff60c0f0u;
    constexpr juce::uint32 kRing = 0xff141c26u;
    // The middle of the ring at the value 0.95, on the lower right.
    const juce::Point<int> nearTheTop(142, 392);
    const ShotFolder folder;
    const auto render = [&folder](const std::vector<std::string>& inScript, ProcessResult& outResult) {
        const std::filesystem::path wav = folder.File("note.wav");
        const std::string arguments = "--rate 48000 --block 512 --note 60@" + std::to_string(kNoteStart) +
                                      " --seconds " + std::to_string(kToneSeconds) + " --render " +
                                      Quoted(wav.string());
        outResult = PlayScript(folder, TARSINE_BUNDLE_DIR, inScript, arguments);
        return MeasureTone(ReadWavLeft(wav.string()), 48000.0);
    };
    ProcessResult untouched;
    const Tone open = render({"shot before"}, untouched);
    ASSERT_EQ(untouched.mExitCode, 0) << untouched.mOutput;
    ProcessResult result;
    const Tone darker = render({"drag 126 375 126 575 20", "move 5 5", "wait 300", "shot after"}, result);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    const std::vector<HostEvent> events = HostEventsOf(result, "Upper LPF Cutoff");
    ASSERT_GE(events.size(), 3u) << result.mOutput;
    EXPECT_NEAR(LastValueOfOneFallingGesture(events), 0.2f, 0.02f);
    const std::set<int> outside = ParametersEditedOutsideTheirGesture(result);
    EXPECT_TRUE(outside.empty()) << testing::PrintToString(outside);
    const juce::Image before = LoadShot(folder.File("before.png"));
    const juce::Image after = LoadShot(folder.File("after.png"));
    ASSERT_TRUE(before.isValid() && after.isValid());
    EXPECT_TRUE(IsNear(before.getPixelAt(nearTheTop.x, nearTheTop.y), kArc))
        << before.getPixelAt(nearTheTop.x, nearTheTop.y).toString();
    EXPECT_TRUE(IsNear(after.getPixelAt(nearTheTop.x, nearTheTop.y), kRing))
        << after.getPixelAt(nearTheTop.x, nearTheTop.y).toString();

    EXPECT_LT(SpectralCentroid(darker), SpectralCentroid(open) * 0.8)
        << SpectralCentroid(darker) << " from " << SpectralCentroid(open);
    EXPECT_NEAR(StrongestPartial(darker), StrongestPartial(open), StrongestPartial(open) * 0.01);
}

namespace
{
// The host lists every parameter, or only those it can automate (false, true).
class EditorWindowHostEdits : public testing::TestWithParam<bool>
{
};
} // namespace

// Opening and closing the editor is no edit of the user's: whatever the instance holds
// and whichever parameters the host lists, the host hears no gesture and no edit.
TEST_P(EditorWindowHostEdits, OpeningAndClosingTheEditorSendsTheHostNoEdit)
{
    const std::string preset = Quoted((std::filesystem::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources" / "preset" /
                                       "Tarsine Synth3" / "Factory" / "Factory" / "Acid Squelch")
                                          .string());
    const std::string listed = GetParam() ? " --listed-params automatable" : "";
    for (const std::string& arguments : std::vector<std::string>{listed, "--preset " + preset + listed})
    {
        const ShotFolder folder;
        const ProcessResult result = PlayScript(folder, TARSINE_BUNDLE_DIR, {"wait 3000"}, arguments);
        ASSERT_EQ(result.mExitCode, 0) << arguments << "\n" << result.mOutput;
        ASSERT_NE(result.mOutput.find("host event: mark editor closing"), std::string::npos) << result.mOutput;
        for (const HostEvent& event : AllHostEvents(result))
            EXPECT_TRUE(event.mKind == "mark" || event.mKind == "reread")
                << arguments << ": " << event.mKind << " " << event.mParameter;
    }
}

// Each listing a suite of its own, so that they run beside each other.
INSTANTIATE_TEST_SUITE_P(EveryParameterListed, EditorWindowHostEdits, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(AutomatableParametersListed, EditorWindowHostEdits, testing::Values(true));

// A knob turned shows its value in a tag, a window of its own; the editor closed
// right after takes it along, whether the host ends the view or only hides its window:
// a second later no window of the plug-in is on screen.
TEST(EditorWindowValueTag, TheValueTagOfATurnedKnobGoesWithTheEditor)
{
    for (const char* closing : {"--close-by-hiding 0", "--close-by-hiding 1"})
    {
        SCOPED_TRACE(closing);
        const ShotFolder folder;
        const ProcessResult result = PlayScript(folder, TARSINE_BUNDLE_DIR, {"drag 126 375 126 425 10", "wait 450"},
                                                std::string("--windows-check 1 ") + closing);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        EXPECT_EQ(result.Value("windows mapped before close"), "2") << "the editor and the tag";
        EXPECT_EQ(result.Value("windows mapped after close"), "0");
    }
}

// GLOBAL's VOICES display shows the default 32 voices as " 32": each glyph of its digit
// strip, a seven-segment digit, whole at 100% and at 200%, its top and bottom segments
// too.
TEST(EditorWindowPanel, TheVoicesDisplayShowsEverySegmentOfItsDigits)
{
    struct Segment
    {
        char mName;
        double mX;
        double mY;
    };
    // Each segment's middle in the glyph's own drawing (60 x 100, slanted by 6 degrees).
    const Segment segments[] = {{'a', 34.9, 10}, {'b', 48.0, 29}, {'c', 43.3, 73}, {'d', 26.5, 90},
                                {'e', 13.3, 73}, {'f', 18.0, 29}, {'g', 30.7, 50}};
    const std::pair<char, std::string> digits[] = {{'3', "abcdg"}, {'2', "abdeg"}};
    for (const auto& [screen, scale] : {std::pair<std::string, int>{"1280x800", 1}, {"2560x1600", 2}})
    {
        SCOPED_TRACE(screen);
        const ShotFolder folder;
        std::ofstream(folder.File("events.txt"))
            << "click " << 1011 * scale << " " << 128 * scale << "\nwait 1000\nshot " << folder.File("global.png").string()
            << "\n";
        const ProcessResult result =
            RunEditorHost(TARSINE_BUNDLE_DIR, "--editor 1 --events " + Quoted(folder.File("events.txt").string()), {},
                          screen);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        const juce::Image shot = LoadShot(folder.File("global.png"));
        ASSERT_TRUE(shot.isValid());
        // The display (64 x 22 at 100%) and its glyphs, placed as the display places them.
        const juce::Rectangle<int> display(143 * scale, 185 * scale, 64 * scale, 22 * scale);
        const int glyphHeight = 16 * scale;
        const int glyphWidth = static_cast<int>(std::lround(glyphHeight * 0.6));
        const int middle = display.getWidth() * 85 / 100;
        const int margin = display.getWidth() * 75 / 1000;
        const int lefts[] = {margin + (middle - glyphWidth) / 2, margin + middle - glyphWidth};
        const int top = display.getY() + (display.getHeight() - glyphHeight) / 2;
        for (int place = 0; place < 2; ++place)
            for (const Segment& segment : segments)
            {
                if (digits[place].second.find(segment.mName) == std::string::npos)
                    continue;
                const int x = display.getX() + lefts[place] + static_cast<int>(segment.mX * glyphWidth / 60.0);
                const int y = top + static_cast<int>(segment.mY * glyphHeight / 100.0);
                int brightest = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        brightest = std::max(brightest, int(shot.getPixelAt(x + dx, y + dy).getBlue()));
                EXPECT_GT(brightest, 150) << digits[place].first << " segment " << segment.mName << " at " << x << ","
                                          << y;
            }
    }
}

// The host's automation of the cutoff turns the knob: at a quarter, the arc covers
// eight o'clock and no longer the top left. While it plays, the engine running, the
// host hears no gesture or edit of any parameter from the plug-in: the hardware knob
// standing for the cutoff follows it in the host's view, which the host reads again.
TEST(EditorWindowShippedKnob, TheHostsAutomationOfTheCutoffTurnsTheShippedKnob)
{
    constexpr juce::uint32 kArc = 0xff60c0f0u;
    constexpr juce::uint32 kRing = 0xff141c26u;
    const juce::Point<int> eightOClock(106, 387);
    const juce::Point<int> topLeft(110, 360);
    const ShotFolder folder;
    const ProcessResult result = PlayScript(
        folder, TARSINE_BUNDLE_DIR,
        {"shot before", "mark automation", "automate 0.5 Upper LPF Cutoff", "wait 300", "automate 0.4 Upper LPF Cutoff",
         "wait 300", "automate 0.25 Upper LPF Cutoff", "wait 1500", "shot after", "value Upper LPF Cutoff", "mark done"},
        "--live-audio 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_TRUE(HostEventsBetweenMarks(result, "automation").empty()) << result.mOutput;
    EXPECT_FLOAT_EQ(std::stof(result.Value("value Upper LPF Cutoff")), 0.25f);
    const size_t knob = result.mOutput.find("value Upper LPF Cutoff #");
    ASSERT_NE(knob, std::string::npos) << result.mOutput;
    EXPECT_NEAR(std::stof(result.mOutput.substr(result.mOutput.find(": ", knob) + 2)), 0.25f, 1e-4f) << result.mOutput;
    const juce::Image before = LoadShot(folder.File("before.png"));
    const juce::Image after = LoadShot(folder.File("after.png"));
    ASSERT_TRUE(before.isValid() && after.isValid());
    for (const juce::Point<int> point : {eightOClock, topLeft})
        EXPECT_TRUE(IsNear(before.getPixelAt(point.x, point.y), kArc)) << before.getPixelAt(point.x, point.y).toString();
    EXPECT_TRUE(IsNear(after.getPixelAt(eightOClock.x, eightOClock.y), kArc))
        << after.getPixelAt(eightOClock.x, eightOClock.y).toString();
    EXPECT_TRUE(IsNear(after.getPixelAt(topLeft.x, topLeft.y), kRing)) << after.getPixelAt(topLeft.x, topLeft.y).toString();
    // What follows the cutoff (a hardware knob standing for it) sends the host no edit.
    const std::set<int> outside = ParametersEditedOutsideTheirGesture(result);
    EXPECT_TRUE(outside.empty()) << testing::PrintToString(outside);
}

namespace
{
// The frame of the "live audio mark NAME: FRAME" line; -1 without one.
long LiveAudioFrame(const ProcessResult& inResult, const std::string& inName)
{
    const std::string prefix = "live audio mark " + inName + ": ";
    const size_t at = inResult.mOutput.find(prefix);
    return at == std::string::npos ? -1 : std::stol(inResult.mOutput.substr(at + prefix.size()));
}
} // namespace

// The cutoff knob learnt on controller 74 as above: controller 74 moved to 10 then
// moves the host's own "Upper LPF Cutoff" (not only the hardware knob that carries
// the same title) to 10/127 soon after, and the host hears no gesture or edit of the
// plug-in's for it: the user did not edit it in the panel. (The script's settling and
// its 50 ms polls make the measure of how soon coarse.)
TEST(EditorWindowMidiLearn, ALearntControllerMovesTheHostsValueOfItsParameterWithoutAGesture)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const ShotFolder folder;
    const ProcessResult result = PlayScript(
        folder, bundle.GetBundlePath().string(),
        {"wait 500", "click 1187 60", "wait 800", "click 126 375", "wait 800", "cc 74 0 64",
         "untilvalue 0.503937 Upper LPF Cutoff", "click 1187 60", "wait 1000", "mark moved", "cc 74 0 10",
         "untilvalue 0.0787402 Upper LPF Cutoff", "mark heard", "value Upper LPF Cutoff"},
        "--live-audio 1", bundle.Environment());
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_NEAR(std::stof(result.Value("value Upper LPF Cutoff")), 10.0f / 127.0f, 0.002f);
    const long moved = LiveAudioFrame(result, "moved");
    const long heard = LiveAudioFrame(result, "heard");
    ASSERT_GE(moved, 0) << result.mOutput;
    EXPECT_LE(heard - moved, 48000 / 2) << "frames between the controller and the host's value";
    const std::vector<HostEvent> events = AllHostEvents(result);
    const auto mark = std::find_if(events.begin(), events.end(), [](const HostEvent& inEvent) {
        return inEvent.mKind == "mark" && inEvent.mParameter == "moved";
    });
    ASSERT_NE(mark, events.end()) << result.mOutput;
    // The host's own edit of the controller's helper is all it records.
    EXPECT_TRUE(std::all_of(mark, events.end(), [](const HostEvent& inEvent) {
        return inEvent.mKind == "mark" || inEvent.mKind == "reread" ||
               (inEvent.mKind == "edit" && inEvent.mParameter.rfind("MIDI CC helper", 0) == 0);
    })) << result.mOutput;
}


namespace
{
// Each pixel the mean of the screenshot's pixels it covers (without JUCE's graphics,
// whose caches would outlive the test).
juce::Image ScaledTo(const juce::Image& inShot, int inWidth, int inHeight)
{
    juce::Image scaled(juce::Image::RGB, inWidth, inHeight, false);
    for (int y = 0; y < inHeight; ++y)
        for (int x = 0; x < inWidth; ++x)
        {
            const int left = x * inShot.getWidth() / inWidth;
            const int right = std::max(left + 1, (x + 1) * inShot.getWidth() / inWidth);
            const int top = y * inShot.getHeight() / inHeight;
            const int bottom = std::max(top + 1, (y + 1) * inShot.getHeight() / inHeight);
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int sourceY = top; sourceY < bottom; ++sourceY)
                for (int sourceX = left; sourceX < right; ++sourceX)
                {
                    const juce::Colour colour = inShot.getPixelAt(sourceX, sourceY);
                    red += colour.getRed();
                    green += colour.getGreen();
                    blue += colour.getBlue();
                }
            const int count = (right - left) * (bottom - top);
            scaled.setPixelAt(x, y, juce::Colour(juce::uint8(red / count), juce::uint8(green / count),
                                                 juce::uint8(blue / count)));
        }
    return scaled;
}

// The screenshot scaled to the 100% size, so that every resolution compares with the
// same layout: the share of pixels further than inTolerance from the baseline's.
double ShareOfDifferentPixels(const juce::Image& inShot, const juce::Image& inBaseline, int inTolerance)
{
    const juce::Image scaled = ScaledTo(inShot, inBaseline.getWidth(), inBaseline.getHeight());
    int different = 0;
    for (int y = 0; y < inBaseline.getHeight(); ++y)
        for (int x = 0; x < inBaseline.getWidth(); ++x)
            different += IsNear(scaled.getPixelAt(x, y), inBaseline.getPixelAt(x, y).getARGB(), inTolerance) ? 0 : 1;
    return double(different) / double(inBaseline.getWidth() * inBaseline.getHeight());
}
} // namespace

// UPPER SYNTH's two envelope editors at the 100% size: attack, decay to the sustain,
// release down to zero, each point with its handle.
const juce::Rectangle<int> kEnvelopeEditors(18, 455, 1165, 201);

namespace
{
// A display, the size the editor opens at on it, and the baseline of that size.
struct Resolution
{
    const char* mScreen;
    const char* mSize;
    const char* mBaseline;
};

class EditorWindowResolution : public testing::TestWithParam<Resolution>
{
};
} // namespace

// The editor opens at the largest size the display fits, frame included; a display
// narrower than the 100% size shows that size scaled down to its width, never the
// hard-to-read 75%. Each size
// shows the panel at rest, the pointer over no control (no value tag, no help line),
// as its baseline does (tests/tarsine/baselines, at the 100% size); a text's edges
// and the load meter may differ. Every size draws the envelopes as the 100% size's
// baseline does, handles and all. TARSINE_UPDATE_BASELINES=1 writes the baselines
// afresh.
TEST_P(EditorWindowResolution, OpensAtTheSizeItsBaselineShows)
{
    const auto& [screen, size, name] = GetParam();
    const std::filesystem::path baselines = std::filesystem::path(TARSINE_TEST_FIXTURES).parent_path() / "baselines";
    const ShotFolder folder;
    // The pointer starts in the middle of the screen, over some control.
    std::ofstream(folder.File("rest.txt")) << "move 2 2\nwait 800\n";
    const ProcessResult result = RunEditorHost(TARSINE_BUNDLE_DIR,
                                               "--editor 1 --events " + Quoted(folder.File("rest.txt").string())
                                                   + " --screenshot " + Quoted(folder.Shot().string()),
                                               {}, screen);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("editor size"), size) << screen;
    const juce::Image shot = LoadShot(folder.Shot());
    ASSERT_TRUE(shot.isValid()) << screen;
    if (std::getenv("TARSINE_UPDATE_BASELINES") != nullptr)
    {
        juce::File file((baselines / name).string());
        file.deleteFile();
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(stream.openedOk() && juce::PNGImageFormat().writeImageToStream(ScaledTo(shot, 1200, 760), stream));
        return;
    }
    const juce::Image baseline = LoadShot(baselines / name);
    ASSERT_TRUE(baseline.isValid()) << name;
    EXPECT_LT(ShareOfDifferentPixels(shot, baseline, 40), 0.01) << name;
    const juce::Image reference = LoadShot(baselines / "panel-100.png");
    ASSERT_TRUE(reference.isValid());
    EXPECT_LT(ShareOfDifferentPixels(ScaledTo(shot, 1200, 760).getClippedImage(kEnvelopeEditors),
                                     reference.getClippedImage(kEnvelopeEditors), 60),
              0.03)
        << name;
}

namespace
{
std::string ResolutionName(const testing::TestParamInfo<Resolution>& inInfo)
{
    return "Screen" + std::string(inInfo.param.mScreen);
}
} // namespace

// The sizes in two suites, which run beside each other.
INSTANTIATE_TEST_SUITE_P(SmallScreens, EditorWindowResolution,
                         testing::Values(Resolution{"1024x768", "1024x649", "panel-100-scaled-down.png"},
                                         Resolution{"1280x800", "1200x760", "panel-100.png"},
                                         Resolution{"1920x1080", "1500x950", "panel-125.png"}),
                         ResolutionName);
INSTANTIATE_TEST_SUITE_P(LargeScreens, EditorWindowResolution,
                         testing::Values(Resolution{"2000x1250", "1800x1140", "panel-150.png"},
                                         Resolution{"2200x1420", "2100x1330", "panel-175.png"},
                                         Resolution{"2560x1600", "2400x1520", "panel-200.png"}),
                         ResolutionName);

// The effect pages at 125% as a player chooses types: each line or unit shows the
// controls of its chosen type, named, and a line of no effect its type choice alone
// (baselines effects-*.png at the 100% size). The host's type parameters follow.
TEST(EditorWindowEffectPages, TheEffectPagesShowTheControlsOfTheTypesTheHostChose)
{
    const ShotFolder folder;
    const ProcessResult result = PlayScript(
        folder, TARSINE_BUNDLE_DIR,
        {"move 2 2", "click 526 161", "automate 0.2 Upper Effect 1 Type", "automate 0.6 Upper Effect 2 Type",
         "wait 800", "move 2 2", "wait 400", "shot effects-upper", "click 1116 161", "wait 800", "move 2 2",
         "wait 400", "shot effects-lower", "click 1411 161", "automate 0.5 FX 1 Type", "automate 0.75 FX 2 Type",
         "wait 800", "move 2 2", "wait 400", "shot effects-stereo", "value Upper Effect 2 Type", "value FX 2 Type"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_NEAR(std::stof(result.Value("value Upper Effect 2 Type")), 0.6f, 1e-3f);
    EXPECT_NEAR(std::stof(result.Value("value FX 2 Type")), 0.75f, 1e-3f);
    const std::filesystem::path baselines = std::filesystem::path(TARSINE_TEST_FIXTURES).parent_path() / "baselines";
    for (const char* name : {"effects-upper.png", "effects-lower.png", "effects-stereo.png"})
    {
        const juce::Image shot = LoadShot(folder.File(name));
        ASSERT_TRUE(shot.isValid()) << name;
        if (std::getenv("TARSINE_UPDATE_BASELINES") != nullptr)
        {
            juce::File file((baselines / name).string());
            file.deleteFile();
            juce::FileOutputStream stream(file);
            ASSERT_TRUE(stream.openedOk()
                        && juce::PNGImageFormat().writeImageToStream(ScaledTo(shot, 1200, 760), stream));
            continue;
        }
        const juce::Image baseline = LoadShot(baselines / name);
        ASSERT_TRUE(baseline.isValid()) << name;
        EXPECT_LT(ShareOfDifferentPixels(shot, baseline, 40), 0.01) << name;
    }
}
} // namespace TarsineTest
