// The shipped panel's preset browser, toolbar and information panel, played by a
// real VST3 host (tarsine_test_host) on a display of its own, over the shipped
// factory bank in a copy of the bundle. The display is 1280 x 800, so the editor
// opens at the 100% size and the points below are the description's own.
//
// A fresh session fills its preset database in the background: on a busy disk the
// browser opens on an empty list and its rows come seconds later. A click on a row
// that is not there yet is lost (as a user's would be, who sees no row to click), so
// each script waits for the list's rows to show before it clicks one.
#include "FileBytes.h"
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ShippedBank.h"
#include "ToneAnalysis.h"
#include "common/TempFolder.h"

#include "Preset/PresetData.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/schema/PresetRowReaders.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;
using Brevoni::JuceBrevoniLib::PresetData;

// The result list: rows of 22 pixels from (300, 198), 490 wide; about twenty show.
constexpr int kListLeft = 300;
constexpr int kListTop = 198;
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = 20;
// The left margin of a row, inside its padding, where its background shows.
int RowMarginY(int inRow) { return kListTop + kRowHeight * inRow + kRowHeight / 2; }
std::string RowMargin(int inRow) { return std::to_string(kListLeft + 18) + " " + std::to_string(RowMarginY(inRow)); }
std::string ClickRow(int inRow) { return "click 450 " + std::to_string(RowMarginY(inRow)); }

// The name and type of a row, inside its margins: a colour cannot tell a listed row
// from the panel behind the list, its text can.
std::string RowText(int inRow)
{
    return std::to_string(kListLeft + 6) + " " + std::to_string(kListTop + kRowHeight * inRow + 3) + " 474 " +
           std::to_string(kRowHeight - 6);
}

constexpr const char* kSelectedRow = "ff3a6080";
// The right edge of the search drop-down's frame, as it shows one group.
const std::string kDropDownFrame = "255 230 ff435468";
constexpr const char* kFavouriteOn = "ffd06040";
// The toolbar's SAVE button: the panel is on screen and takes clicks.
const std::string kPanelShown = "until 915 80 ff2c3c50";
// The list names presets down to the bottom of its view: the bank is in.
const std::string kRowsShown = "untiltext " + RowText(kVisibleRows - 1);
const std::vector<std::string> kOpenBrowser{kPanelShown, "clickuntil 440 88 295 300 ff18222e", kRowsShown};
// The list names inRows presets and no more.
std::vector<std::string> UntilRowCount(int inRows)
{
    return {"untilnotext " + RowText(inRows), "untiltext " + RowText(inRows - 1)};
}
// The toolbar's preset name, right of its type button.
const juce::Rectangle<int> kToolbarName(670, 76, 230, 24);
// The information panel's favourite button, beside its "FAV".
constexpr const char* kFavouriteProbe = "1149 172";
// The preset save popup's frame, left of its labels.
constexpr const char* kSavePopupProbe = "360 320";
// The save popup's add item, after the instrument's 23 characteristics, five a row;
// a name typed in takes its place, to be chosen there with a click.
constexpr const char* kAddCharacteristic = "click 693 491";

// What a search lists: the presets whose name holds the text, then those whose
// comment does, each group by name.
std::vector<BankPreset> Searched(const std::vector<BankPreset>& inBank, const std::string& inSearch)
{
    std::vector<BankPreset> byName;
    std::vector<BankPreset> byComment;
    for (const BankPreset& preset : inBank)
        if (Holds(preset.mName, inSearch))
            byName.push_back(preset);
        else if (Holds(preset.mComment, inSearch))
            byComment.push_back(preset);
    byName.insert(byName.end(), byComment.begin(), byComment.end());
    return byName;
}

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

std::vector<std::string> Typed(const std::string& inText)
{
    std::vector<std::string> keys;
    for (const char letter : inText)
        keys.push_back(std::string("key ") + letter);
    return keys;
}

std::vector<std::string> operator+(std::vector<std::string> inFirst, const std::vector<std::string>& inSecond);

// Types inText into the focused search field and waits until the list shows its
// inRows results. The field searches a moment after the last key, and a search that
// lands after a click on a result takes that click's selection away; a prefix may
// already list the same rows. So a last letter that lists nothing goes first and is
// taken back: once the list is empty every key has been searched, and the rows that
// come after the erasing key are the whole text's, with no search left to come.
std::vector<std::string> SettledSearch(const std::string& inText, int inRows);

