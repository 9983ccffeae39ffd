// Whole-instrument and keyboard parameters through the loaded library, set
// and heard exactly as the plug-in sets and plays them.
#include "SignalAnalysis.h"

#include "LoadedEngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr int kMasterTune = 187;
constexpr int kBalance = 185;
constexpr int kMultiMod = 927;
constexpr int kSplitKey = 928;
constexpr int kPanic = 984;
constexpr int kTooltipUpdate = 982;
constexpr int kTooltipText = 981;

class InstrumentParameters : public tarsine::test::LoadedEngineTest
{
protected:
    void SetUp() override
    {
        LoadedEngineTest::SetUp();
        // The patch queued at construction is executed by the first block.
        Block();
    }

    // The left channel of inBlocks blocks.
    std::vector<float> Render(int inBlocks)
    {
        std::vector<float> sound;
        for (int block = 0; block < inBlocks; ++block)
        {
            Block();
            sound.insert(sound.end(), std::begin(mLeft), std::end(mLeft));
        }
        return sound;
    }

    static float Peak(const std::vector<float>& inSound)
    {
        float peak = 0.0f;
        for (const float sample : inSound)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    // Releases every note and waits for exact silence.
    void WaitForSilence()
    {
        Set(kPanic, 1.0f);
        for (int block = 0; block < 100 && Peak(Render(1)) != 0.0f; ++block)
        {
        }
    }

    // The loudest sample of a key held for a while, after its attack.
    float KeyPeak(std::uint8_t inKey)
    {
        // Parameters take effect with the next block; notes act at once.
        Block();
        Block({Note(0x90, inKey, 100)});
        Render(40);
        const float peak = Peak(Render(100));
        Block({Note(0x80, inKey, 0)});
        WaitForSilence();
        return peak;
    }

};

// The processor's split-key parameter carries key k as (k + 1) / 97.
float SplitValue(int inKey)
{
    return static_cast<float>(inKey + 1) / 97.0f;
}
} // namespace

TEST_F(InstrumentParameters, MasterTuneMovesThePitchOfAPlayedA)
{
    const std::pair<float, double> tunes[] = {{0.0f, 427.0}, {1.0f, 453.0}, {0.5f, 440.0}};
    for (const auto& [value, pitch] : tunes)
    {
        Set(kMasterTune, value);
        Block({Note(0x90, 69, 100)});
        Render(20);
        const std::vector<float> sound = Render(600);
        EXPECT_NEAR(tarsine::test::EstimateFrequency(sound, kSampleRate, 300.0, 700.0), pitch, 1.5) << value;
        Block({Note(0x80, 69, 0)});
        WaitForSilence();
    }
}

TEST_F(InstrumentParameters, SplitAtSixtyGivesTheFirstPartKeysSixtyAndUp)
{
    Set(kMultiMod, 1.0f);
    Set(kSplitKey, SplitValue(60));
    // Balance 1 mutes the second part, 0 the first.
    Set(kBalance, 1.0f);
    const float firstPartAt60 = KeyPeak(60);
    const float firstPartAt120 = KeyPeak(120);
    const float firstPartAt59 = KeyPeak(59);
    Set(kBalance, 0.0f);
    const float secondPartAt60 = KeyPeak(60);
    const float secondPartAt59 = KeyPeak(59);
    const float secondPartAt12 = KeyPeak(12);

    EXPECT_GT(firstPartAt60, 0.01f);
    EXPECT_GT(firstPartAt120, 0.01f);
    EXPECT_EQ(firstPartAt59, 0.0f);
    EXPECT_EQ(secondPartAt60, 0.0f);
    EXPECT_GT(secondPartAt59, 0.01f);
    EXPECT_GT(secondPartAt12, 0.01f);
}

