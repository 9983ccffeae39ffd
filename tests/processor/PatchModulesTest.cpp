#include "processor/kernel/EngineContext.h"
#include "processor/modules/DefaultModuleBlocks.h"
#include "processor/modules/ModuleParameters.h"
#include "processor/modules/ModuleTypeTable.h"
#include "processor/modules/MultiSetupModule.h"
#include "processor/modules/VoiceAssignmentModule.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tarsine;

namespace
{
// The words a module's init sees: length and instance, header, then the
// block (parameter k at index 2 + k).
std::vector<std::int16_t> InitWords(const std::vector<std::uint16_t>& inBlock)
{
    std::vector<std::int16_t> words(inBlock.size() + 2);
    words[1] = 1;
    for (std::size_t index = 0; index < inBlock.size(); ++index)
        words[index + 2] = static_cast<std::int16_t>(inBlock[index]);
    return words;
}

std::vector<std::uint16_t> MultiSetupBlock()
{
    std::vector<std::uint16_t> block(MultiSetupModule::kBlockLength);
    DefaultModuleBlocks::WriteMultiSetupDefaultBlock(0, 2, block.data(), MultiSetupModule::kBlockLength);
    return block;
}

void Init(int inModuleType, const std::vector<std::uint16_t>& inBlock, ModuleParameters& ioRecord)
{
    EngineContext context;
    const std::vector<std::int16_t> words = InitWords(inBlock);
    ModuleTypeTable::Init(inModuleType, words.data(), static_cast<int>(inBlock.size()), &ioRecord, &context);
}
} // namespace

TEST(MultiSetup, DecodesEachProgramsRecordIntoFlagsKeysAndLevel)
{
    std::vector<std::uint16_t> block = MultiSetupBlock();
    // Program 1: used, key range 60..127, the other fields set.
    const std::uint16_t program1[10] = {1, 0xFA, 0x7, 32, 8192, 0x1AB, 3, 0x2CD, 60, 127};
    std::copy(std::begin(program1), std::end(program1), block.begin() + 17);

    ModuleParameters record;
    record.Int(3) = static_cast<std::int32_t>(0xE0000000u); // bits 29-31 of program 1 stay
    Init(MultiSetupModule::kModuleType, block, record);

    EXPECT_FALSE(MultiSetupModule::IsProgramUsed(record, 0));
    EXPECT_EQ(MultiSetupModule::GetFlags(record, 0), 2); // word 2 = 1 goes to bits 1-2
    EXPECT_EQ(MultiSetupModule::GetHighKey(record, 0), 127);
    EXPECT_FLOAT_EQ(MultiSetupModule::GetLevel(record, 0), 12000.0f / 16384.0f);

    EXPECT_TRUE(MultiSetupModule::IsProgramUsed(record, 1));
    // Word 3 of 32 keeps only its low 5 bits: 0 in bits 3-7.
    const auto flags = static_cast<std::uint32_t>(MultiSetupModule::GetFlags(record, 1));
    EXPECT_EQ(flags, 0xE0000000u | 1u | (0xAu << 8) | (3u << 1) | (0xABu << 21) | (1u << 20) | (0xCDu << 12));
    EXPECT_EQ(MultiSetupModule::GetLowKey(record, 1), 60);
    EXPECT_EQ(MultiSetupModule::GetHighKey(record, 1), 127);
    EXPECT_FLOAT_EQ(MultiSetupModule::GetLevel(record, 1), 0.5f);
}

TEST(VoiceAssignment, PacksItsParametersIntoTheModeWord)
{
    std::vector<std::uint16_t> block(24);
    block[3] = 0xD;  // assignment mode: low 3 bits
    block[8] = 1;    // legato
    block[15] = 3;   // voices per note
    block[17] = 0x108; // polyphony: low byte
    block[22] = 0x1F;
    block[23] = 0x5;
    ModuleParameters record;
    VoiceAssignmentModule::SetKeyRange(record, 60, 70);
    Init(VoiceAssignmentModule::kModuleType, block, record);

    EXPECT_EQ(VoiceAssignmentModule::GetModeWord(record), 5u | (1u << 5) | (3u << 10) | (0xFu << 14) | (5u << 18));
    EXPECT_EQ(VoiceAssignmentModule::GetPolyphony(record), 8);
    EXPECT_EQ(VoiceAssignmentModule::GetPriority(record), 0);
    EXPECT_TRUE(VoiceAssignmentModule::AcceptsKey(record, 0));
    EXPECT_TRUE(VoiceAssignmentModule::AcceptsKey(record, 127));
}

TEST(DefaultModuleBlocks, HeaderThenTheTypesDefaults)
{
    std::array<std::uint16_t, 417> block{};
    block.fill(0xAAAA);
    DefaultModuleBlocks::WriteDefaultModuleBlock(6, 1, 0, block.data(), 22);
    const std::uint16_t envelope[22] = {0x0100, 0x0601, 22, 8, 0, 0, 0, 0, 0, 0, 2000,
                                        2000,   0,      0,  8000, 8000, 0, 0, 0, 0, 0, 0};
    for (int word = 0; word < 22; ++word)
        EXPECT_EQ(block[static_cast<std::size_t>(word)], envelope[word]) << word;
    EXPECT_EQ(block[22], 0xAAAA);

    DefaultModuleBlocks::WriteDefaultModuleBlock(41, 0, 1, block.data(), 417);
    for (const int lane : {18, 151, 284})
    {
        EXPECT_EQ(block[static_cast<std::size_t>(lane)], 24) << lane;
        EXPECT_EQ(block[static_cast<std::size_t>(lane + 3)], 1) << lane;
    }
    EXPECT_EQ(block[1], 41 << 8);

    // A type no position uses: header and zero parameters.
    DefaultModuleBlocks::WriteDefaultModuleBlock(63, 2, 2, block.data(), 5);
    EXPECT_EQ(block[0], 0x0102);
    EXPECT_EQ(block[1], (63 << 8) | 2);
    EXPECT_EQ(block[4], 0);
}
