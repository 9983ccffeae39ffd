// The voice's path after the oscillators: envelope, mixer, filters and
// amplifier; and the global section's router, slots and switch.
#include "KernelTestSupport.h"

#include "processor/kernel/EngineContext.h"
#include "processor/kernel/TarsineKernel.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/EffectPassThroughModule.h"
#include "processor/modules/EffectRouterModule.h"
#include "processor/modules/EnvelopeModule.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlot.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/VoiceAmplifierModule.h"
#include "processor/modules/VoiceFilterModule.h"
#include "processor/modules/VoiceMixerModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace tarsine;

namespace
{
constexpr int kBlock = 32;

// One module of a type in its own storage, with hand-made inputs.
template <typename Storage>
class ModuleRig
{
public:
    ModuleRig(int inType, const std::vector<std::int16_t>& inBlock, double inSampleRate = 48000.0)
        : mType(inType)
    {
        mContext.mBlockBuffers = mBuffers.get();
        mContext.SetSampleRate(inSampleRate);
        std::vector<std::int16_t> words(inBlock.size() + 2);
        std::copy(inBlock.begin(), inBlock.end(), words.begin() + 2);
        ModuleTypeTable::Init(inType, words.data(), static_cast<int>(inBlock.size()), &mRecord, &mContext);
        mModule = KernelModule::Construct(mStorage.get(), inType, &mRecord, 0, &mContext);
    }

    ~ModuleRig()
    {
        mModule->ReleaseOutputs();
        for (ModuleOutput& source : mSources)
            source.ReleaseBuffer();
    }

    ModuleOutput& Source(bool inAudio)
    {
        ModuleOutput& source = mSources[mSourceCount++];
        if (inAudio)
        {
            source.ResetAsBuffer(mBuffers.get());
            source.AddReader();
        }
        else
            source.ResetAsValue();
        return source;
    }

    // Wires into inputs must be made in ascending input order.
    void Connect(int inInput, ModuleOutput* inSource, std::int16_t inAmount = 16384, std::uint16_t inShape = 0,
                 int inDestination = 5)
    {
        mConnections.push_back(ModuleConnection::Make(0, 0, 0, inDestination, 0, inAmount, inShape));
        mInputs.push_back(inSource);
        ++mCounts[static_cast<std::size_t>(inInput)];
    }

    float Set(int inIndex, std::int16_t inValue, int* outKind = nullptr)
    {
        float display = -99.0f;
        int kind = -1;
        ModuleTypeTable::SetParameter(mType, inValue, inIndex, &display, &kind, &mRecord, &mContext);
        if (outKind != nullptr)
            *outKind = kind;
        return display;
    }

    void Process() { mModule->Process(mConnections.data(), mInputs.data(), mCounts.data()); }

    int mType;
    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModuleParameters mRecord;
    std::unique_ptr<Storage> mStorage = std::make_unique<Storage>();
    KernelModule* mModule = nullptr;
    std::array<ModuleOutput, 8> mSources{};
    std::size_t mSourceCount = 0;
    std::vector<ModuleConnection> mConnections;
    std::vector<ModuleOutput*> mInputs;
    std::array<InputCount, 22> mCounts{};
};

std::vector<std::int16_t> EnvelopeBlock(std::int16_t inAttack, std::int16_t inSustain)
{
    std::vector<std::int16_t> block(22);
    block[3] = 8;
    block[8] = inAttack;
    block[10] = 6553;
    block[11] = 1638;
    block[15] = inSustain;
    return block;
}
} // namespace

