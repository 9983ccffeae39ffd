#include "EditController/Vst2Chunk.h"

#include "basictools/CException.h"

#include <limits>

namespace Brevoni::WrapperLib
{
namespace
{
void PutWord(std::vector<char>& ioBytes, uint32_t inWord)
{
    for (int shift = 0; shift < 32; shift += 8)
        ioBytes.push_back(static_cast<char>((inWord >> shift) & 0xFF));
}

uint32_t GetWord(const unsigned char* inBytes)
{
    return static_cast<uint32_t>(inBytes[0]) | static_cast<uint32_t>(inBytes[1]) << 8 |
           static_cast<uint32_t>(inBytes[2]) << 16 | static_cast<uint32_t>(inBytes[3]) << 24;
}

uint32_t Length(const std::string& inState)
{
    if (inState.size() > std::numeric_limits<uint32_t>::max())
        BREVONI_THROW("a component state is too large for a VST2 chunk");
    return static_cast<uint32_t>(inState.size());
}
} // namespace

std::vector<char> Vst2Chunk::Pack() const
{
    std::vector<char> bytes;
    bytes.reserve(kHeaderSize + mProcessorState.size() + mControllerState.size());
    PutWord(bytes, kMagic);
    PutWord(bytes, kVersion);
    PutWord(bytes, Length(mProcessorState));
    PutWord(bytes, Length(mControllerState));
    bytes.insert(bytes.end(), mProcessorState.begin(), mProcessorState.end());
    bytes.insert(bytes.end(), mControllerState.begin(), mControllerState.end());
    return bytes;
}

Vst2Chunk Vst2Chunk::Unpack(const void* inData, size_t inSize)
{
    if (inData == nullptr || inSize == 0)
        BREVONI_THROW("the chunk is empty");
    if (inSize < kHeaderSize)
        BREVONI_THROW("the chunk has " + std::to_string(inSize) + " bytes, fewer than its header");
    const auto* bytes = static_cast<const unsigned char*>(inData);
    if (GetWord(bytes) != kMagic)
        BREVONI_THROW("the chunk is not one of this plug-in");
    if (const uint32_t version = GetWord(bytes + 4); version != kVersion)
        BREVONI_THROW("the chunk has format version " + std::to_string(version) + ", this plug-in reads version " +
                      std::to_string(kVersion));
    const uint64_t processorSize = GetWord(bytes + 8);
    const uint64_t controllerSize = GetWord(bytes + 12);
    if (kHeaderSize + processorSize + controllerSize != inSize)
        BREVONI_THROW("the chunk has " + std::to_string(inSize) + " bytes, its header announces " +
                      std::to_string(kHeaderSize + processorSize + controllerSize));
    if (processorSize == 0)
        BREVONI_THROW("the chunk holds no processor state");
    const char* states = static_cast<const char*>(inData) + kHeaderSize;
    return {std::string(states, processorSize), std::string(states + processorSize, controllerSize)};
}
} // namespace Brevoni::WrapperLib
