#include "ZipCrc32.h"

#include <array>

namespace Brevoni::zip
{
namespace
{
const std::array<uint32_t, 256>& GetCrcTable()
{
    static const std::array<uint32_t, 256> sTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            table[n] = c;
        }
        return table;
    }();
    return sTable;
}
} // namespace

uint32_t ComputeCrc32(std::string_view inBytes)
{
    const auto& table = GetCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : inBytes)
        crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
} // namespace Brevoni::zip
