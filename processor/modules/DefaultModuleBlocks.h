#pragma once

#include <cstdint>

namespace tarsine
{
// The patch block every module type starts from: header words (group,
// type and instance, length, parameter 3), then the type's default
// parameters, zero where a type has none.
class DefaultModuleBlocks
{
public:
    // Parameter 3 of a new block, unless a type uses it otherwise.
    static constexpr std::uint16_t kDefaultWord3 = 8;

    // Writes inLength words; types with their own writer are dispatched to it.
    static void WriteDefaultModuleBlock(int inModuleType, int inInstance, int inGroup, std::uint16_t* outWords,
                                        int inLength);

    // The step sequencer's three lanes of 133 words.
    static void WriteSequencerDefaultBlock(int inInstance, int inGroup, std::uint16_t* outWords, int inLength);

    // Four unused program records with the full key range.
    static void WriteMultiSetupDefaultBlock(int inInstance, int inGroup, std::uint16_t* outWords, int inLength);

private:
    static void WriteHeader(int inModuleType, int inInstance, int inGroup, std::uint16_t* outWords, int inLength);
};
} // namespace tarsine
