#include "processor/kernel/EngineContext.h"
#include "processor/modules/BlockBufferPool.h"
#include "processor/modules/GateModule.h"
#include "processor/modules/KernelModule.h"
#include "processor/modules/ModuleOutput.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModulePoolSet.h"
#include "processor/modules/ModuleTypeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarsine;

namespace
{
std::int16_t ToPatchWord(float inValue)
{
    return static_cast<std::int16_t>(std::lround(inValue * 16384.0f));
}

class ModuleModel : public ::testing::Test
{
protected:
    ModuleModel() { mContext.mBlockBuffers = mBuffers.get(); }

    std::unique_ptr<BlockBufferPool> mBuffers = std::make_unique<BlockBufferPool>();
    EngineContext mContext;
    ModulePoolSet mPools;
    ModuleParameters mRecord;
};
} // namespace

TEST_F(ModuleModel, GateEdgesLastOneBlock)
{
    ModuleTypeTable::Init(GateModule::kModuleType, nullptr, 0, &mRecord, &mContext);
    void* storage = mPools.GetPool(ModulePoolSet::PoolClassOfModuleType(GateModule::kModuleType))->Allocate();
    KernelModule* module = KernelModule::Construct(storage, GateModule::kModuleType, &mRecord, 7, &mContext);
    ASSERT_EQ(module, storage);
    EXPECT_EQ(module->GetModuleType(), 1);
    EXPECT_EQ(module->GetVoiceNumber(), 7);
    EXPECT_EQ(module->mTypeWord, (1u << 3) | (7u << 11));
    ModuleOutput* gate = module->GetOutput(0);
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsBufferOutput());
    EXPECT_EQ(module->GetOutput(1), nullptr);

    auto setGate = [&](float inValue) {
        float display = -1.0f;
        int kind = -1;
        ModuleTypeTable::SetParameter(1, ToPatchWord(inValue), GateModule::kGateParameterIndex, &display, &kind,
                                      &mRecord, &mContext);
        EXPECT_EQ(kind, 8);
        EXPECT_NEAR(display, inValue, 1e-4);
    };
    auto run = [&] {
        module->Process(nullptr, nullptr, nullptr);
        return gate->GetState();
    };

    EXPECT_EQ(run(), GateModule::kClosed);
    setGate(0.2f);
    EXPECT_EQ(run(), GateModule::kClosing);
    EXPECT_EQ(run(), GateModule::kClosed);
    setGate(0.8f);
    EXPECT_EQ(run(), GateModule::kOpening);
    EXPECT_EQ(run(), GateModule::kOpen);
    EXPECT_EQ(run(), GateModule::kOpen);
    setGate(0.2f);
    EXPECT_EQ(run(), GateModule::kClosing);
    EXPECT_EQ(run(), GateModule::kClosed);

    // Parameters the gate does not know change nothing.
    float display = -1.0f;
    int kind = -1;
    ModuleTypeTable::SetParameter(1, ToPatchWord(0.9f), 4, &display, &kind, &mRecord, &mContext);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(run(), GateModule::kClosed);

    setGate(0.9f);
    EXPECT_EQ(run(), GateModule::kOpening);
    module->ReleaseOutputs();
    EXPECT_EQ(gate->GetState(), GateModule::kClosed);
}

TEST_F(ModuleModel, GateStartsFromItsRecordsValue)
{
    mRecord.Float(0) = 1.0f;
    void* storage = mPools.GetPool(1)->Allocate();
    KernelModule* module = KernelModule::Construct(storage, 1, &mRecord, 0, &mContext);
    module->Process(nullptr, nullptr, nullptr);
    EXPECT_EQ(module->GetOutput(0)->GetState(), GateModule::kClosed);
}