TEST(Envelope, ZeroAttackAt44100GivesZeroThenAboutPoint902ThenOne)
{
    ModuleRig<VoiceModuleWrapperB> rig(EnvelopeModule::kModuleType, EnvelopeBlock(0, 16384), 44100.0);
    auto* envelope = static_cast<EnvelopeModule*>(rig.mModule);
    ModuleOutput& gate = rig.Source(false);
    rig.Connect(0, &gate);
    auto run = [&](std::int32_t inGate) {
        gate.SetState(inGate);
        rig.Process();
        return envelope->GetOutput(0)->GetValue();
    };
    EXPECT_EQ(run(GateModule::kOpening), 0.0f);
    const float second = run(GateModule::kOpen);
    EXPECT_NEAR(second, (1.0 - std::pow(0.1, 32.0 / 44.1)) * 1.111111, 1e-5);
    EXPECT_NEAR(second, 0.902, 0.001);
    EXPECT_EQ(run(GateModule::kOpen), 1.0f);
    EXPECT_EQ(envelope->GetStage(), EnvelopeModule::kDecay);
    // Sustain 1 holds 0.98253 once the decay has run its course.
    float value = 0.0f;
    for (int block = 0; block < 2000; ++block)
        value = run(GateModule::kOpen);
    EXPECT_NEAR(value, 0.98253f, 1e-5);
    EXPECT_EQ(envelope->GetStage(), EnvelopeModule::kSustain);

    // Release from the sustain level, then off and exactly 0.
    const float release = rig.mRecord.Float(EnvelopeModule::kReleaseValue);
    EXPECT_NEAR(run(GateModule::kClosing), (0.98253f - 0.0001f) * std::pow(0.1f, 32.0f / (release * 44.1f)), 1e-5);
    int blocks = 0;
    while (envelope->GetStage() != EnvelopeModule::kOff && blocks < 5000)
    {
        run(GateModule::kClosed);
        ++blocks;
    }
    EXPECT_NEAR(blocks * 32.0 / 44.1, 4.0 * release, release);
    EXPECT_EQ(envelope->GetOutput(0)->GetValue(), 0.0f);
    EXPECT_FALSE(ModuleTypeTable::IsSounding(*envelope));
}

TEST(Envelope, WithoutAGateConnectionItOutputsZeroAndKeepsItsStage)
{
    ModuleRig<VoiceModuleWrapperB> rig(EnvelopeModule::kModuleType, EnvelopeBlock(0, 16384));
    auto* envelope = static_cast<EnvelopeModule*>(rig.mModule);
    envelope->GetOutput(0)->SetValue(0.5f);
    static_cast<KernelModule*>(envelope)->Process(nullptr, nullptr, nullptr);
    EXPECT_EQ(envelope->GetOutput(0)->GetValue(), 0.0f);
    EXPECT_EQ(envelope->GetStage(), EnvelopeModule::kAttack);
    EXPECT_TRUE(ModuleTypeTable::IsSounding(*envelope));
}

TEST(Envelope, PolarityNegatesAndModelTablesConvert)
{
    std::vector<std::int16_t> block = EnvelopeBlock(0, 16384);
    block[21] = 1;
    ModuleRig<VoiceModuleWrapperB> rig(EnvelopeModule::kModuleType, block, 44100.0);
    ModuleOutput& gate = rig.Source(false);
    rig.Connect(0, &gate);
    gate.SetState(GateModule::kOpening);
    rig.Process();
    gate.SetState(GateModule::kOpen);
    rig.Process();
    EXPECT_NEAR(rig.mModule->GetOutput(0)->GetValue(), -(1.0 - std::pow(0.1, 32.0 / 44.1)) * 1.111111, 1e-5);
    int kind = -1;
    EXPECT_NEAR(rig.Set(15, 16384, &kind), 0.98253f, 1e-6);
    EXPECT_EQ(kind, 4);
    EXPECT_NEAR(rig.Set(8, 16384, &kind), 6166.0f, 1e-3);
    EXPECT_EQ(kind, 5);
    // A new model converts nothing until a time is set again.
    rig.Set(3, 7);
    EXPECT_NEAR(rig.mRecord.Float(EnvelopeModule::kAttackValue), 6166.0f, 1e-3);
    EXPECT_NEAR(rig.Set(8, 8192), 0.5f, 1e-6);
}