TEST_F(InstrumentParameters, SplitKeyTextComesBackThroughTheTextRequest)
{
    Set(kSplitKey, SplitValue(61));
    Set(kTooltipUpdate, static_cast<float>(kSplitKey));
    ParameterDataRecord* data = nullptr;
    std::int32_t count = 0;
    ASSERT_TRUE(mProcessor->GetOutputParameterData(&data, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(data->mId, kTooltipText);
    EXPECT_EQ(std::string(static_cast<const char*>(data->mData)), "C#4");
}

TEST_F(InstrumentParameters, PanicSilencesEveryVoiceWithinOneBlock)
{
    Block();
    std::vector<MidiPacket> chord;
    for (std::uint8_t key = 48; key < 72; key += 2)
        chord.push_back(Note(0x90, key, 127));
    Block(chord);
    ASSERT_GT(Peak(Render(50)), 0.01f);

    Set(kPanic, 1.0f);
    Block();
    EXPECT_TRUE(std::all_of(std::begin(mLeft), std::end(mLeft), [](float inSample) { return inSample == 0.0f; }));
    EXPECT_TRUE(std::all_of(std::begin(mRight), std::end(mRight), [](float inSample) { return inSample == 0.0f; }));
    EXPECT_EQ(Peak(Render(20)), 0.0f);
}

// A preset sends a stereo unit's dry/wet before its type; the same type sent
// again must leave the effect as it was set, not put it back to its defaults.
TEST_F(InstrumentParameters, TheSameStereoEffectTypeSentAgainKeepsTheEffectsSettings)
{
    constexpr int kUnitType = 936;
    constexpr int kUnitDryWet = 189;
    constexpr float kDelay = 0.5f;
    constexpr float kReverb = 0.75f;
    const auto dryWet = [this] {
        float value = -1.0f;
        EXPECT_TRUE(mProcessor->GetParameter(kUnitDryWet, &value));
        return value;
    };

    Set(kUnitType, kDelay);
    Block();
    const float delayDefault = dryWet();
    const float stated = delayDefault > 0.5f ? 0.2f : 0.8f;
    Set(kUnitDryWet, stated);
    Block();
    Set(kUnitType, kDelay);
    Block();
    EXPECT_NEAR(dryWet(), stated, 1e-3f);

    // Another effect still comes with its own defaults.
    Set(kUnitType, kReverb);
    Block();
    Set(kUnitType, kDelay);
    Block();
    EXPECT_NEAR(dryWet(), delayDefault, 1e-3f);
}

// A preset load sends an effect's own values before its type: while the load
// lasts, the effect put in place takes the values already sent, and outside a
// load another type still brings its defaults.
TEST_F(InstrumentParameters, DuringAPresetLoadAnEffectTypeKeepsTheValuesSentBeforeIt)
{
    constexpr int kPresetLoading = 985;
    struct Case
    {
        const char* mName;
        int mType;
        int mValue;
        float mBefore;
        float mAfter;
    };
    // A stereo unit's dry/wet from delay to reverb, a line's first parameter
    // from distortion to the parametric equaliser.
    for (const Case& unit : {Case{"stereo unit", 936, 189, 0.5f, 0.75f}, Case{"effect line", 249, 49, 0.4f, 0.6f}})
    {
        SCOPED_TRACE(unit.mName);
        const auto read = [this, &unit] {
            float value = -1.0f;
            EXPECT_TRUE(mProcessor->GetParameter(unit.mValue, &value));
            return value;
        };
        Set(unit.mType, unit.mBefore);
        Block();
        Set(unit.mType, unit.mAfter);
        Block();
        const float typeDefault = read();
        Set(unit.mType, unit.mBefore);
        Block();
        const float stated = typeDefault > 0.5f ? 0.15f : 0.85f;

        Set(kPresetLoading, 1.0f);
        Set(unit.mValue, stated);
        Set(unit.mType, unit.mAfter);
        Set(kPresetLoading, 0.0f);
        Block();
        EXPECT_NEAR(read(), stated, 1e-3f);

        Set(unit.mType, unit.mBefore);
        Block();
        Set(unit.mType, unit.mAfter);
        Block();
        EXPECT_NEAR(read(), typeDefault, 1e-3f);
    }
}
