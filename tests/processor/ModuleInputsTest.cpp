// How modules sum their control inputs and reduce their gate sources, and the
// program mix bus that owns buffers only.
#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleInputs.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleSlotClasses.h"
#include "processor/modules/ProgramMixBusModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarsine;

namespace
{
ModuleConnection Connection(std::int16_t inAmount, std::uint16_t inShape)
{
    ModuleConnection connection;
    connection.mAmount = inAmount;
    connection.mShape = inShape;
    return connection;
}

ModuleOutput ValueSource(float inValue)
{
    ModuleOutput output;
    output.ResetAsValue();
    output.SetValue(inValue);
    return output;
}

ModuleOutput StateSource(std::int32_t inState)
{
    ModuleOutput output;
    output.ResetAsValue();
    output.SetState(inState);
    return output;
}
} // namespace

TEST(ModuleInputs, AmountCurvesAndScales)
{
    struct Case
    {
        std::int16_t mAmount;
        std::uint16_t mShape;
        float mGain;
    };
    const Case cases[] = {
        {-16384, 0x0000, -1.0f},        // curve 0 passes a negative amount
        {-16384, 0x0030, -48.0f},       // ... and scales it
        {24576, 0x0000, 1.5f},          // ... and one above 1
        {-16384, 0x0001, 0.0f},         // curve 1 below 0 gives its first point
        {24576, 0x0002, 1.0f},          // amount 1.5 on curve 2: its last point
        {16384, 0x0031, 48.0f},         // the default patch's key-to-pitch wire
        {8192, 0x0003, 0.4996f},        // curve 3 at 0.5 is its middle point
        {8192, 0x000F, 0.0f},           // curve 15 runs from -1 to 1
        {0, 0x000F, -1.0f},
        {2731, 0x0001, 0.047f},         // 1/6 on curve 1: its second point
        {16384, 0x00A0, 24.0f},         // scale 10
        {16384, 0x00C1, 56.1f},         // scale 12
        {16384, 0x00D0, 0.0f},          // scale 13 is 0
        {16384, 0x00E0, 0.0f},          // past the table: 0
        {16384, 0xFFF0, 0.0f},          // a negative scale index: 0
    };
    for (const Case& entry : cases)
        EXPECT_NEAR(ModuleInputs::GetGain(Connection(entry.mAmount, entry.mShape)), entry.mGain, 2e-4)
            << entry.mAmount << " / " << std::hex << entry.mShape;
}

TEST(ModuleInputs, SumsEachInputInOrderAndAnswersWhatItConsumed)
{
    auto buffers = std::make_unique<BlockBufferPool>();
    ModuleOutput buffer;
    buffer.ResetAsBuffer(buffers.get());
    buffer.AddReader();
    ModuleOutput a = ValueSource(0.5f);
    ModuleOutput b = ValueSource(2.0f);
    ModuleOutput tiny = ValueSource(1e-31f);

    // Input 0: a buffer and two values, summed without a flush; input 1:
    // nothing; input 2: a tiny value alone, flushed; input 3: a null source.
    const std::vector<ModuleConnection> connections = {
        Connection(16384, 0), Connection(16384, 0x0030), Connection(8192, 0),
        Connection(16384, 0),
        Connection(16384, 0),
    };
    std::vector<ModuleOutput*> inputs = {&buffer, &a, &b, &tiny, nullptr};
    const InputCount counts[] = {3, 0, 1, 1, 9};
    float results[4] = {7, 7, 7, 7};
    EXPECT_EQ(ModuleInputs::SumModuleInputs(connections.data(), inputs.data(), counts, 4, results), 5);
    EXPECT_FLOAT_EQ(results[0], 48.0f * 0.5f + 0.5f * 2.0f);
    EXPECT_EQ(results[1], 0.0f);
    EXPECT_EQ(results[2], 0.0f);
    EXPECT_EQ(results[3], 0.0f);
    // Each input alone sums to exactly what the whole sum gives it.
    for (int input = 0; input < 4; ++input)
        EXPECT_EQ(ModuleInputs::SumOneInput(connections.data(), inputs.data(), counts, input), results[input]) << input;
    EXPECT_EQ(ModuleInputs::SumOneInput(nullptr, nullptr, nullptr, 2), 0.0f);

    // Beside a buffer source a tiny value is kept.
    inputs = {&buffer, &tiny};
    const InputCount mixed[] = {2};
    EXPECT_EQ(ModuleInputs::SumModuleInputs(connections.data(), inputs.data(), mixed, 1, results), 2);
    EXPECT_FLOAT_EQ(results[0], 48.0f * 1e-31f);
    buffer.ReleaseBuffer();
}