TEST(VoiceMixer, LevelTenNineteenthsIsUnityAndZeroAmountSkipsItsSource)
{
    EXPECT_NEAR(VoiceMixerModule::LevelGain(10.0f / 19.0f), 1.0f, 1e-5);
    EXPECT_EQ(VoiceMixerModule::LevelGain(1.0f), 10.0f);
    EXPECT_NEAR(VoiceMixerModule::LevelGain(0.0f), 0.0001f, 1e-9);

    std::vector<std::int16_t> block(12);
    block[7] = 8623; // 10/19
    block[8] = 16384;
    ModuleRig<VoiceModuleWrapperA> rig(VoiceMixerModule::kModuleType, block);
    rig.mModule->GetOutput(0)->AddReader();
    float* out = rig.mModule->GetOutput(0)->GetSamples();
    ModuleOutput& first = rig.Source(true);
    ModuleOutput& second = rig.Source(true);
    std::fill_n(first.GetSamples(), kBlock, 0.5f);
    std::fill_n(second.GetSamples(), kBlock, 0.25f);
    rig.Connect(0, &first);
    rig.Connect(1, &second, 8192);
    rig.Process();
    EXPECT_NEAR(out[7], 0.5f * VoiceMixerModule::LevelGain(8623 / 16384.0f) + 0.25f * 0.5f * 10.0f, 1e-5);
    // An amount of 0 is skipped, and a value source is never read as audio.
    rig.mConnections[1].mAmount = 0;
    ModuleOutput value = rig.Source(false);
    rig.mInputs[0] = &value;
    rig.Process();
    EXPECT_EQ(out[7], 0.0f);
    // No connection: a silent block.
    out[3] = 1.0f;
    static_cast<KernelModule*>(rig.mModule)->Process(nullptr, nullptr, nullptr);
    EXPECT_EQ(out[3], 0.0f);
}

TEST(VoiceFilter, ResonanceStaysWithinItsLimitsAndTheHighPassStartsAtFiveHertz)
{
    // The default patch's low-pass: model 8, mode 1, ladder.
    std::vector<std::int16_t> lowPass(18);
    lowPass[3] = 8;
    lowPass[7] = 16384;
    lowPass[11] = 1;
    lowPass[17] = 2;
    ModuleRig<VoiceModuleWrapperD> rig(VoiceFilterModule::kModuleType, lowPass);
    auto* filter = static_cast<VoiceFilterModule*>(rig.mModule);
    filter->GetOutput(0)->AddReader();
    float* out = filter->GetOutput(0)->GetSamples();
    ModuleOutput& audio = rig.Source(true);
    ModuleOutput& cutoff = rig.Source(false);
    ModuleOutput& resonance = rig.Source(false);
    rig.Connect(0, &audio);
    rig.Connect(1, &cutoff);
    rig.Connect(2, &resonance);
    EXPECT_EQ(rig.mRecord.Float(VoiceFilterModule::kInputGainValue), 1.0f);
    for (const float modulation : {-5.0f, 0.0f, 3.0f, 1000.0f})
    {
        resonance.SetValue(modulation);
        rig.Set(8, 16384);
        for (int block = 0; block < 40; ++block)
        {
            for (int sample = 0; sample < kBlock; ++sample)
                audio.GetSamples()[sample] = std::sin(0.1f * static_cast<float>(block * kBlock + sample));
            rig.Process();
            EXPECT_GE(filter->GetQ(), VoiceFilterModule::kLowestQ);
            EXPECT_LE(filter->GetQ(), VoiceFilterModule::kHighestQ);
        }
        for (int sample = 0; sample < kBlock; ++sample)
            ASSERT_TRUE(std::isfinite(out[sample]));
    }
    // A cutoff modulation past the ratio table keeps the ladder finite.
    cutoff.SetValue(500.0f);
    resonance.SetValue(0.0f);
    for (int block = 0; block < 20; ++block)
        rig.Process();
    for (int sample = 0; sample < kBlock; ++sample)
        ASSERT_TRUE(std::isfinite(out[sample]));

    // No audio on input 0: the output is left as it was.
    std::fill_n(out, kBlock, 7.0f);
    rig.mInputs[0] = nullptr;
    rig.Process();
    EXPECT_EQ(out[0], 7.0f);

    // The high-pass: cutoff 0 is held at 5 Hz.
    std::vector<std::int16_t> highPass(18);
    highPass[3] = 8;
    highPass[11] = 6;
    ModuleRig<VoiceModuleWrapperD> hp(VoiceFilterModule::kModuleType, highPass);
    auto* highFilter = static_cast<VoiceFilterModule*>(hp.mModule);
    highFilter->GetOutput(0)->AddReader();
    ModuleOutput& input = hp.Source(true);
    std::fill_n(input.GetSamples(), kBlock, 1.0f);
    hp.Connect(0, &input);
    hp.Set(7, 0);
    for (int block = 0; block < 10; ++block)
        hp.Process();
    EXPECT_EQ(highFilter->GetHighPassCutoff(), 5.0f);
    // A constant input dies away behind the high-pass.
    for (int block = 0; block < 3000; ++block)
        hp.Process();
    EXPECT_LT(std::fabs(highFilter->GetOutput(0)->GetSamples()[31]), 0.01f);
}