std::vector<std::string> operator+(std::vector<std::string> inFirst, const std::vector<std::string>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}

std::vector<std::string> SettledSearch(const std::string& inText, int inRows)
{
    return Typed(inText + "q") + std::vector<std::string>{"untilnotext " + RowText(0), "key BackSpace"} +
           UntilRowCount(inRows);
}

// A bundle as shipped, with its factory bank, and the user's folders, which outlive
// the host's runs as a user's do between sessions.
class PresetBrowserWindow : public testing::Test
{
protected:
    PresetBrowserWindow()
        : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept), mBank(ReadShippedBank(mBundle))
    {
    }

    // Plays the script once the editor shows; "shot NAME" writes NAME.png. inHost adds
    // options of the host's; the editor opens at the size inScreen fits.
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inHost = "",
                       const std::string& inScreen = "1280x800") const
    {
        return PlayInEditor(mBundle, mFolder.GetPath(), inScript, inScreen, inHost);
    }

    // The host alone, without editor or display: inHost gives what it does.
    ProcessResult Host(const std::string& inHost) const
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        return RunCommand(mBundle.Environment() + "ASAN_OPTIONS=" +
                          Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " " +
                          Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(mBundle.GetBundlePath().string()) + inHost);
    }

    std::string Path(const std::string& inName) const { return Quoted(mFolder.File(inName).string()); }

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

    // The rows of the result list that show a text: bright pixels on a dark row.
    static int RowsWithText(const juce::Image& inShot)
    {
        int rows = 0;
        for (int row = 0; row < kVisibleRows; ++row)
        {
            int bright = 0;
            for (int y = kListTop + kRowHeight * row + 3; y < kListTop + kRowHeight * (row + 1) - 3; ++y)
                for (int x = kListLeft + 6; x < kListLeft + 480; ++x)
                    bright += inShot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
            rows += bright >= 5 ? 1 : 0;
        }
        return rows;
    }

    // Bright pixels of the search field's text: the typed text, not the dim placeholder.
    static int TextPixels(const juce::Image& inShot)
    {
        int bright = 0;
        for (int y = 164; y < 184; ++y)
            for (int x = 14; x < 250; ++x)
                bright += inShot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
        return bright;
    }

    fs::path UserData() const { return mBundle.GetDataHome(); }
    fs::path UserPresets() const { return UserData() / "Brevoni" / "Presets" / "Tarsine Synth3" / "User"; }

    // The shipped Electric Tines as a user's preset file at inFile, storing the name and
    // pack given.
    bool WriteUserTines(const fs::path& inFile, const std::string& inName, const std::string& inPack) const
    {
        PresetData preset;
        if (!PresetData::ReadPresetFile(
                (mBundle.GetResourcesPath() / "preset" / "Tarsine Synth3" / "Factory" / "Factory" / "Electric Tines")
                    .string(),
                preset, false, false))
            return false;
        preset.mId.mName = inName;
        preset.mId.mPack = inPack;
        preset.mId.mIsFactory = false;
        fs::create_directories(inFile.parent_path());
        return PresetData::WritePresetFile(inFile.string(), preset);
    }

    const BankPreset& Named(const std::string& inName) const
    {
        const auto found = std::find_if(mBank.begin(), mBank.end(),
                                        [&inName](const BankPreset& inPreset) { return inPreset.mName == inName; });
        EXPECT_NE(found, mBank.end()) << inName;
        return found != mBank.end() ? *found : mBank.front();
    }

    // The files under the user's data folder whose name is inName.
    std::vector<fs::path> FilesNamed(const std::string& inName) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(UserData()))
            if (entry.is_regular_file() && entry.path().filename() == inName)
                found.push_back(entry.path());
        return found;
    }

    // The scripts tell presets apart by their fingerprint: the presets a test walks
    // and the Default it starts from must each have their own.
    static void ExpectDistinctFingerprints(const std::vector<BankPreset>& inPresets)
    {
        for (size_t one = 0; one < inPresets.size(); ++one)
            for (size_t other = 0; other < one; ++other)
                ASSERT_GT(std::fabs(inPresets[one].mVolume - inPresets[other].mVolume), 0.01f)
                    << inPresets[one].mName << " and " << inPresets[other].mName << " share their " << kFingerprint;
    }

    const BankPreset& Default() const
    {
        const auto found = std::find_if(mBank.begin(), mBank.end(),
                                        [](const BankPreset& inPreset) { return inPreset.mName == "Default"; });
        EXPECT_NE(found, mBank.end());
        return *found;
    }

    BundleCopy mBundle;
    std::vector<BankPreset> mBank;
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
        const fs::path& GetPath() const { return mPath; }

    private:
        fs::path mPath;
    } mFolder;
};

