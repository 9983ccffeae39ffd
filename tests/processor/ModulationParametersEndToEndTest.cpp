// The modulation sources' own parameters through the loaded library: set as the
// plug-in sets them, and their effect found in what the engine plays or reports.
#include "SignalAnalysis.h"

#include "LoadedEngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr int kLfoRate = 0;
constexpr int kLfoDelay = 1;
constexpr int kOscLfoMod = 6;
constexpr int kOscMix = 10;
constexpr int kGalaxyRates[] = {29, 30, 31};
constexpr int kArpRate = 186;
constexpr int kArpSync = 233;
constexpr int kGalaxySync = 418;
constexpr int kFirstStep = 428;
constexpr int kSeqGateSource = 556;
constexpr int kSeqLength = 560;
constexpr int kSeqOut1Destination = 561;
constexpr int kSeqOut1Source = 564;
constexpr int kArpMode = 930;
constexpr int kArpRange = 931;
// The trail's horizontal position reported for the first part.
constexpr int kFirstPartTrailX = 969;

constexpr std::uint8_t kA3 = 57;
constexpr double kA3Frequency = 220.0;

class ModulationParameters : public tarsine::test::LoadedEngineTest
{
protected:
    void SetUp() override
    {
        LoadedEngineTest::SetUp();
        // The patch queued at construction is executed by the first block.
        Block();
    }

    // One block; what it reports is kept with the block's number.
    void ReportingBlock(const std::vector<MidiPacket>& inMidi = {})
    {
        Block(inMidi);
        ++mBlocks;
        ParameterPacket* packets = nullptr;
        std::int32_t count = 0;
        if (mProcessor->GetOutputParameters(&packets, &count))
        {
            for (std::int32_t index = 0; index < count; ++index)
                mReported[packets[index].mId].push_back(packets[index].mValue);
        }
        MidiPacket* notes = nullptr;
        if (mProcessor->GetOutputMidi(&notes, &count))
        {
            for (std::int32_t index = 0; index < count; ++index)
            {
                if (notes[index].mStatus == 0x90)
                    mNoteOns.emplace_back(notes[index].mData1, mBlocks);
            }
        }
    }

    // The left channel of inBlocks blocks.
    std::vector<float> Render(int inBlocks)
    {
        std::vector<float> sound;
        for (int block = 0; block < inBlocks; ++block)
        {
            ReportingBlock();
            sound.insert(sound.end(), std::begin(mLeft), std::end(mLeft));
        }
        return sound;
    }

    // Lets the last note ring out and forgets what was reported.
    void Release(std::uint8_t inKey)
    {
        ReportingBlock({Note(0x80, inKey, 0)});
        Render(400);
        mReported.clear();
        mNoteOns.clear();
    }

    std::map<int, std::vector<float>> mReported;
    // Key and block number of each note-on the engine reports.
    std::vector<std::pair<int, int>> mNoteOns;
    int mBlocks = 0;
};

double Semitones(double inFrequency)
{
    return 12.0 * std::log2(inFrequency / kA3Frequency);
}
} // namespace

TEST_F(ModulationParameters, TheStepValueSetsThePitchOfTheStep)
{
    // One step, started by the part's own keys, its pitch output into the
    // first oscillator, which alone is heard.
    Set(kSeqGateSource, 0.5f);
    Set(kSeqLength, 0.0f);
    Set(kSeqOut1Source, 1.0f);
    Set(kSeqOut1Destination, 1.0f / 8.0f);
    Set(kOscMix, 0.0f);
    // The default lane spans 24 semitones each way.
    const std::pair<float, double> steps[] = {{0.5f, 0.0}, {0.75f, 12.0}, {0.875f, 18.0}, {1.0f, 24.0}, {0.25f, -12.0}};
    for (const auto& [value, semitones] : steps)
    {
        Set(kFirstStep + 0, value);
        ReportingBlock({Note(0x90, kA3, 100)});
        Render(20);
        const std::vector<float> sound = Render(300);
        const double expected = kA3Frequency * std::exp2(semitones / 12.0);
        const double measured = tarsine::test::EstimateFrequency(sound, kSampleRate, expected * 0.7, expected * 1.4);
        EXPECT_NEAR(Semitones(measured), semitones, 0.1) << value;
        Release(kA3);
    }
}