// The kernel runs the filters of up to eight voices side by side; each must
// come out exactly as it does when it runs alone, whatever the mix of ladders
// and high-passes and however many share a run.
TEST(VoiceFilter, FiltersRunSideBySideGiveWhatEachGivesAlone)
{
    constexpr int kFilters = 11;
    using Rig = ModuleRig<VoiceModuleWrapperD>;
    auto makeRig = [](int inIndex) {
        std::vector<std::int16_t> block(18);
        block[3] = 8;
        block[7] = static_cast<std::int16_t>(1500 * (inIndex + 1));
        block[8] = static_cast<std::int16_t>(1400 * inIndex);
        block[11] = inIndex % 3 == 0 ? 6 : 1;
        block[17] = inIndex % 3 == 0 ? 0 : 2;
        auto rig = std::make_unique<Rig>(VoiceFilterModule::kModuleType, block);
        rig->mModule->GetOutput(0)->AddReader();
        ModuleOutput& audio = rig->Source(true);
        ModuleOutput& cutoff = rig->Source(false);
        ModuleOutput& resonance = rig->Source(false);
        rig->Connect(0, &audio);
        rig->Connect(1, &cutoff, 8192);
        rig->Connect(2, &resonance);
        if (inIndex % 2 == 1)
            rig->Connect(3, &rig->Source(true), 60);
        return rig;
    };
    std::vector<std::unique_ptr<Rig>> alone;
    std::vector<std::unique_ptr<Rig>> together;
    for (int index = 0; index < kFilters; ++index)
    {
        alone.push_back(makeRig(index));
        together.push_back(makeRig(index));
    }
    auto feed = [](Rig& ioRig, int inIndex, int inBlock) {
        for (int sample = 0; sample < kBlock; ++sample)
        {
            const float time = static_cast<float>(inBlock * kBlock + sample);
            ioRig.mSources[0].GetSamples()[sample] = std::sin(0.01f * static_cast<float>(inIndex + 1) * time);
            if (inIndex % 2 == 1)
                ioRig.mSources[3].GetSamples()[sample] = std::sin(0.003f * time);
        }
        ioRig.mSources[1].SetValue(std::sin(0.05f * static_cast<float>(inBlock + inIndex)));
        ioRig.mSources[2].SetValue(0.1f * static_cast<float>(inIndex % 4));
    };
    for (int block = 0; block < 60; ++block)
    {
        for (int index = 0; index < kFilters; ++index)
        {
            feed(*alone[static_cast<std::size_t>(index)], index, block);
            feed(*together[static_cast<std::size_t>(index)], index, block);
            alone[static_cast<std::size_t>(index)]->Process();
        }
        // Runs of eight, then of the three left over.
        for (int first = 0; first < kFilters; first += VoiceFilterModule::kLanes)
        {
            std::array<VoiceFilterModule*, VoiceFilterModule::kLanes> prepared{};
            int count = 0;
            for (int index = first; index < std::min(first + VoiceFilterModule::kLanes, kFilters); ++index)
            {
                Rig& rig = *together[static_cast<std::size_t>(index)];
                if (VoiceFilterModule::Prepare(rig.mModule, rig.mConnections.data(), rig.mInputs.data(),
                                               rig.mCounts.data()))
                    prepared[static_cast<std::size_t>(count++)] = static_cast<VoiceFilterModule*>(rig.mModule);
            }
            ASSERT_EQ(count, std::min(VoiceFilterModule::kLanes, kFilters - first));
            VoiceFilterModule::RunPrepared(prepared.data(), count);
        }
        for (int index = 0; index < kFilters; ++index)
        {
            const float* expected = alone[static_cast<std::size_t>(index)]->mModule->GetOutput(0)->GetSamples();
            const float* actual = together[static_cast<std::size_t>(index)]->mModule->GetOutput(0)->GetSamples();
            for (int sample = 0; sample < kBlock; ++sample)
            {
                ASSERT_TRUE(std::isfinite(expected[sample])) << "filter " << index << " block " << block;
                ASSERT_EQ(actual[sample], expected[sample]) << "filter " << index << " block " << block;
            }
        }
    }
}