// The window's suites, each on the same stage, so that they run beside each other.
using PresetBrowserWindowSearch = PresetBrowserWindow;
using PresetBrowserWindowFreshInstance = PresetBrowserWindow;
using PresetBrowserWindowUserPresets = PresetBrowserWindow;
using PresetBrowserWindowUserFiles = PresetBrowserWindow;
using PresetBrowserWindowRestoredLevels = PresetBrowserWindow;
using PresetBrowserWindowScaling = PresetBrowserWindow;
using PresetBrowserWindowLooks = PresetBrowserWindow;
} // namespace

// Typing "bass" keeps the presets whose name or comment holds it (the search reads
// names and comments; types are offered by the filter values it shows); a click on
// the first loads it, and Next and Previous walk the list, each loading its preset.
TEST_F(PresetBrowserWindowSearch, SearchingBassListsItsPresetsAndClicksNextAndPreviousLoadThem)
{
    const std::vector<BankPreset> found = Searched(mBank, "bass");
    ASSERT_GE(found.size(), 2u) << "the shipped bank should hold at least two presets that mention bass";
    ASSERT_LT(found.size(), static_cast<size_t>(kVisibleRows));
    ExpectDistinctFingerprints({Default(), found[0], found[1]});
    const ProcessResult result =
        Play(kOpenBrowser + std::vector<std::string>{"shot all", "click 130 174"} +
             SettledSearch("bass", static_cast<int>(found.size())) + std::vector<std::string>{"shot bass", ClickRow(0),
                                      "until " + RowMargin(0) + " " + kSelectedRow, UntilLoaded(found[0]),
                                      "click 532 88", UntilLoaded(found[1]),
                                      "until " + RowMargin(1) + " " + kSelectedRow, "click 500 88",
                                      UntilLoaded(found[0]), "until " + RowMargin(0) + " " + kSelectedRow});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(RowsWithText(Shot("all")), kVisibleRows);
    EXPECT_EQ(RowsWithText(Shot("bass")), static_cast<int>(found.size()));
}

// Ctrl+F readies the search field wherever the pointer is: what is typed goes into it
// and searches. Typing "bass" opens the drop-down of the filter values it matches,
// Escape closes it and keeps the field, and Return then loads the first result, not
// the one at the row the current preset had before the search left it out.
TEST_F(PresetBrowserWindowSearch, CtrlFTypesIntoTheSearchEscapeClosesTheDropDownAndReturnLoadsTheFirstResult)
{
    const std::vector<BankPreset> found = Searched(mBank, "bass");
    ASSERT_GE(found.size(), 2u);
    // The current preset, left out by the search, at a row that the search fills with
    // another preset than its first.
    size_t current = 1;
    const auto isFound = [&found](const BankPreset& inPreset) {
        return std::any_of(found.begin(), found.end(),
                           [&inPreset](const BankPreset& inOne) { return inOne.mName == inPreset.mName; });
    };
    while (current < found.size() && isFound(mBank[current]))
        ++current;
    ASSERT_LT(current, found.size()) << "no row fits";
    ExpectDistinctFingerprints({Default(), mBank[current], found[0], found[current]});
    const int row = static_cast<int>(current);
    const ProcessResult result =
        Play(kOpenBrowser +
             std::vector<std::string>{ClickRow(row), "until " + RowMargin(row) + " " + kSelectedRow,
                                      UntilLoaded(mBank[current]), "move 700 600", "key Control_L+f"} +
             Typed("zzz") + std::vector<std::string>{"untilnotext " + RowText(0), "shot zzz"} +
             std::vector<std::string>{"key BackSpace", "key BackSpace", "key BackSpace", kRowsShown} +
             SettledSearch("bass", static_cast<int>(found.size())) +
             std::vector<std::string>{"until " + kDropDownFrame, "key Escape", "untilnot " + kDropDownFrame,
                                      "key Return", UntilLoaded(found[0]),
                                      "until " + RowMargin(0) + " " + kSelectedRow});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_GT(TextPixels(Shot("zzz")), 20) << "the field shows what was typed";
}

