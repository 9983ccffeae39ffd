#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// What a VST2 host saves of the plug-in: the processor component's state and the edit
// controller's, each as its own getState wrote it, behind a header of our own (a
// magic word, a format version and the two lengths, all 32-bit little-endian), so a
// later version can read it and a foreign or cut chunk is recognised as such.
struct Vst2Chunk
{
    static constexpr uint32_t kMagic = 0x32565354; // "TSV2" in the file
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;

    std::string mProcessorState;
    std::string mControllerState;

    std::vector<char> Pack() const;
    // Throws CException, saying why, for anything but a whole chunk of this format
    // with a processor state in it.
    static Vst2Chunk Unpack(const void* inData, size_t inSize);
};
} // namespace Brevoni::WrapperLib