TEST_F(ModulationParameters, GalaxyRatesMoveTheTrailOrHoldItStill)
{
    Set(kGalaxySync, 0.0f);
    for (const int rate : kGalaxyRates)
        Set(rate, 0.0f);
    Render(120);
    mReported.clear();
    // A trail of five points is reported every 55 blocks.
    Render(330);
    EXPECT_TRUE(mReported[kFirstPartTrailX].empty());

    Set(kGalaxyRates[0], 0.6f);
    Render(330);
    const std::vector<float>& moving = mReported[kFirstPartTrailX];
    ASSERT_GE(moving.size(), 5u);
    for (std::size_t index = 1; index < moving.size(); ++index)
        EXPECT_NE(moving[index], moving[index - 1]);
}

TEST_F(ModulationParameters, TheLfoDelayHoldsThePitchModulationBackAfterEachNote)
{
    Set(kOscLfoMod, 1.0f);
    Set(kLfoRate, 0.5f);
    Set(kOscMix, 0.0f);
    // Delay 0.6: a delay of 388 ms, then a rise over 775 ms.
    const struct
    {
        float mDelay;
        double mEarliest;
        double mLatest;
    } cases[] = {{0.0f, 0.0, 80.0}, {0.6f, 380.0, 700.0}};
    constexpr int kWindow = 1920;
    for (const auto& entry : cases)
    {
        Set(kLfoDelay, entry.mDelay);
        ReportingBlock({Note(0x90, kA3, 100)});
        const std::vector<float> sound = Render(1000);
        double onset = -1.0;
        for (std::size_t start = 0; start + kWindow <= sound.size() && onset < 0.0; start += kWindow)
        {
            const std::vector<float> window(sound.begin() + static_cast<std::ptrdiff_t>(start),
                                            sound.begin() + static_cast<std::ptrdiff_t>(start + kWindow));
            const double frequency = tarsine::test::EstimateFrequency(window, kSampleRate, 100.0, 600.0);
            if (std::fabs(Semitones(frequency)) > 0.35)
                onset = 1000.0 * static_cast<double>(start) / kSampleRate;
        }
        EXPECT_GE(onset, entry.mEarliest) << entry.mDelay;
        EXPECT_LE(onset, entry.mLatest) << entry.mDelay;
        Release(kA3);
    }
}

TEST_F(ModulationParameters, ArpeggiatorRangeAndRateShapeTheArpeggio)
{
    Set(kArpSync, 0.0f);
    Set(kArpMode, 0.25f);
    const struct
    {
        float mRange;
        float mRate;
        std::vector<int> mKeys;
        double mStepSamples; // 60 s at the free rate's steps per minute
    } cases[] = {
        {1.0f, 0.75f, {48, 60, 72, 84, 48, 60, 72, 84}, 48000.0 * 60.0 / 480.0},
        {0.0f, 0.5f, {48, 48, 48}, 48000.0 * 60.0 / 171.0},
    };
    for (const auto& entry : cases)
    {
        Set(kArpRange, entry.mRange);
        Set(kArpRate, entry.mRate);
        // The arpeggiator takes the keys from the block after it was switched.
        ReportingBlock();
        ReportingBlock({Note(0x90, 48, 100)});
        const std::size_t count = entry.mKeys.size();
        for (int block = 0; block < 3000 && mNoteOns.size() < count; ++block)
            ReportingBlock();
        ASSERT_GE(mNoteOns.size(), count) << entry.mRange;
        std::vector<int> keys;
        for (std::size_t index = 0; index < count; ++index)
            keys.push_back(mNoteOns[index].first);
        EXPECT_EQ(keys, entry.mKeys);
        const double samples = 32.0 * (mNoteOns[count - 1].second - mNoteOns[0].second) / static_cast<double>(count - 1);
        EXPECT_NEAR(samples, entry.mStepSamples, 32.0) << entry.mRate;
        Release(48);
    }
}
