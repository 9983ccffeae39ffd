#pragma once

// A processor built from the static core, driven through SetParameter, with
// the kernel program's patch copy and connection lists in reach.
#include "processor/TarsineProcessor.h"
#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapper.h"
#include "processor/mappers/ParameterMapping.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarsine::test
{
// s.o -> d.i, kind 0.
struct Wire
{
    int mSource;
    int mOutput;
    int mDestination;
    int mInput;
};

class ModulationMapperFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mProcessor->Init(nullptr, false, 0)); }

    OrvelleKernelProgram& Program() { return mProcessor->GetFilter().GetKernelProgram(); }
    Brevoni::Processor::ParameterMapping& Parameters() { return mProcessor->GetFilter().GetParameters(); }

    void Set(int inIndex, float inValue) { ASSERT_TRUE(mProcessor->SetParameter(inIndex, inValue)) << inIndex; }
    float Get(int inIndex)
    {
        float value = -5.0f;
        EXPECT_TRUE(mProcessor->GetParameter(inIndex, &value)) << inIndex;
        return value;
    }
    Brevoni::Processor::ParameterMapper& Mapper(int inIndex)
    {
        Brevoni::Processor::ParameterMapper* mapper = Parameters().GetMapper(inIndex);
        EXPECT_NE(mapper, nullptr) << inIndex;
        return *mapper;
    }
    std::string Text(int inIndex, float inValue) { return Mapper(inIndex).ValueText(inIndex, inValue); }

    std::int16_t Word(int inProgramNumber, int inPosition, int inParameter)
    {
        int length = 0;
        const std::uint16_t* block = Program().GetModulePatchData(inProgramNumber, inPosition, length);
        EXPECT_NE(block, nullptr);
        return block != nullptr && inParameter < length ? static_cast<std::int16_t>(block[inParameter]) : -32768;
    }
    int Find(int inProgramNumber, const Wire& inWire)
    {
        return Program().FindConnection(inProgramNumber, inWire.mSource, inWire.mOutput, 0, inWire.mDestination,
                                        inWire.mInput);
    }
    bool Has(int inProgramNumber, const Wire& inWire) { return Find(inProgramNumber, inWire) >= 0; }
    std::int16_t Amount(int inProgramNumber, const Wire& inWire)
    {
        return Program().GetConnectionAmount(inProgramNumber, inWire.mSource, inWire.mOutput, 0, inWire.mDestination,
                                             inWire.mInput);
    }
    std::uint16_t Shape(int inProgramNumber, const Wire& inWire)
    {
        const int index = Find(inProgramNumber, inWire);
        EXPECT_GE(index, 0);
        return index < 0 ? 0xFFFF : Program().GetConnections(inProgramNumber).GetConnection(index).mShape;
    }
    int ConnectionCount(int inProgramNumber) { return Program().GetConnections(inProgramNumber).GetConnectionCount(); }

    std::unique_ptr<Brevoni::Processor::TarsineProcessor> mProcessor =
        std::make_unique<Brevoni::Processor::TarsineProcessor>();
};
} // namespace tarsine::test
