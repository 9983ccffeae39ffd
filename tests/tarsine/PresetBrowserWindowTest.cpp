// The shipped panel's preset browser, toolbar and information panel, played by a
// real VST3 host (tarsine_test_host) on a display of its own, over a small factory
// bank of the test's own in a copy of the bundle. The display is 1280 x 800, so the
// editor opens at the 100% size and the points below are the description's own.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetRowReaders.h"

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
namespace fs = std::filesystem;
using Brevoni::JuceBrevoniLib::PresetData;

struct BankPreset
{
    const char* mName;
    const char* mType;
    float mBalance;
};

// The test's own factory bank, beside the factory's Default.
const BankPreset kBank[] = {{"Deep Bass", "Bass", 0.1f},  {"Rubber", "Bass", 0.2f},    {"Bassoon Pad", "Pad", 0.3f},
                            {"Glass Keys", "Keys", 0.4f}, {"Night Pad", "Pad", 0.6f}, {"Solar Lead", "Lead", 0.7f}};

// The share of the crop's pixels further than 40 from the baseline's.
double ShareOfDifferentPixels(const juce::Image& inShot, juce::Rectangle<int> inCrop, const juce::Image& inBaseline)
{
    if (inBaseline.getBounds() != inCrop.withZeroOrigin())
        return 1.0;
    int different = 0;
    for (int y = 0; y < inCrop.getHeight(); ++y)
        for (int x = 0; x < inCrop.getWidth(); ++x)
        {
            const juce::Colour seen = inShot.getPixelAt(inCrop.getX() + x, inCrop.getY() + y);
            const juce::Colour kept = inBaseline.getPixelAt(x, y);
            different += std::abs(seen.getRed() - kept.getRed()) > 40 || std::abs(seen.getGreen() - kept.getGreen()) > 40 ||
                                 std::abs(seen.getBlue() - kept.getBlue()) > 40
                             ? 1
                             : 0;
        }
    return double(different) / double(inCrop.getWidth() * inCrop.getHeight());
}


std::vector<std::string> operator+(std::vector<std::string> inFirst, const std::vector<std::string>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

// A bundle whose factory bank is only the Default preset and the presets above, each
// the Default with its own name, type and balance; and the user's folders, which outlive
// the host's runs as a user's do between sessions.
class PresetBrowserWindow : public testing::Test
{
protected:
    PresetBrowserWindow() : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept)
    {
        const fs::path presets = mBundle.GetResourcesPath() / "preset";
        const fs::path factory = presets / "Tarsine Synth3" / "Factory" / "Factory";
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile((factory / "Default").string(), preset, false, false));
        // The shipped bank gives way to this one, whose rows the scripts know.
        std::vector<fs::path> shipped;
        for (const auto& entry : fs::recursive_directory_iterator(presets))
            if (entry.is_regular_file() && entry.path() != factory / "Default")
                shipped.push_back(entry.path());
        for (const fs::path& path : shipped)
            fs::remove(path);
        for (const BankPreset& entry : kBank)
        {
            preset.mId.mName = entry.mName;
            preset.mId.mType = entry.mType;
            preset.mParams["Balance"] = entry.mBalance;
            EXPECT_TRUE(PresetData::SaveToFileFromFullPath(preset, (factory / entry.mName).string())) << entry.mName;
        }
    }

    // Plays the script once the editor shows; "shot NAME" writes NAME.png.
    ProcessResult Play(const std::vector<std::string>& inScript) const
    {
        const fs::path script = mFolder.File("events.txt");
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << (line.rfind("shot ", 0) == 0 ? "shot " + mFolder.File(line.substr(5) + ".png").string() : line)
                 << "\n";
        file.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        return RunCommand(mBundle.Environment() + "ASAN_OPTIONS=" +
                          Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") +
                          " xvfb-run -a -n " + std::to_string(200 + getpid() % 700) +
                          " -s '-screen 0 1280x800x24 -nolisten tcp' " + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                          Quoted(mBundle.GetBundlePath().string()) + " --editor 1 --events " +
                          Quoted(script.string()));
    }

    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File(mFolder.File(inName + ".png").string()));
    }

    struct Baseline
    {
        const char* mShot;
        const char* mName;
        juce::Rectangle<int> mCrop;
    };

    // Each crop of a shot looks as its baseline (tests/tarsine/baselines) shows it;
    // TARSINE_UPDATE_BASELINES=1 writes them afresh.
    void ExpectBaselines(const std::vector<Baseline>& inBaselines) const
    {
        const fs::path baselines = fs::path(TARSINE_TEST_FIXTURES).parent_path() / "baselines";
        const bool update = std::getenv("TARSINE_UPDATE_BASELINES") != nullptr;
        for (const auto& [shot, name, crop] : inBaselines)
        {
            const juce::Image image = Shot(shot);
            ASSERT_TRUE(image.isValid()) << shot;
            if (update)
            {
                juce::File file((baselines / name).string());
                file.deleteFile();
                juce::FileOutputStream stream(file);
                ASSERT_TRUE(stream.openedOk() &&
                            juce::PNGImageFormat().writeImageToStream(image.getClippedImage(crop), stream));
                continue;
            }
            const juce::Image baseline = juce::ImageFileFormat::loadFrom(juce::File((baselines / name).string()));
            ASSERT_TRUE(baseline.isValid()) << name;
            EXPECT_LT(ShareOfDifferentPixels(image, crop, baseline), 0.01) << name;
        }
    }

    BundleCopy mBundle;
    class Folder
    {
    public:
        Folder() : mPath(TestSupport::UniqueTempPath("tarsine-browser-window-")) { fs::create_directories(mPath); }
        ~Folder()
        {
            std::error_code ignored;
            fs::remove_all(mPath, ignored);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        fs::path File(const std::string& inName) const { return mPath / inName; }

    private:
        fs::path mPath;
    } mFolder;
};
} // namespace

