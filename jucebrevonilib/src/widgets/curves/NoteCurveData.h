#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
// The points of a note curve as one data parameter holds them: the count, then x and
// y of up to 32 points and the bends of the 31 segments between them, all 32-bit
// little-endian with no padding, whatever the machine's own layout.
struct NoteCurveData
{
    static constexpr std::size_t kMaxPoints = 32;
    static constexpr std::size_t kSize = 384;
    static constexpr std::size_t kXOffset = 4;
    static constexpr std::size_t kYOffset = kXOffset + 4 * kMaxPoints;
    static constexpr std::size_t kBendOffset = kYOffset + 4 * kMaxPoints;
    using Bytes = std::array<std::uint8_t, kSize>;

    std::int32_t mCount = 0;
    std::array<float, kMaxPoints> mX{};
    std::array<float, kMaxPoints> mY{};
    std::array<float, kMaxPoints - 1> mBend{};

    // Nothing when the block is too short to hold a curve; bytes past it are ignored.
    static std::optional<NoteCurveData> Read(const std::uint8_t* inData, std::size_t inSize);
    Bytes Write() const;
};
} // namespace Brevoni::JuceBrevoniLib
