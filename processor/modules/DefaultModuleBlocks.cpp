#include "processor/modules/DefaultModuleBlocks.h"

#include "processor/modules/MultiSetupModule.h"

#include <algorithm>
#include <cstddef>

namespace tarsine
{
namespace
{
constexpr int kSequencerType = 41;
constexpr int kFirstSequencerLane = 18;
constexpr int kSequencerLaneWords = 133;
constexpr int kSequencerLanes = 3;

struct DefaultWord
{
    int mModuleType;
    int mWord;
    std::int16_t mValue;
};

// Type defaults that differ from zero.
constexpr DefaultWord kTypeDefaults[] = {
    {1, 5, -1},
    {2, 29, 4080},  {2, 30, 1365}, {2, 32, 8192}, {2, 33, 8192}, {2, 34, 16384}, {2, 36, 8192}, {2, 37, 8192},
    {2, 38, 16384},
    {3, 8, 8000},   {3, 13, 1},    {3, 14, 2},    {3, 15, 3},    {3, 16, 1},
    {4, 7, 8000},   {4, 8, 4000},  {4, 9, 8000},  {4, 10, 8000},
    {6, 10, 2000},  {6, 11, 2000}, {6, 14, 8000}, {6, 15, 8000},
    {7, 7, 16256},  {7, 9, 8128},
    {59, 10, 1},
};

void SetWord(std::uint16_t* outWords, int inLength, int inWord, std::int16_t inValue)
{
    if (inWord < inLength)
        outWords[inWord] = static_cast<std::uint16_t>(inValue);
}
} // namespace

void DefaultModuleBlocks::WriteDefaultModuleBlock(int inModuleType, int inInstance, int inGroup,
                                                  std::uint16_t* outWords, int inLength)
{
    if (inModuleType == kSequencerType)
    {
        WriteSequencerDefaultBlock(inInstance, inGroup, outWords, inLength);
        return;
    }
    if (inModuleType == MultiSetupModule::kModuleType)
    {
        WriteMultiSetupDefaultBlock(inInstance, inGroup, outWords, inLength);
        return;
    }
    WriteHeader(inModuleType, inInstance, inGroup, outWords, inLength);
    for (const DefaultWord& entry : kTypeDefaults)
    {
        if (entry.mModuleType == inModuleType)
            SetWord(outWords, inLength, entry.mWord, entry.mValue);
    }
}

void DefaultModuleBlocks::WriteSequencerDefaultBlock(int inInstance, int inGroup, std::uint16_t* outWords,
                                                     int inLength)
{
    WriteHeader(kSequencerType, inInstance, inGroup, outWords, inLength);
    for (int lane = 0; lane < kSequencerLanes; ++lane)
    {
        const int first = kFirstSequencerLane + lane * kSequencerLaneWords;
        SetWord(outWords, inLength, first, 24);
        SetWord(outWords, inLength, first + 3, 1);
    }
}

void DefaultModuleBlocks::WriteMultiSetupDefaultBlock(int inInstance, int inGroup, std::uint16_t* outWords,
                                                      int inLength)
{
    WriteHeader(MultiSetupModule::kModuleType, inInstance, inGroup, outWords, inLength);
    for (int program = 0; program < MultiSetupModule::kProgramCount; ++program)
    {
        const int first = MultiSetupModule::kFirstRecordParameter + program * MultiSetupModule::kRecordWords;
        SetWord(outWords, inLength, first + 2, 1);
        SetWord(outWords, inLength, first + 3, 32);
        SetWord(outWords, inLength, first + 4, 12000);
        SetWord(outWords, inLength, first + 9, 127);
    }
}

void DefaultModuleBlocks::WriteHeader(int inModuleType, int inInstance, int inGroup, std::uint16_t* outWords,
                                      int inLength)
{
    std::fill_n(outWords, std::max(inLength, 0), std::uint16_t{0});
    SetWord(outWords, inLength, 0, static_cast<std::int16_t>(0x0100 | (inGroup & 0xFF)));
    SetWord(outWords, inLength, 1, static_cast<std::int16_t>(((inModuleType & 0xFF) << 8) | (inInstance & 0xFF)));
    SetWord(outWords, inLength, 2, static_cast<std::int16_t>(inLength));
    SetWord(outWords, inLength, 3, static_cast<std::int16_t>(kDefaultWord3));
}
} // namespace tarsine
