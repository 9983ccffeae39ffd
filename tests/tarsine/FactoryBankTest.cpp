// The factory bank the bundle ships, played by the real instrument: each preset file is
// given to a fresh instance as a host restores it (the preset manager reads the
// file's bytes on both components) and middle C is held. Every preset must load
// without an error line, take its name, give back every value from both components
// (the effects' settings with their types) and sound; and no two presets may render
// the same spectrum.
#include "PluginInstance.h"
#include "processor/SignalAnalysis.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetData.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

constexpr double kRate = 48000.0;
constexpr int32 kBlock = 512;
// The first second and a half of the note: plucks and stabs have not died away yet,
// pads have swelled, arpeggios and sequences have run through several steps.
constexpr int32 kFrames = 72 * 1024;
constexpr size_t kWindow = 4096;
// Band levels more than this far below a spectrum's loudest band count as silence.
constexpr double kFloorDecibels = 60.0;
// Shapes of two different presets differ by several decibels per band; two renders
// of one preset by less. A sustained sound strays a tenth of a decibel, but a pluck's
// or a stab's first second hangs on its oscillators' start phases: two of the bank's
// short sounds measured from 2 to 5.4 dB apart over renders.
constexpr double kSmallestDistinctDistance = 1.5;

fs::path BankFolder()
{
    return fs::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources" / "preset" / "Tarsine Synth3" / "Factory" /
           "Factory";
}

std::vector<fs::path> BankFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(BankFolder()))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a component holds, as the host would save it.
template <typename Component>
Brevoni::JuceBrevoniLib::PresetData SavedState(Component& ioComponent)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    EXPECT_EQ(ioComponent.getState(stream), kResultOk);
    Brevoni::JuceBrevoniLib::PresetData state;
    std::istringstream archive(std::string(stream->getData(), static_cast<size_t>(stream->getSize())));
    Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(state, archive);
    return state;
}

// The performance controllers are where the player holds them: a saved state keeps none.
bool IsPerformanceController(const std::string& inName)
{
    for (const char* controller : {"VST3_AfterTouch", "VST3_CtrlAllNotesOff", "VST3_CtrlSustainOnOff", "VST3_PitchBend"})
        if (inName == controller)
            return true;
    return false;
}

// The preset's values a saved state does not give back.
std::vector<std::string> ValuesNotTaken(const Brevoni::JuceBrevoniLib::PresetData& inPreset,
                                        const Brevoni::JuceBrevoniLib::PresetData& inState)
{
    std::vector<std::string> changed;
    for (const auto& [name, value] : inPreset.mParams)
    {
        if (IsPerformanceController(name))
            continue;
        const auto found = inState.mParams.find(name);
        if (found == inState.mParams.end() || std::fabs(found->second - value) > 1e-4f)
            changed.push_back(name);
    }
    return changed;
}

// The log's lines of the error level or worse.
std::vector<std::string> ErrorLines(const std::string& inLog)
{
    std::vector<std::string> errors;
    std::istringstream lines(inLog);
    for (std::string line; std::getline(lines, line);)
        for (const char* level : {"| error  |", "| except |", "| assert |"})
            if (line.find(level) != std::string::npos)
                errors.push_back(line);
    return errors;
}

// Third-octave band levels from 50 Hz to 16 kHz of the averaged power spectrum, relative
// to the loudest band and floored: the spectrum's shape, whatever the level and phases.
std::vector<double> SpectrumShape(const std::vector<float>& inSamples)
{
    std::vector<double> power(kWindow / 2 + 1, 0.0);
    for (size_t start = 0; start + kWindow <= inSamples.size(); start += kWindow / 2)
    {
        const auto first = inSamples.begin() + static_cast<std::ptrdiff_t>(start);
        const std::vector<double> window =
            tarsine::test::PowerSpectrum(std::vector<float>(first, first + static_cast<std::ptrdiff_t>(kWindow)));
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += window[bin];
    }
    const double binWidth = kRate / static_cast<double>(kWindow);
    std::vector<double> bands;
    for (double low = 50.0; low < 16000.0; low *= std::cbrt(2.0))
    {
        double sum = 1e-30;
        for (auto bin = static_cast<size_t>(low / binWidth); bin < static_cast<size_t>(low * std::cbrt(2.0) / binWidth);
             ++bin)
            sum += power[bin];
        bands.push_back(10.0 * std::log10(sum));
    }
    const double loudest = *std::max_element(bands.begin(), bands.end());
    for (double& band : bands)
        band = std::max(band - loudest, -kFloorDecibels);
    return bands;
}

// The root mean square of the band differences, in decibels.
double Distance(const std::vector<double>& inLeft, const std::vector<double>& inRight)
{
    double sum = 0.0;
    for (size_t band = 0; band < inLeft.size(); ++band)
        sum += (inLeft[band] - inRight[band]) * (inLeft[band] - inRight[band]);
    return std::sqrt(sum / static_cast<double>(inLeft.size()));
}