TEST(ModuleInputs, SumsShapedValuesAroundBufferSources)
{
    ModuleOutput values[3] = {ValueSource(1.0f), ValueSource(0.5f), ValueSource(1e-31f)};
    // A buffer output without a pool is still a buffer source.
    ModuleOutput poolless;
    poolless.ResetAsBuffer(nullptr);
    // Input 0: curve 0 with -1 x scale 7; input 1: a buffer source between
    // values, curve 2 at amount 1.5 (its last point); input 2: a tiny value.
    const ModuleConnection connections[] = {Connection(-16384, 0x10), Connection(16384, 0), Connection(24576, 0x2),
                                            Connection(16384, 0), Connection(16384, 0)};
    ModuleOutput* const inputs[] = {&values[0], &poolless, &values[0], &values[1], &values[2]};
    const InputCount counts[] = {1, 3, 1};
    float results[3] = {9, 9, 9};
    EXPECT_EQ(ModuleInputs::SumModuleInputs(connections, inputs, counts, 3, results), 5);
    EXPECT_FLOAT_EQ(results[0], -7.0f);
    EXPECT_FLOAT_EQ(results[1], 1.0f + 0.5f);
    EXPECT_EQ(results[2], 0.0f);
}

TEST(ModuleInputs, FlushesTinyValuesBesideOtherValuesAndScalesByTheShapeWord)
{
    BlockBufferPool pool;
    ModuleOutput buffer;
    buffer.ResetAsBuffer(&pool);
    buffer.AddReader();
    // Outputs never reset read as value outputs.
    ModuleOutput values[3];
    values[0].SetValue(0.5f);
    values[1].SetValue(1e-31f);
    values[2].SetValue(2.0f);

    ModuleConnection connections[4] = {Connection(-16384, 0), Connection(16384, 0), Connection(16384, 0),
                                       Connection(-16384, 1)};
    ModuleOutput* inputs[4] = {&values[0], &values[1], &buffer, &values[2]};
    const InputCount counts[3] = {2, 1, 1};
    float results[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(ModuleInputs::SumModuleInputs(connections, inputs, counts, 3, results), 4);
    EXPECT_FLOAT_EQ(results[0], -0.5f);
    EXPECT_EQ(results[1], 0.0f); // a lone buffer source
    EXPECT_EQ(results[2], 0.0f); // curve 1 below 0

    connections[0].mShape = 2 << 4;
    ModuleInputs::SumModuleInputs(connections, inputs, counts, 1, results);
    EXPECT_FLOAT_EQ(results[0], -4.5f);
    buffer.ReleaseBuffer();
}

TEST(ModuleInputs, EffectsFindTheirAudioAndControlInputsByConnectionCounts)
{
    BlockBufferPool pool;
    ModuleOutput left;
    left.ResetAsBuffer(&pool);
    left.AddReader();
    ModuleOutput right;
    right.ResetAsBuffer(&pool);
    right.AddReader();
    ModuleOutput control = ValueSource(0.25f);

    // Input 0: two connections (only the first counts), input 1: one, input
    // 2: none, input 3: one control value; input 4 holds a null source.
    const ModuleConnection connections[] = {Connection(8192, 0), Connection(16384, 0), Connection(-16384, 0),
                                            Connection(16384, 0x10), Connection(16384, 0)};
    ModuleOutput* const inputs[] = {&left, &right, &right, &control, nullptr};
    const InputCount counts[] = {2, 1, 0, 1, 1};

    EXPECT_EQ(ModuleInputs::FirstConnectionOf(counts, 0), 0);
    EXPECT_EQ(ModuleInputs::FirstConnectionOf(counts, 3), 3);
    const ModuleInputs::AudioInput first = ModuleInputs::GetAudioInput(connections, inputs, counts, 0);
    EXPECT_EQ(first.mSamples, left.GetSamples());
    EXPECT_EQ(first.mGain, 0.5f);
    const ModuleInputs::AudioInput second = ModuleInputs::GetAudioInput(connections, inputs, counts, 1);
    EXPECT_EQ(second.mSamples, right.GetSamples());
    EXPECT_EQ(second.mGain, -1.0f);
    const ModuleInputs::AudioInput unwired = ModuleInputs::GetAudioInput(connections, inputs, counts, 2);
    EXPECT_EQ(unwired.mSamples, nullptr);
    EXPECT_EQ(unwired.mGain, 0.0f);
    EXPECT_EQ(ModuleInputs::GetAudioInput(connections, inputs, counts, 4).mSamples, nullptr);
    // A value source has no samples.
    EXPECT_EQ(ModuleInputs::GetAudioInput(connections, inputs, counts, 3).mSamples, nullptr);
    EXPECT_EQ(ModuleInputs::GetAudioInput(nullptr, nullptr, nullptr, 0).mSamples, nullptr);

    float controls[2] = {9.0f, 9.0f};
    EXPECT_EQ(ModuleInputs::SumModuleInputsFrom(connections, inputs, counts, 3, 2, controls), 2);
    EXPECT_FLOAT_EQ(controls[0], 7.0f * 0.25f);
    EXPECT_EQ(controls[1], 0.0f);
    controls[0] = 9.0f;
    EXPECT_EQ(ModuleInputs::SumModuleInputsFrom(nullptr, nullptr, nullptr, 3, 2, controls), 0);
    EXPECT_EQ(controls[0], 0.0f);

    // Only an output somebody reads is written.
    EXPECT_EQ(left.GetWritableSamples(), left.GetSamples());
    EXPECT_NE(left.GetWritableSamples(), nullptr);
    ModuleOutput unread;
    unread.ResetAsBuffer(&pool);
    EXPECT_EQ(unread.GetWritableSamples(), nullptr);
    EXPECT_EQ(control.GetWritableSamples(), nullptr);
    left.ReleaseBuffer();
    right.ReleaseBuffer();
}

TEST(ModuleInputs, AbsentListsAreNeverRead)
{
    float results[3] = {1, 2, 3};
    EXPECT_EQ(ModuleInputs::SumModuleInputs(nullptr, nullptr, nullptr, 3, results), 0);
    EXPECT_EQ(results[0], 0.0f);
    EXPECT_EQ(results[2], 0.0f);
    EXPECT_EQ(ModuleInputs::ReduceGateState(nullptr, nullptr), 0);
}

TEST(ModuleInputs, GateSourcesReduceToOneState)
{
    struct Case
    {
        std::vector<std::int32_t> mStates;
        int mExpected;
    };
    const Case cases[] = {
        {{2, 1, 3}, 3}, {{2, 0}, 2}, {{0, 0}, 0}, {{5}, 5}, {{1, 2}, 1}, {{0, 1}, 1}, {{5, 2}, 2}, {{7, 6}, 6},
    };
    for (const Case& entry : cases)
    {
        std::vector<ModuleOutput> sources;
        for (std::int32_t state : entry.mStates)
            sources.push_back(StateSource(state));
        std::vector<ModuleOutput*> inputs;
        for (ModuleOutput& source : sources)
            inputs.push_back(&source);
        // A source behind the counted ones is not looked at.
        ModuleOutput behind = StateSource(3);
        inputs.push_back(&behind);
        const InputCount counts[] = {static_cast<InputCount>(entry.mStates.size())};
        EXPECT_EQ(ModuleInputs::ReduceGateState(inputs.data(), counts), entry.mExpected)
            << ::testing::PrintToString(entry.mStates);
    }
    // A null source counts as idle.
    ModuleOutput held = StateSource(2);
    ModuleOutput* withNull[] = {nullptr, &held};
    const InputCount one[] = {1};
    EXPECT_EQ(ModuleInputs::ReduceGateState(withNull, one), 0);
}

TEST(ModuleInputs, ProgramMixBusHoldsEightBuffersAndNothingElse)
{
    auto buffers = std::make_unique<BlockBufferPool>();
    EngineContext context;
    context.mBlockBuffers = buffers.get();
    ModuleParameters record;
    auto storage = std::make_unique<VoiceModuleWrapperA>();
    KernelModule* bus = KernelModule::Construct(storage.get(), ProgramMixBusModule::kModuleType, &record, 0, &context);
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->mTypeWord, 58u << 3);
    for (int output = 0; output < 8; ++output)
    {
        ASSERT_NE(bus->GetOutput(output), nullptr);
        EXPECT_TRUE(bus->GetOutput(output)->IsBufferOutput());
        EXPECT_EQ(bus->GetOutput(output)->GetSamples(), nullptr);
    }
    EXPECT_EQ(bus->GetOutput(8), nullptr);
    bus->GetOutput(3)->AddReader();
    EXPECT_NE(bus->GetOutput(3)->GetSamples(), nullptr);
    bus->Process(nullptr, nullptr, nullptr);
    bus->ReleaseOutputs();
    EXPECT_EQ(bus->GetOutput(3)->GetSamples(), nullptr);
}