// Return after a name that only one preset has loads that preset; the toolbar names it.
TEST_F(PresetBrowserWindowSearch, ReturnAfterANameOfOnePresetLoadsIt)
{
    const std::vector<BankPreset> found = Searched(mBank, "nebula");
    ASSERT_EQ(found.size(), 1u);
    ExpectDistinctFingerprints({Default(), found[0]});
    const ProcessResult result =
        Play(kOpenBrowser + std::vector<std::string>{"shot before", "key Control_L+f"} +
             SettledSearch("nebula", 1) + std::vector<std::string>{"key Return", UntilLoaded(found[0]),
                                                                   "until " + RowMargin(0) + " " + kSelectedRow,
                                                                   "wait 300", "shot loaded"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_GT(ShareOfDifferentPixels(Shot("loaded"), kToolbarName, Shot("before").getClippedImage(kToolbarName)),
              0.01)
        << "the toolbar's name changed";
}

// A fresh instance on a fresh data folder opens with the instrument's Default: the
// toolbar names it as it does once Default is picked in the browser.
TEST_F(PresetBrowserWindowFreshInstance, AFreshInstanceIsNamedDefault)
{
    const int row = static_cast<int>(&Default() - mBank.data());
    ASSERT_LT(row, kVisibleRows);
    const std::string name = "untiltext " + std::to_string(kToolbarName.getX()) + " " +
                             std::to_string(kToolbarName.getY()) + " " + std::to_string(kToolbarName.getWidth()) +
                             " " + std::to_string(kToolbarName.getHeight());
    const ProcessResult result =
        Play(std::vector<std::string>{kPanelShown, name, "wait 300", "shot fresh"} + kOpenBrowser +
             std::vector<std::string>{ClickRow(row), "until " + RowMargin(row) + " " + kSelectedRow, "wait 300",
                                      "shot picked"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_LT(ShareOfDifferentPixels(Shot("fresh"), kToolbarName, Shot("picked").getClippedImage(kToolbarName)), 0.01)
        << "the fresh instance's name is Default's";
}

namespace
{
bool Near(juce::Colour inSeen, juce::uint32 inWanted, int inTolerance)
{
    const juce::Colour wanted(inWanted);
    return std::abs(inSeen.getRed() - wanted.getRed()) + std::abs(inSeen.getGreen() - wanted.getGreen()) +
               std::abs(inSeen.getBlue() - wanted.getBlue()) <
           inTolerance;
}

// The browser as a shot shows it, measured in its own pixels; inScale is the panel's.
struct BrowserMeasures
{
    int mRowHeight = 0;                   // the current preset's highlighted row
    std::vector<juce::Range<int>> mHeadings; // BANKS, TYPES, CHARACTERISTICS: their text's rows
    std::vector<int> mItemRows;           // the filter items down the first column under each heading
};

BrowserMeasures MeasureBrowser(const juce::Image& inShot, double inScale)
{
    BrowserMeasures measures;
    const auto scaled = [inScale](int inPixels) { return static_cast<int>(inPixels * inScale); };
    for (int y = scaled(190), x = scaled(450); y < scaled(530); ++y)
        measures.mRowHeight += Near(inShot.getPixelAt(x, y), 0xff3a6080, 40) ? 1 : 0;
    // Heading text is the only light blue left of the list.
    for (int y = scaled(185); y < scaled(680); ++y)
    {
        int blue = 0;
        for (int x = scaled(10); x < scaled(200); ++x)
            blue += Near(inShot.getPixelAt(x, y), 0xff60c0f0, 40) ? 1 : 0;
        if (blue < 2)
            continue;
        if (!measures.mHeadings.empty() && measures.mHeadings.back().getEnd() >= y - scaled(3))
            measures.mHeadings.back().setEnd(y + 1);
        else
            measures.mHeadings.push_back({y, y + 1});
    }
    for (size_t heading = 0; heading < measures.mHeadings.size(); ++heading)
    {
        const int end = heading + 1 < measures.mHeadings.size() ? measures.mHeadings[heading + 1].getStart() : scaled(680);
        int items = 0;
        bool inItem = false;
        for (int y = measures.mHeadings[heading].getEnd(), x = scaled(20); y < end; ++y)
        {
            // Tight: an item's edge and the heading's shading are close to it.
            const bool item = Near(inShot.getPixelAt(x, y), 0xff243444, 12);
            items += item && !inItem ? 1 : 0;
            inItem = item;
        }
        measures.mItemRows.push_back(items);
    }
    return measures;
}
} // namespace

// The browser follows the panel's size: scaled down to a 1024-pixel screen's width and
// at 200% its rows and the headings of its filter lists are as tall as the 100% ones
// scaled. On a fresh data folder the lists show their values (the one bank, the 11
// types two a row) within 5 s of opening, at every size.
TEST_F(PresetBrowserWindowScaling, TheBrowserScalesWithThePanelAndItsFilterListsFillAtOnce)
{
    constexpr double kScaledDown = 1024.0 / 1200.0;
    const std::tuple<const char*, double> sizes[] = {{"1024x768", kScaledDown}, {"1280x800", 1.0}, {"2560x1600", 2.0}};
    std::map<double, BrowserMeasures> measured;
    for (const auto& [screen, scale] : sizes)
    {
        const auto at = [scale](int inX, int inY) {
            return std::to_string(static_cast<int>(inX * scale)) + " " + std::to_string(static_cast<int>(inY * scale));
        };
        const std::string shot = "browser-" + std::to_string(static_cast<int>(scale * 100));
        const ProcessResult result =
            Play({"until " + at(915, 80) + " ff2c3c50", "clickuntil " + at(440, 88) + " " + at(295, 300) + " ff18222e",
                  "wait 5000", "move " + at(1195, 755), "shot " + shot},
                 "", screen);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        const juce::Image image = Shot(shot);
        ASSERT_TRUE(image.isValid()) << screen;
        measured[scale] = MeasureBrowser(image, scale);
        const BrowserMeasures& browser = measured[scale];
        std::string headings;
        for (const juce::Range<int> heading : browser.mHeadings)
            headings += " " + std::to_string(heading.getStart()) + "-" + std::to_string(heading.getEnd());
        ASSERT_EQ(browser.mHeadings.size(), 3u) << screen << headings;
        EXPECT_EQ(browser.mItemRows[0], 1) << screen << ": the Factory bank";
        EXPECT_EQ(browser.mItemRows[1], 6) << screen << ": the 11 types, two a row;" << headings;
    }
    const BrowserMeasures& reference = measured.at(1.0);
    ASSERT_GT(reference.mRowHeight, 10);
    for (const double scale : {kScaledDown, 2.0})
    {
        const BrowserMeasures& browser = measured.at(scale);
        EXPECT_NEAR(browser.mRowHeight, reference.mRowHeight * scale, reference.mRowHeight * scale * 0.1) << scale;
        for (size_t heading = 0; heading < 3; ++heading)
            EXPECT_NEAR(browser.mHeadings[heading].getLength(), reference.mHeadings[heading].getLength() * scale,
                        std::max(1.5, reference.mHeadings[heading].getLength() * scale * 0.1))
                << scale << " heading " << heading;
    }
}

// A favourite marked in the information panel is one after the plug-in was closed:
// in the next session the panel shows that preset marked, and another one not.
TEST_F(PresetBrowserWindowUserPresets, AFavouriteSurvivesClosingAndReopeningThePlugIn)
{
    ExpectDistinctFingerprints({Default(), mBank[0], mBank[1]});
    const std::string favourite = std::string(" ") + kFavouriteProbe + " " + kFavouriteOn;
    const ProcessResult marking =
        Play(kOpenBrowser + std::vector<std::string>{ClickRow(1), "until " + RowMargin(1) + " " + kSelectedRow,
                                                     UntilLoaded(mBank[1]), std::string("click ") + kFavouriteProbe,
                                                     "until" + favourite});
    ASSERT_EQ(marking.mExitCode, 0) << marking.mOutput;
    const ProcessResult reopened =
        Play(kOpenBrowser + std::vector<std::string>{ClickRow(0), "until " + RowMargin(0) + " " + kSelectedRow,
                                                     UntilLoaded(mBank[0]), "untilnot" + favourite, ClickRow(1),
                                                     "until " + RowMargin(1) + " " + kSelectedRow,
                                                     UntilLoaded(mBank[1]), "until" + favourite});
    ASSERT_EQ(reopened.mExitCode, 0) << reopened.mOutput;
}

// A user preset whose file was cut short still lists (its head reads) but cannot be
// loaded: the click keeps the sound as it was, the panel names the damaged file, and
// the file stays as it was. A host that loads it as a preset hears the plug-in refuse it.
TEST_F(PresetBrowserWindowUserFiles, ADamagedUserPresetClickedKeepsTheSoundAndThePanelNamesTheFile)
{
    const fs::path file = UserPresets() / "Mine" / "Zzbroken";
    ASSERT_TRUE(WriteUserTines(file, "Zzbroken", "Mine"));
    const std::string whole = ReadBytes(file);
    const std::string cut = whole.substr(0, whole.size() * 2 / 3);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
    ExpectDistinctFingerprints({Default(), Named("Electric Tines")});

    const ProcessResult result =
        Play(kOpenBrowser + std::vector<std::string>{"click 130 174"} + SettledSearch("zzbroken", 1) +
             std::vector<std::string>{ClickRow(0), "until 4 750 ff6a4410", "untiltext 8 738 1150 20", "wait 500",
                                      "move 1195 700", "shot damaged", std::string("value ") + kFingerprint});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_NEAR(std::stof(result.Value(std::string("value ") + kFingerprint)), Default().mVolume, 0.001f)
        << "the sound stays the Default's";
    EXPECT_EQ(ReadBytes(file), cut);
    const std::string log = ReadBytes(UserData() / "Brevoni" / "tarsine_vst3" / "log" / "tarsine.log");
    EXPECT_NE(log.find("The preset file " + file.string() + " is damaged and cannot be loaded"), std::string::npos);

    const ProcessResult loaded =
        Host(" --preset " + Quoted(file.string()) + " --seconds 0.2 --render " + Path("damaged.wav"));
    EXPECT_EQ(loaded.mExitCode, 5) << loaded.mOutput;
    EXPECT_EQ(ReadBytes(file), cut);
}

// A user preset whose file was renamed outside the plug-in (its stored name and pack
// are another's) lists and loads under its file's name, and neither the start nor
// the browsing writes its file.
TEST_F(PresetBrowserWindowUserFiles, ARenamedUserPresetListsUnderItsFileNameAndItsFileKeepsItsBytes)
{
    const fs::path file = UserPresets() / "Mine" / "Zzrenamed";
    ASSERT_TRUE(WriteUserTines(file, "Tines Of Old", "Elsewhere"));
    const std::string before = ReadBytes(file);
    const BankPreset& tines = Named("Electric Tines");
    ExpectDistinctFingerprints({Default(), tines});

    const ProcessResult result =
        Play(kOpenBrowser + std::vector<std::string>{"click 130 174"} + SettledSearch("zzrenamed", 1) +
             std::vector<std::string>{ClickRow(0), "until " + RowMargin(0) + " " + kSelectedRow, UntilLoaded(tines),
                                      "shot renamed"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(RowsWithText(Shot("renamed")), 1);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FilesNamed("Zzrenamed").size(), 1u);
}

// SAVE on a factory preset asks for a name, its author and a characteristic typed in;
// the user preset it writes has its file and its database rows, and the next
// session's browser finds it.
TEST_F(PresetBrowserWindowUserPresets, AUserPresetSavedFromTheToolbarIsListedAfterAReload)
{
    const ProcessResult saving =
        Play(std::vector<std::string>{kPanelShown, std::string("clickuntil 934 88 ") + kSavePopupProbe + " ff2c3c50",
                                      "click 655 193", "key Control_L+a"} +
             Typed("mysound") + std::vector<std::string>{"click 655 229", "key Control_L+a"} + Typed("tester") +
             std::vector<std::string>{kAddCharacteristic} + Typed("glassy") +
             std::vector<std::string>{"key Return", "wait 600", kAddCharacteristic, "click 775 610",
                                      std::string("untilnot ") + kSavePopupProbe + " ff2c3c50"});
    ASSERT_EQ(saving.mExitCode, 0) << saving.mOutput;
    const std::vector<fs::path> files = FilesNamed("mysound");
    ASSERT_EQ(files.size(), 1u) << saving.mOutput;
    EXPECT_NE(files.front().string().find("/User/"), std::string::npos) << files.front();
    const std::vector<fs::path> databases = FilesNamed("db.db3");
    ASSERT_EQ(databases.size(), 1u);
    {
        Brevoni::JuceBrevoniLib::Database database(databases.front().string());
        std::string count;
        ASSERT_EQ(database.execute("SELECT COUNT(*) FROM Preset_Id WHERE name = 'mysound'",
                                   Brevoni::JuceBrevoniLib::ReadSingleText, &count),
                  0);
        EXPECT_EQ(count, "1");
        std::string tagged;
        ASSERT_EQ(database.execute("SELECT COUNT(*) FROM Preset_Characteristics pc INNER JOIN Preset_Id pi ON "
                                   "pi.key_id = pc.preset_key INNER JOIN Characteristics c ON c.key_id = "
                                   "pc.characteristic_key WHERE pi.name = 'mysound' AND c.name = 'glassy'",
                                   Brevoni::JuceBrevoniLib::ReadSingleText, &tagged),
                  0);
        EXPECT_EQ(tagged, "1");
    }

    const ProcessResult reloaded =
        Play(kOpenBrowser + std::vector<std::string>{"click 130 174"} + SettledSearch("mysound", 1) +
             std::vector<std::string>{"shot found", ClickRow(0),
                                      "until " + RowMargin(0) + " " + kSelectedRow});
    ASSERT_EQ(reloaded.mExitCode, 0) << reloaded.mOutput;
    EXPECT_EQ(RowsWithText(Shot("found")), 1);
}

namespace
{
// The first frame at or after inFrom that sounds.
long Onset(const std::vector<float>& inSamples, long inFrom)
{
    for (auto i = static_cast<size_t>(std::max<long>(inFrom, 0)); i < inSamples.size(); ++i)
        if (std::fabs(inSamples[i]) > 1e-3f)
            return static_cast<long>(i);
    return -1;
}

double Peak(const std::vector<float>& inSamples, long inFrom, long inLength)
{
    double peak = 0.0;
    for (long i = inFrom; i < inFrom + inLength && i < static_cast<long>(inSamples.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(inSamples[static_cast<size_t>(i)])));
    return peak;
}

double RmsDecibels(const std::vector<float>& inSamples, long inFrom, long inLength)
{
    double sum = 0.0;
    long count = 0;
    for (long i = inFrom; i < inFrom + inLength && i < static_cast<long>(inSamples.size()); ++i, ++count)
        sum += static_cast<double>(inSamples[static_cast<size_t>(i)]) * inSamples[static_cast<size_t>(i)];
    return count > 0 && sum > 0.0 ? 10.0 * std::log10(sum / static_cast<double>(count)) : -200.0;
}
} // namespace

// In a host that lists and forwards only the parameters it can automate or show (the
// preset load's own handshake parameter is neither), a preset picked in the browser
// while the host plays sounds at once, and the session saved then sounds the same
// when a fresh instance restores it and renders offline.
TEST_F(PresetBrowserWindowRestoredLevels, APresetPickedInAHostListingOnlyAutomatableParametersPlaysAndRestoresAtItsLevel)
{
    const std::vector<BankPreset> found = Searched(mBank, "tines");
    const auto tines = std::find_if(found.begin(), found.end(),
                                    [](const BankPreset& inPreset) { return inPreset.mName == "Electric Tines"; });
    ASSERT_NE(tines, found.end());
    ExpectDistinctFingerprints({Default(), *tines});
    const int row = static_cast<int>(tines - found.begin());
    const ProcessResult live =
        Play(kOpenBrowser + std::vector<std::string>{"click 130 174"} +
                 SettledSearch("tines", static_cast<int>(found.size())) +
                 std::vector<std::string>{ClickRow(row), "until " + RowMargin(row) + " " + kSelectedRow,
                                          UntilLoaded(*tines), "wait 500", "mark note", "note 60 0 100", "wait 1000",
                                          "note 60 0 0", "wait 500"},
             " --rate 48000 --block 512 --live-audio 1 --listed-params automatable --render " + Path("live.wav") +
                 " --save-state " + Path("session"));
    ASSERT_EQ(live.mExitCode, 0) << live.mOutput;
    EXPECT_EQ(live.mOutput.find(": VST_PresetLoading = "), std::string::npos) << "the host lists it";
    const std::map<std::string, long> marks = live.LiveAudioMarks();
    ASSERT_EQ(marks.count("note"), 1u) << live.mOutput;
    const std::vector<float> played = ReadWavLeft(mFolder.File("live.wav").string());
    const long tenth = 4800;
    // The note goes out with the block after the mark.
    const double peak = Peak(played, marks.at("note"), tenth + 512);
    EXPECT_GT(20.0 * std::log10(std::max(peak, 1e-10)), -30.0) << "the picked preset plays";

    const ProcessResult restored = Host(" --rate 48000 --block 512 --state " + Path("session") + " --note 60@4800 " +
                                        "--seconds 1.5 --render " + Path("restored.wav"));
    ASSERT_EQ(restored.mExitCode, 0) << restored.mOutput;
    const std::vector<float> rendered = ReadWavLeft(mFolder.File("restored.wav").string());
    const long liveOnset = Onset(played, marks.at("note"));
    const long restoredOnset = Onset(rendered, 0);
    ASSERT_GE(liveOnset, 0);
    ASSERT_GE(restoredOnset, 0) << "the restored session plays";
    const long window = 24000;
    EXPECT_NEAR(RmsDecibels(rendered, restoredOnset, window), RmsDecibels(played, liveOnset, window), 1.0)
        << "the restored session plays at the level the live one did";
}

// A host that drives the processor from its own copy of the listed values sends the
// processor what it reads from the controller once a state is in: a restored preset
// plays there at the level it plays at in a host that sends nothing.
TEST_F(PresetBrowserWindowRestoredLevels, ARestoredPresetPlaysAtOneLevelInAHostThatResendsTheValuesItReads)
{
    const fs::path factory = mBundle.GetResourcesPath() / "preset" / "Tarsine Synth3" / "Factory" / "Factory";
    for (const char* name : {"Electric Tines", "Acid Squelch"})
    {
        std::map<std::string, double> levels;
        for (const char* host : {"", " --resend-values 1"})
        {
            const std::string out = std::string(name) + (*host != 0 ? "-resent" : "") + ".wav";
            const ProcessResult result =
                Host(" --rate 48000 --block 512 --preset " + Quoted((factory / name).string()) +
                     " --note 60@4800 --seconds 1.5 --render " + Path(out) + host);
            ASSERT_EQ(result.mExitCode, 0) << name << host << "\n" << result.mOutput;
            const std::vector<float> rendered = ReadWavLeft(mFolder.File(out).string());
            const long onset = Onset(rendered, 0);
            ASSERT_GE(onset, 0) << name << host;
            levels[host] = RmsDecibels(rendered, onset, 24000);
        }
        EXPECT_NEAR(levels[" --resend-values 1"], levels[""], 1.0) << name;
    }
}

// The browser with a preset shown, its information panel and the About box look as
// their baselines show them.
TEST_F(PresetBrowserWindowLooks, TheBrowserItsInformationPanelAndTheAboutBoxShowAsTheirBaselines)
{
    ExpectDistinctFingerprints({Default(), mBank[0]});
    const ProcessResult result =
        Play(kOpenBrowser + std::vector<std::string>{ClickRow(0), "until " + RowMargin(0) + " " + kSelectedRow,
                                                     UntilLoaded(mBank[0]), "move 1195 755", "shot browser",
                                                     "click 1100 48", "until 400 500 ff2c3c50", "shot about"});
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    ExpectBaselines({{"browser", "browser.png", {0, 150, 1200, 580}},
                     {"browser", "preset-information.png", {800, 160, 390, 514}},
                     {"about", "about.png", {350, 230, 500, 300}}});
}

// The main menu's Tutorials entry (the third from its end, reached with the keys)
// starts the browser's tour, whose first page asks for BROWSE: the panel darkens but
// over BROWSE, which glows, and the page itself stays bright. The click opens the
// browser, darkened too, and moves the tour on to its second page, which waits for
// Next.
TEST_F(PresetBrowserWindowLooks, TheMainMenuStartsTheTutorialWhichDarkensThePanelButOverBrowse)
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