TEST_F(ModuleModel, TypesWithoutOperationsDoNothing)
{
    // The sink and the voice-assignment record are never built in storage.
    alignas(16) std::byte storage[256] = {};
    EXPECT_EQ(KernelModule::Construct(storage, 62, &mRecord, 0, &mContext), nullptr);
    EXPECT_EQ(KernelModule::Construct(storage, 45, &mRecord, 0, &mContext), nullptr);
    EXPECT_EQ(KernelModule::Construct(nullptr, 1, &mRecord, 0, &mContext), nullptr);

    auto* module = reinterpret_cast<KernelModule*>(storage);
    for (int type : {57, 62, 0})
    {
        module->mTypeWord = static_cast<std::uint32_t>(type) << 3;
        module->Process(nullptr, nullptr, nullptr);
        EXPECT_EQ(module->GetOutput(0), nullptr);
        module->ReleaseOutputs();
    }
    for (int type : {-1, 62, 64})
    {
        float display = 3.0f;
        int kind = 3;
        ModuleTypeTable::SetParameter(type, 100, 5, &display, &kind, &mRecord, &mContext);
        ModuleTypeTable::Init(type, nullptr, 0, &mRecord, &mContext);
        EXPECT_EQ(kind, 3);
    }
}

TEST_F(ModuleModel, BufferOutputsShareOneBufferAmongTheirReaders)
{
    // Leave garbage in the buffer that the output will be given first.
    const std::uint16_t dirty = mBuffers->Take();
    for (int sample = 0; sample < BlockBufferPool::kBlockSize; ++sample)
        mBuffers->GetSamples(dirty)[sample] = 9.0f;
    mBuffers->Give(dirty);

    ModuleOutput output;
    output.ResetAsBuffer(mBuffers.get());
    EXPECT_TRUE(output.IsBufferOutput());
    EXPECT_EQ(output.GetBufferIndex(), BlockBufferPool::kNoBuffer);
    EXPECT_EQ(output.GetSamples(), nullptr);

    output.AddReader();
    EXPECT_EQ(output.GetBufferIndex(), dirty);
    ASSERT_NE(output.GetSamples(), nullptr);
    for (int sample = 0; sample < BlockBufferPool::kBlockSize; ++sample)
        EXPECT_EQ(output.GetSamples()[sample], 0.0f);

    output.AddReader();
    EXPECT_EQ(output.GetReaderCount(), 2);
    EXPECT_EQ(output.GetBufferIndex(), dirty);
    output.RemoveReader();
    EXPECT_EQ(output.GetBufferIndex(), dirty);
    output.RemoveReader();
    EXPECT_EQ(output.GetReaderCount(), 0);
    EXPECT_EQ(output.GetBufferIndex(), BlockBufferPool::kNoBuffer);
    // Given back to the head of the free list.
    EXPECT_EQ(mBuffers->Take(), dirty);
}

TEST_F(ModuleModel, ExhaustedBufferPoolLeavesTheOutputWithoutBuffer)
{
    for (int index = 0; index < BlockBufferPool::kBufferCount; ++index)
        ASSERT_NE(mBuffers->Take(), BlockBufferPool::kNoBuffer);
    EXPECT_EQ(mBuffers->Take(), BlockBufferPool::kNoBuffer);

    ModuleOutput output;
    output.ResetAsBuffer(mBuffers.get());
    output.AddReader();
    EXPECT_EQ(output.GetReaderCount(), 1);
    EXPECT_EQ(output.GetBufferIndex(), BlockBufferPool::kNoBuffer);
    EXPECT_EQ(output.GetSamples(), nullptr);
    output.RemoveReader();
    EXPECT_EQ(mBuffers->Take(), BlockBufferPool::kNoBuffer);
}

TEST_F(ModuleModel, ValueOutputsOnlyCountReaders)
{
    const std::uint16_t next = mBuffers->Take();
    mBuffers->Give(next);
    ModuleOutput output;
    output.ResetAsValue();
    output.AddReader();
    output.AddReader();
    EXPECT_EQ(output.GetReaderCount(), 2);
    EXPECT_EQ(mBuffers->Take(), next);
    output.RemoveReader();
    output.RemoveReader();
    output.RemoveReader();
    EXPECT_EQ(output.GetReaderCount(), 0);
}