struct Played
{
    std::string mName;
    float mPeak = 0.0f;
    std::vector<double> mShape;
};

class FactoryBank : public ::testing::Test
{
protected:
    // The preset given to a fresh instance as its host state, then middle C held.
    Played Play(const fs::path& inFile)
    {
        Played played{inFile.filename().string()};
        PluginInstance instance(mBundle);
        EXPECT_EQ(instance.Initialize(), kResultOk);
        instance.Connect();
        EXPECT_EQ(instance.Setup(kRate, kBlock), kResultOk);
        const size_t logStart = mBundle.ReadLog().size();
        const std::string bytes = ReadAll(inFile);
        IPtr<MemoryStream> component =
            owned(new MemoryStream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size())));
        IPtr<MemoryStream> controller =
            owned(new MemoryStream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size())));
        EXPECT_EQ(instance.mComponent->setState(component), kResultOk) << played.mName;
        EXPECT_EQ(instance.SetControllerStateAndAwaitConfirmation(controller), kResultOk) << played.mName;

        // One block without a note lets the restored values reach the engine.
        std::vector<float> left, right, sound;
        EXPECT_EQ(instance.Render(kBlock, left, right), kResultOk);
        for (int32 done = 0; done < kFrames; done += kBlock)
        {
            if (done == 0)
                instance.NoteOn(0, 60);
            EXPECT_EQ(instance.Render(kBlock, left, right), kResultOk);
            sound.insert(sound.end(), left.begin(), left.end());
            for (size_t i = 0; i < left.size(); ++i)
                played.mPeak = std::max({played.mPeak, std::fabs(left[i]), std::fabs(right[i])});
        }
        played.mShape = SpectrumShape(sound);

        // Every value, the effects' settings with their types: after the sound, so that
        // what the engine reported back from the restored patch is in.
        Brevoni::JuceBrevoniLib::PresetData file;
        std::istringstream fileArchive(bytes);
        Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(file, fileArchive);
        const Brevoni::JuceBrevoniLib::PresetData controllerState = SavedState(*instance.mController);
        EXPECT_EQ(controllerState.mId.mName, played.mName) << "the preset manager took the preset";
        EXPECT_EQ(ValuesNotTaken(file, controllerState), std::vector<std::string>{})
            << played.mName << ": values the preset manager did not take";
        EXPECT_EQ(ValuesNotTaken(file, SavedState(*instance.mComponent)), std::vector<std::string>{})
            << played.mName << ": values the processor did not take";
        EXPECT_EQ(ErrorLines(mBundle.ReadLog().substr(logStart)), std::vector<std::string>{}) << played.mName;
        return played;
    }

    PluginBundle mBundle{PluginBundle::Content::kLoggedInstrument};
};
} // namespace

TEST_F(FactoryBank, EveryPresetLoadsWithoutAnErrorSoundsAndNoTwoSoundAlike)
{
    const std::vector<fs::path> files = BankFiles();
    ASSERT_GE(files.size(), 33u) << "the Default preset and at least 32 sounds";
    std::vector<Played> bank;
    for (const fs::path& file : files)
    {
        bank.push_back(Play(file));
        const double peak = 20.0 * std::log10(bank.back().mPeak + 1e-12);
        std::printf("%-22s peak %6.1f dBFS\n", bank.back().mName.c_str(), peak);
        EXPECT_GT(peak, -40.0) << bank.back().mName << " is silent on middle C";
        EXPECT_LE(bank.back().mPeak, 1.0f) << bank.back().mName << " clips on one note";
    }

    // The same preset twice shows how far renders of one sound stray.
    const Played again = Play(files.front());
    const double stray = Distance(again.mShape, bank.front().mShape);
    std::printf("%s rendered twice: distance %.2f dB\n", again.mName.c_str(), stray);
    EXPECT_LT(stray, kSmallestDistinctDistance);

    double smallest = 1e9;
    std::string closest;
    std::printf("spectral distances (dB, root mean square over third-octave bands):\n");
    for (size_t row = 0; row < bank.size(); ++row)
    {
        std::printf("%-22s", bank[row].mName.c_str());
        for (size_t column = 0; column < row; ++column)
        {
            const double distance = Distance(bank[row].mShape, bank[column].mShape);
            std::printf(" %5.1f", distance);
            if (distance < smallest)
            {
                smallest = distance;
                closest = bank[row].mName + " and " + bank[column].mName;
            }
            EXPECT_GT(distance, kSmallestDistinctDistance) << bank[row].mName << " sounds like " << bank[column].mName;
        }
        std::printf("\n");
    }
    std::printf("smallest distance: %.2f dB, between %s\n", smallest, closest.c_str());
}
} // namespace TarsineTest
