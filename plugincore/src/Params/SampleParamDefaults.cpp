#include "Params/SampleParamDefaults.h"

#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr std::string_view kSignature = "serialization::archive";
constexpr int64_t kLibraryVersion = 10;
constexpr int64_t kNoTable = -1;
constexpr int64_t kNoEntry = -1;

int32_t EffectiveCapacity(int32_t inCapacity)
{
    return inCapacity > 0 ? inCapacity : SampleParamDefaults::kDefaultIndexerCapacity;
}
} // namespace

void SampleParamDefaults::AppendInteger(std::string& ioData, int64_t inValue)
{
    // A signed byte count, then the magnitude, least significant byte first.
    uint64_t magnitude =
        inValue < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(inValue) : static_cast<uint64_t>(inValue);
    std::string bytes;
    while (magnitude != 0)
    {
        bytes += static_cast<char>(magnitude & 0xFF);
        magnitude >>= 8;
    }
    const auto count = static_cast<int8_t>(bytes.size());
    ioData += static_cast<char>(inValue < 0 ? -count : count);
    ioData += bytes;
}

void SampleParamDefaults::AppendZeros(std::string& ioData, size_t inCount)
{
    ioData.append(inCount, '\0');
}

void SampleParamDefaults::AppendHeader(std::string& ioData)
{
    AppendInteger(ioData, static_cast<int64_t>(kSignature.size()));
    ioData += kSignature;
    AppendInteger(ioData, kLibraryVersion);
    ioData += '\0'; // no endian flags
}

std::string SampleParamDefaults::MakeEmptyFilePathIndexer(int32_t inCapacity)
{
    const int32_t capacity = EffectiveCapacity(inCapacity);
    std::string data;
    data.reserve(GetEmptyFilePathIndexerSize(inCapacity));
    AppendHeader(data);
    AppendInteger(data, 0); // tracking
    AppendInteger(data, 0); // class version
    AppendInteger(data, 0); // entries in use
    AppendInteger(data, kNoTable);
    AppendInteger(data, kNoTable); // parent table
    AppendInteger(data, capacity);
    AppendInteger(data, 0); // entries: tracking
    AppendInteger(data, 0); // entries: class version
    AppendInteger(data, capacity);
    AppendInteger(data, 0); // item version
    for (int32_t entry = 0; entry < capacity; ++entry)
    {
        if (entry == 0)
        {
            AppendInteger(data, 0); // path node: tracking
            AppendInteger(data, 0); // path node: class version
        }
        AppendInteger(data, kNoEntry);
        AppendZeros(data, kPathNodeBytes);
    }
    return data;
}

uint64_t SampleParamDefaults::GetEmptyFilePathIndexerSize(int32_t inCapacity)
{
    std::string fixedPart;
    AppendHeader(fixedPart);
    const auto capacity = static_cast<uint64_t>(EffectiveCapacity(inCapacity));
    std::string capacityBytes;
    AppendInteger(capacityBytes, static_cast<int64_t>(capacity));
    // preamble, count, id and parent; capacity twice; vector preamble and item version;
    // node preamble; then each node's parent and path.
    return fixedPart.size() + 2 + 1 + 2 + 2 + 2 * capacityBytes.size() + 2 + 1 + 2 + capacity * (2 + kPathNodeBytes);
}

std::string SampleParamDefaults::MakeDefaultAudioSample()
{
    std::string data;
    AppendHeader(data);
    AppendInteger(data, 0); // tracking
    AppendInteger(data, 0); // class version
    AppendZeros(data, kSamplePathBytes);
    AppendInteger(data, 0); // bytes of the path in use
    AppendInteger(data, kNoTable);
    AppendInteger(data, kNoEntry);
    return data;
}
} // namespace Brevoni::WrapperLib