// A voice alone steps its two filters side by side when the second one reads
// the first one's output as its input: the pair must give what the two give
// one after the other, in either order; a second filter whose audio
// modulation is the first one's output cannot be prepared before it runs.
TEST(VoiceFilter, APairSteppedSideBySideGivesWhatTheTwoGiveOneAfterTheOther)
{
    using Rig = ModuleRig<VoiceModuleWrapperD>;
    auto makeRig = [](std::int16_t inAlgorithm, std::int16_t inCutoff) {
        std::vector<std::int16_t> block(18);
        block[3] = 8;
        block[7] = inCutoff;
        block[8] = 9000;
        block[11] = inAlgorithm == VoiceFilterModule::kLadder ? 1 : 6;
        block[17] = inAlgorithm;
        auto rig = std::make_unique<Rig>(VoiceFilterModule::kModuleType, block);
        rig->mModule->GetOutput(0)->AddReader();
        return rig;
    };
    auto filterOf = [](Rig& inRig) { return static_cast<VoiceFilterModule*>(inRig.mModule); };
    for (const bool ladderFirst : {true, false})
    {
        const std::int16_t firstAlgorithm = ladderFirst ? VoiceFilterModule::kLadder : VoiceFilterModule::kHighPass;
        const std::int16_t secondAlgorithm = ladderFirst ? VoiceFilterModule::kHighPass : VoiceFilterModule::kLadder;
        // [0]: one after the other; [1]: as a pair.
        std::array<std::unique_ptr<Rig>, 2> firsts{makeRig(firstAlgorithm, 9000), makeRig(firstAlgorithm, 9000)};
        std::array<std::unique_ptr<Rig>, 2> seconds{makeRig(secondAlgorithm, 4000), makeRig(secondAlgorithm, 4000)};
        for (std::size_t way = 0; way < 2; ++way)
        {
            Rig& first = *firsts[way];
            Rig& second = *seconds[way];
            first.Connect(0, &first.Source(true));
            first.Connect(1, &first.Source(false), 8192);
            second.Connect(0, first.mModule->GetOutput(0));
            second.Connect(1, &second.Source(false), 8192);
            second.Connect(3, &second.Source(true), 60);
        }
        for (int block = 0; block < 60; ++block)
        {
            for (std::size_t way = 0; way < 2; ++way)
            {
                for (int sample = 0; sample < kBlock; ++sample)
                {
                    const float time = static_cast<float>(block * kBlock + sample);
                    firsts[way]->mSources[0].GetSamples()[sample] = std::sin(0.02f * time);
                    seconds[way]->mSources[1].GetSamples()[sample] = std::sin(0.003f * time);
                }
                firsts[way]->mSources[1].SetValue(std::sin(0.05f * static_cast<float>(block)));
                seconds[way]->mSources[0].SetValue(std::cos(0.07f * static_cast<float>(block)));
            }
            firsts[0]->Process();
            seconds[0]->Process();
            Rig& first = *firsts[1];
            Rig& second = *seconds[1];
            ASSERT_TRUE(VoiceFilterModule::Prepare(first.mModule, first.mConnections.data(), first.mInputs.data(),
                                                   first.mCounts.data()));
            ASSERT_TRUE(VoiceFilterModule::CanPrepareBeforeRunOf(*filterOf(first), second.mInputs.data(),
                                                                 second.mCounts.data()));
            ASSERT_TRUE(VoiceFilterModule::Prepare(second.mModule, second.mConnections.data(), second.mInputs.data(),
                                                   second.mCounts.data()));
            VoiceFilterModule::RunPreparedPair(filterOf(first), filterOf(second));
            const std::array<std::pair<const Rig*, const Rig*>, 2> outputs{
                std::pair<const Rig*, const Rig*>{firsts[0].get(), firsts[1].get()},
                std::pair<const Rig*, const Rig*>{seconds[0].get(), seconds[1].get()}};
            for (const auto& [expectedRig, actualRig] : outputs)
            {
                const float* expected = expectedRig->mModule->GetOutput(0)->GetSamples();
                const float* actual = actualRig->mModule->GetOutput(0)->GetSamples();
                for (int sample = 0; sample < kBlock; ++sample)
                {
                    ASSERT_TRUE(std::isfinite(expected[sample])) << "block " << block;
                    ASSERT_EQ(actual[sample], expected[sample]) << "ladder first " << ladderFirst << " block " << block;
                }
            }
        }
        // The second's audio modulation taken from the first's output.
        Rig& second = *seconds[1];
        second.mInputs.back() = firsts[1]->mModule->GetOutput(0);
        EXPECT_FALSE(VoiceFilterModule::CanPrepareBeforeRunOf(*filterOf(*firsts[1]), second.mInputs.data(),
                                                              second.mCounts.data()));
    }
}

