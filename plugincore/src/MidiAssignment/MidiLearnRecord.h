#pragma once

#include <cstddef>
#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// The value of the internal parameter that announces an assignment edit, as the
// panel writes it: 24 bytes that cross to the processor as they are. The edit
// controller reads the same bytes as its change record.
struct MidiLearnRecord
{
    static constexpr std::size_t kSize = 24;

    std::int32_t mParamId = -1;
    std::int32_t mController = -1;
    std::int32_t mChannel = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    std::uint8_t mRelative = 0;
    std::uint8_t mControllerSet = 0;
    std::uint8_t mReserved[2] = {0, 0};
};

static_assert(sizeof(MidiLearnRecord) == MidiLearnRecord::kSize);
static_assert(offsetof(MidiLearnRecord, mMin) == 12);
static_assert(offsetof(MidiLearnRecord, mRelative) == 20);
static_assert(offsetof(MidiLearnRecord, mControllerSet) == 21);
} // namespace Brevoni::JuceBrevoniLib
