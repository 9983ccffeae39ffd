// The factory bank as a player meets it: the real plug-in in a VST3 host whose audio
// runs meanwhile, the toolbar's next-preset button clicked, and once the next preset's
// name shows, one phrase played: middle C held a second, then the C major triad held a
// second, at velocity 100. Every preset plays at the Default's loudness (or, where the
// levels file marks it held down by the ceiling, not far under it), as far as one play
// can tell, and no chord clips. The bank is walked in three parts, each in one host run
// (about a minute under the sanitizers) whose audio is kept and cut at the script's
// marks, so that a walk costs one start of the host and of its editor.
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "Preset/PresetData.h"
#include "tools/common/MomentaryLoudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kDefault = "Default";
// The loudness a preset may stray from the Default's. The bank's levels keep the
// largest of many plays of a chord under -1 dBFS, but the oscillators' start phases
// give its peak a long tail: one play is held under full scale, where an export clips.
constexpr double kLoudnessSpan = 3.0;
constexpr double kFullScale = 0.0;
// Quieter than this, a preset counts as silent.
constexpr double kSilence = -50.0;
// How far under the Default a preset may play that the levels file marks as held down
// by the ceiling (its chord would clip if it played louder).
constexpr double kHeldSpan = 8.0;
// How far one play may stray beyond the quietest or loudest of the plays the bank was
// fitted on.
constexpr double kUnseenStray = 1.0;

// The toolbar at the panel's first size: the panel takes clicks once its SAVE button
// shows; the previous- and next-preset buttons; the box of the current preset's name.
const std::string kPanelShown = "until 915 80 ff2c3c50";
const std::string kPreviousPreset = "click 500 88";
const std::string kNextPreset = "click 532 88";
const std::string kToolbarName = "670 76 230 24";

struct BankPreset
{
    std::string mName;
    float mVolume = 0.0f;
};

std::string Lowered(std::string inText)
{
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

// The shipped presets, the Default among them, in the order the toolbar steps them
// (it stops at either end).
std::vector<BankPreset> ReadShippedBank(const fs::path& inFactory)
{
    std::vector<BankPreset> bank;
    for (const auto& entry : fs::directory_iterator(inFactory))
    {
        Brevoni::JuceBrevoniLib::PresetData preset;
        EXPECT_TRUE(Brevoni::JuceBrevoniLib::PresetData::ReadPresetFile(entry.path().string(), preset, false, false))
            << entry.path();
        const auto volume = preset.mParams.find("Volume");
        bank.push_back({preset.mId.mName, volume != preset.mParams.end() ? volume->second : -1.0f});
    }
    std::sort(bank.begin(), bank.end(),
              [](const BankPreset& inA, const BankPreset& inB) { return Lowered(inA.mName) < Lowered(inB.mName); });
    return bank;
}

// What tools/data/factory_bank_levels.tsv holds of a preset: the middle, quietest and
// loudest loudness of the plays the bank was fitted on, and whether the ceiling holds
// it down.
struct FittedLevel
{
    double mMiddle = 0.0;
    double mQuietest = 0.0;
    double mLoudest = 0.0;
    bool mHeld = false;
};

std::map<std::string, FittedLevel> ReadFittedLevels()
{
    std::ifstream levels(fs::path(TARSINE_TEST_SOURCE_DIR).parent_path().parent_path() / "tools" / "data" /
                         "factory_bank_levels.tsv");
    EXPECT_TRUE(levels.good()) << "the bank's levels file";
    std::map<std::string, FittedLevel> fitted;
    for (std::string line; std::getline(levels, line);)
    {
        if (line.starts_with("#"))
            continue;
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 8)
        {
            ADD_FAILURE() << "a short line in the levels file: " << line;
            continue;
        }
        fitted[fields[0]] = {std::stod(fields[1]), std::stod(fields[6]), std::stod(fields[7]),
                             fields[5] == "held down by the ceiling"};
    }
    return fitted;
}