TEST(VoiceAmplifier, UnityAtThreeQuartersAndSilenceInItsFirstBlock)
{
    std::vector<std::int16_t> block(11);
    block[7] = 12288; // 0.75
    ModuleRig<VoiceModuleWrapperB> rig(VoiceAmplifierModule::kModuleType, block);
    EXPECT_EQ(rig.mRecord.Float(VoiceAmplifierModule::kGainValue), 1.0f);
    int kind = -1;
    EXPECT_NEAR(rig.Set(7, 0, &kind), -100.0f, 1e-4);
    EXPECT_EQ(kind, 0);
    rig.Set(7, 12288);

    float left[kBlock] = {};
    float right[kBlock] = {};
    ModuleTypeTable::SetMixBuffers(*rig.mModule, left, right);
    ModuleOutput& audio = rig.Source(true);
    std::fill_n(audio.GetSamples(), kBlock, 1.0f);
    ModuleOutput& lfo = rig.Source(false);
    ModuleOutput& level = rig.Source(false);
    rig.Connect(0, &audio);
    rig.Connect(2, &lfo, 0);
    rig.Connect(4, &level);
    rig.Process();
    EXPECT_EQ(left[31], 0.0f);
    EXPECT_EQ(right[31], 0.0f);
    level.SetValue(1.0f);
    rig.Process();
    // The level ramps from the first block's toward this one's.
    EXPECT_NEAR(left[16], 0.5f * 0.125f, 1e-6);
    EXPECT_TRUE(std::equal(std::begin(left), std::end(left), std::begin(right)));
    // A second voice adds into the same pair.
    rig.Process();
    EXPECT_NEAR(left[16], 0.5f * 0.125f + 0.125f, 1e-6);
    EXPECT_EQ(right[16], left[16]);
    // An amount of 0 adds nothing.
    rig.mConnections[0].mAmount = 0;
    const float before = left[5];
    rig.Process();
    EXPECT_EQ(left[5], before);
}