// The main menu's Tutorials entry (the third from its end, reached with the keys)
// starts the browser's tour, whose first page asks for BROWSE: the panel darkens but
// over BROWSE, which glows, and the page itself stays bright. The click opens the
// browser, darkened too, and moves the tour on to its second page, which waits for
// Next.
TEST_F(PresetBrowserWindow, TheMainMenuStartsTheTutorialWhichDarkensThePanelButOverBrowse)
{
    // Each shot waits for its frame: the corner's plain background, then the darkened.
    const ProcessResult result =
        Play({"move 1195 755", "until 5 5 ff1e2a38", "shot plain", "click 1000 88", "untilnot 975 139 ff2c3c50",
              "key Up", "key Up", "key Up", "key Right", "key Return", "until 770 700 ff2c3c50", "move 1195 755",
              "until 5 5 ff0f151c", "shot tutorial", "click 440 88", "until 295 300 ff0c1117",
              "until 1075 682 ff3a6080"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image plain = Shot("plain");
    const juce::Image tour = Shot("tutorial");
    ASSERT_TRUE(plain.isValid() && tour.isValid());
    const auto light = [](juce::Colour inColour) {
        return inColour.getRed() + inColour.getGreen() + inColour.getBlue();
    };
    using Point = juce::Point<int>;
    // Black at 125/255 keeps about half the light of the panel and its controls.
    for (const Point point : {Point(5, 5), Point(100, 300), Point(475, 190), Point(960, 48), Point(600, 720)})
    {
        const int before = light(plain.getPixelAt(point.x, point.y));
        EXPECT_GT(before, 60) << point.toString();
        EXPECT_NEAR(light(tour.getPixelAt(point.x, point.y)), before * 130 / 255, 12) << point.toString();
    }
    // BROWSE, the hole, shows as it did.
    for (const Point point : {Point(403, 100), Point(440, 88), Point(476, 75)})
    {
        const juce::Colour before = plain.getPixelAt(point.x, point.y);
        const juce::Colour seen = tour.getPixelAt(point.x, point.y);
        EXPECT_LE(std::abs(seen.getRed() - before.getRed()) + std::abs(seen.getGreen() - before.getGreen()) +
                      std::abs(seen.getBlue() - before.getBlue()),
                  6)
            << point.toString();
    }
    // Just outside each of its edges the glow is yellow.
    for (const Point point : {Point(440, 70), Point(440, 106), Point(398, 88), Point(482, 88)})
    {
        const juce::Colour glow = tour.getPixelAt(point.x, point.y);
        EXPECT_GT(int(glow.getRed()) - int(glow.getBlue()), 60) << point.toString();
        EXPECT_GT(int(glow.getGreen()) - int(glow.getBlue()), 60) << point.toString();
    }
    ExpectBaselines({{"tutorial", "tutorial-page.png", {760, 520, 420, 200}},
                     {"tutorial", "tutorial-focus.png", {380, 60, 260, 56}}});
}
} // namespace TarsineTest