// Interleaved stereo of a 32-bit float WAV file as the test host writes it.
std::vector<float> ReadWavStereo(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    constexpr size_t kHeader = 44;
    std::vector<float> samples(bytes.size() > kHeader ? (bytes.size() - kHeader) / sizeof(float) : 0);
    if (!samples.empty())
        std::copy_n(bytes.data() + kHeader, samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// After the preset's name shows and the host sees its volume: the phrase, with marks
// around it. The release of the held C and the chord come in one block, as from a
// player's hands.
std::vector<std::string> Phrase(size_t inRow, const BankPreset& inPreset)
{
    std::ostringstream volume;
    volume << std::fixed << std::setprecision(6) << "untilvalue " << inPreset.mVolume << " Volume";
    const std::string mark = "mark preset " + std::to_string(inRow);
    return {volume.str(),
            // The values the host sees reach the engine on the plug-in's own threads.
            "wait 300",
            mark + " start",
            "notes 0 60 100",
            "wait 1000",
            "notes 0 60 0 60 100 64 100 67 100",
            "wait 1000",
            "notes 0 60 0 64 0 67 0",
            "wait 400",
            mark + " end"};
}

struct Level
{
    double mLoudness = 0.0;
    double mPeak = 0.0;
};

Level Measure(const std::vector<float>& inStereo, long inStart, long inEnd)
{
    TarsineTools::MomentaryLoudness loudness;
    double peak = 0.0;
    const long frames = static_cast<long>(inStereo.size() / 2);
    for (long frame = std::max(0L, inStart); frame < std::min(inEnd, frames); ++frame)
    {
        const double left = inStereo[static_cast<size_t>(2 * frame)];
        const double right = inStereo[static_cast<size_t>(2 * frame + 1)];
        loudness.Add(left, right);
        peak = std::max({peak, std::fabs(left), std::fabs(right)});
    }
    return {loudness.Loudest(), 20.0 * std::log10(std::max(peak, 1e-12))};
}

// The part of the bank a walk plays, of kParts from the first (0).
constexpr size_t kParts = 3;

class FactoryBankInTheHost : public testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P(FactoryBankInTheHost, SteppingWithNextPlaysEveryPresetNearTheDefaultsLoudnessWithoutAClippedChord)
{
    const BundleCopy bundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept);
    const std::vector<BankPreset> bank =
        ReadShippedBank(bundle.GetResourcesPath() / "preset" / "Tarsine Synth3" / "Factory" / "Factory");
    const auto first = std::find_if(bank.begin(), bank.end(),
                                    [](const BankPreset& inPreset) { return inPreset.mName == kDefault; });
    ASSERT_NE(first, bank.end());
    const size_t start = static_cast<size_t>(first - bank.begin());
    const size_t from = bank.size() * GetParam() / kParts;
    const size_t to = bank.size() * (GetParam() + 1) / kParts;

    // A fresh instance holds the Default, which every walk plays as its reference (first,
    // where its part does not hold it): the previous- or next-preset button takes it to
    // the part's first preset, and from there the next-preset button through the part,
    // a phrase played on each.
    std::vector<std::string> script{kPanelShown, "untiltext " + kToolbarName};
    const auto step = [&script](const std::string& inButton) {
        script.insert(script.end(), {"keep " + kToolbarName, inButton, "untilchanged " + kToolbarName});
    };
    const auto play = [&script, &bank](size_t inRow) {
        const std::vector<std::string> phrase = Phrase(inRow, bank[inRow]);
        script.insert(script.end(), phrase.begin(), phrase.end());
    };
    const bool partHoldsTheDefault = start >= from && start < to;
    if (!partHoldsTheDefault)
        play(start);
    for (size_t row = start; row > from; --row)
        step(kPreviousPreset);
    for (size_t row = start; row < from; ++row)
        step(kNextPreset);
    for (size_t row = from; row < to; ++row)
    {
        if (row > from)
            step(kNextPreset);
        play(row);
    }
    const fs::path folder = bundle.GetHome().parent_path();
    std::ofstream(folder / "events.txt") << [&script] {
        std::string text;
        for (const std::string& line : script)
            text += line + "\n";
        return text;
    }();
    const char* options = std::getenv("ASAN_OPTIONS");
    const ProcessResult result = RunCommand(
        bundle.Environment() + "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") +
        " xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 1280x800x24 -nolisten tcp' " +
        Quoted(TARSINE_TEST_HOST) + " --bundle " + Quoted(bundle.GetBundlePath().string()) +
        " --rate 48000 --block 512 --editor 1 --live-audio 1 --events " + Quoted((folder / "events.txt").string()) +
        " --render " + Quoted((folder / "walk.wav").string()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    const std::vector<float> stereo = ReadWavStereo(folder / "walk.wav");
    const std::map<std::string, long> marks = result.LiveAudioMarks();
    std::map<size_t, Level> levels;
    for (size_t row = 0; row < bank.size(); ++row)
    {
        if ((row < from || row >= to) && row != start)
            continue;
        const std::string name = "preset " + std::to_string(row);
        ASSERT_TRUE(marks.count(name + " start") == 1 && marks.count(name + " end") == 1) << result.mOutput;
        levels[row] = Measure(stereo, marks.at(name + " start"), marks.at(name + " end"));
    }
    // One play strays from a preset's middle loudness as far as the plays it was fitted
    // on strayed (beating oscillators, free-running LFOs), and so does the one play of
    // the Default it is held to: the span around the Default widens by both.
    const double target = levels.at(start).mLoudness;
    const std::map<std::string, FittedLevel> fitted = ReadFittedLevels();
    ASSERT_GT(target, kSilence) << "the Default sounds";
    ASSERT_EQ(fitted.count(kDefault), 1U) << "the Default's levels";
    const FittedLevel& reference = fitted.at(kDefault);
    for (size_t row = from; row < to; ++row)
    {
        // The Default is the engine's own initial patch: the reference, not fitted.
        if (row == start)
            continue;
        const std::string& name = bank[row].mName;
        const Level& level = levels.at(row);
        EXPECT_GT(level.mLoudness, kSilence) << name << " is silent";
        ASSERT_EQ(fitted.count(name), 1U) << name << " has no line in the levels file";
        const FittedLevel& own = fitted.at(name);
        const double lowest = target - (own.mHeld ? kHeldSpan : kLoudnessSpan) - (own.mMiddle - own.mQuietest) -
                              (reference.mLoudest - reference.mMiddle) - kUnseenStray;
        const double highest = target + kLoudnessSpan + (own.mLoudest - own.mMiddle) +
                               (reference.mMiddle - reference.mQuietest) + kUnseenStray;
        EXPECT_TRUE(level.mLoudness >= lowest && level.mLoudness <= highest)
            << name << " plays at " << level.mLoudness << " LUFS, the Default at " << target << ": outside "
            << lowest << " to " << highest;
        EXPECT_LT(level.mPeak, kFullScale) << name << "'s chord peaks at " << level.mPeak << " dBFS";
    }
}

// Each part a suite of its own: a walk's audio runs in real time on a machine kept free
// for it, and each part fits in the time one suite may take.
INSTANTIATE_TEST_SUITE_P(FirstPartOfTheBank, FactoryBankInTheHost, testing::Values(size_t{0}));
INSTANTIATE_TEST_SUITE_P(SecondPartOfTheBank, FactoryBankInTheHost, testing::Values(size_t{1}));
INSTANTIATE_TEST_SUITE_P(ThirdPartOfTheBank, FactoryBankInTheHost, testing::Values(size_t{2}));
static_assert(kParts == 3, "each part of the bank has a suite");
} // namespace TarsineTest