// A host may change the rate without building the engine again: the amplifier's DC
// blocker and low-pass take the values of one built at the new rate.
TEST(VoiceAmplifier, ItsPolesFollowARateChange)
{
    const std::vector<std::int16_t> block(11, 0);
    ModuleRig<VoiceModuleWrapperB> moved(VoiceAmplifierModule::kModuleType, block);
    moved.mContext.SetSampleRate(96000.0);
    moved.Process();
    ModuleRig<VoiceModuleWrapperB> built(VoiceAmplifierModule::kModuleType, block, 96000.0);
    for (const int value : {VoiceAmplifierModule::kDcPoleValue, VoiceAmplifierModule::kDcComplementValue,
                            VoiceAmplifierModule::kLowPassBValue, VoiceAmplifierModule::kLowPassKValue})
        EXPECT_EQ(moved.mRecord.Float(value), built.mRecord.Float(value)) << value;
    EXPECT_NE(moved.mRecord.Float(VoiceAmplifierModule::kLowPassBValue),
              ModuleRig<VoiceModuleWrapperB>(VoiceAmplifierModule::kModuleType, block).mRecord.Float(
                  VoiceAmplifierModule::kLowPassBValue));
}

namespace
{
// Puts a known signal on program 0's pair of the mix bus just before the
// global section runs.
class FeedingKernel : public TarsineKernel
{
public:
    float mLevel = 0.0f;

protected:
    // The fed signal stands for voices the engine cannot see: it never rests.
    bool MaySoundWithoutKeys() const override { return true; }
    void ProcessGlobalSection() override
    {
        std::array<MixBuffer, kMixBufferEntries> buffers{};
        GetProgramMixBuffers(buffers.data());
        for (int sample = 0; sample < kBlock; ++sample)
        {
            buffers[0].mSamples[sample] = mLevel * static_cast<float>(sample);
            buffers[1].mSamples[sample] = -mLevel;
        }
        TarsineKernel::ProcessGlobalSection();
    }
};
} // namespace

TEST(GlobalSection, PassThroughSlotsCarryTheMixToTheOutputAtMasterTimesTap)
{
    FeedingKernel kernel;
    kernel.Init();
    kernel.SetSampleRate(48000.0);
    for (int slot = 0; slot < TarsineKernel::kEffectSlotCount; ++slot)
    {
        ASSERT_NE(kernel.GetEffectSlot(slot), nullptr);
        EXPECT_EQ(kernel.GetEffectSlot(slot)->GetInnerType(), EffectPassThroughModule::kModuleType);
    }
    ModuleParameters& router = *kernel.GlobalRecord(TarsineKernel::kEffectRouterPosition);
    router.Float(0) = 1.0f; // pair 0 at full level into bus 1 only
    router.Float(1) = 1.0f;
    router.Float(EffectRouterModule::kReturn1Value) = 1.0f;
    router.Float(EffectRouterModule::kReturn2Value) = 1.0f;
    router.Float(EffectRouterModule::kFirstTapValue + 2) = 1.0f;
    router.Float(EffectRouterModule::kMasterValue) = 0.5f;

    float left[kBlock];
    float right[kBlock];
    float* channels[2] = {left, right};
    kernel.mLevel = 0.01f;
    kernel.Process(2, channels, kBlock);
    for (int sample = 0; sample < kBlock; ++sample)
    {
        EXPECT_FLOAT_EQ(left[sample], 0.5f * 0.01f * static_cast<float>(sample) * SoftwareKernel::kOutputGain);
        EXPECT_FLOAT_EQ(right[sample], -0.5f * 0.01f * SoftwareKernel::kOutputGain);
    }
    // Tap 1 alone hears slot 1, which is bus 1 too; tap 3 off.
    router.Float(EffectRouterModule::kFirstTapValue) = 1.0f;
    router.Float(EffectRouterModule::kFirstTapValue + 2) = 0.0f;
    router.Float(EffectRouterModule::kReturn1Value) = 0.0f;
    kernel.Process(2, channels, kBlock);
    EXPECT_FLOAT_EQ(right[0], -0.5f * 0.01f * SoftwareKernel::kOutputGain);
}

// Silent blocks skip the pass-through slots; the outputs must still be the
// cleared zeros (a negative zero in the mix must not leak through), and sound
// that follows must come out as from a kernel that heard it from the start.
TEST(GlobalSection, SilenceThroughPassThroughSlotsLeavesZerosAndLaterSoundUnchanged)
{
    FeedingKernel quiet;
    FeedingKernel sounding;
    for (FeedingKernel* kernel : {&quiet, &sounding})
    {
        kernel->Init();
        kernel->SetSampleRate(48000.0);
        ModuleParameters& router = *kernel->GlobalRecord(TarsineKernel::kEffectRouterPosition);
        router.Float(0) = 1.0f;
        router.Float(1) = 1.0f;
        router.Float(EffectRouterModule::kFirstTapValue) = 1.0f;
        router.Float(EffectRouterModule::kMasterValue) = -0.5f;
    }
    float left[kBlock];
    float right[kBlock];
    float* channels[2] = {left, right};
    quiet.mLevel = 0.0f; // the right channel is fed -0.0
    for (int block = 0; block < 3; ++block)
    {
        std::fill_n(left, kBlock, 1.0f);
        std::fill_n(right, kBlock, 1.0f);
        quiet.Process(2, channels, kBlock);
        for (int sample = 0; sample < kBlock; ++sample)
        {
            EXPECT_FALSE(std::signbit(left[sample]) || left[sample] != 0.0f);
            EXPECT_FALSE(std::signbit(right[sample]) || right[sample] != 0.0f);
        }
    }
    quiet.mLevel = 0.02f;
    sounding.mLevel = 0.02f;
    float soundingLeft[kBlock];
    float soundingRight[kBlock];
    float* soundingChannels[2] = {soundingLeft, soundingRight};
    for (int block = 0; block < 2; ++block)
    {
        quiet.Process(2, channels, kBlock);
        sounding.Process(2, soundingChannels, kBlock);
        EXPECT_TRUE(std::equal(left, left + kBlock, soundingLeft));
        EXPECT_TRUE(std::equal(right, right + kBlock, soundingRight));
        EXPECT_NE(right[0], 0.0f);
    }
}

TEST(GlobalSection, TransportSwitchEdgesLastOneBlockAndReportNoText)
{
    TarsineKernel kernel;
    kernel.Init();
    test::DisplayListener listener;
    kernel.AddListener(&listener);
    float left[kBlock];
    float right[kBlock];
    float* channels[2] = {left, right};
    const ModuleOutput* state = kernel.GetGlobalSwitch()->GetOutput(0);
    kernel.Process(2, channels, kBlock);
    kernel.TransportStarted();
    kernel.Process(2, channels, kBlock);
    EXPECT_EQ(state->GetState(), GateModule::kOpening);
    kernel.Process(2, channels, kBlock);
    EXPECT_EQ(state->GetState(), GateModule::kOpen);
    kernel.TransportStopped();
    kernel.Process(2, channels, kBlock);
    EXPECT_EQ(state->GetState(), GateModule::kClosing);
    kernel.Process(2, channels, kBlock);
    EXPECT_EQ(state->GetState(), GateModule::kClosed);
    kernel.ConsumeEvents();
    EXPECT_TRUE(listener.mReports.empty());
    kernel.RemoveListener(&listener);
}
