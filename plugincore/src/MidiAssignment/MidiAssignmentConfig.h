#pragma once

#include "MidiCCAssignment.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brevoni::WrapperLib
{
// A named table binding every (channel, controller) pair to at most one parameter.
// Controllers 0 to 127 are control changes, 128 channel aftertouch and 129 pitch bend.
// It is a plain fixed-size record: tables are copied whole, never shared.
class MidiAssignmentConfig
{
public:
    static constexpr int32_t kNbChannels = 16;
    static constexpr int32_t kNbControllersPerChannel = 130;
    static constexpr int32_t kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;
    static constexpr int32_t kAftertouchController = 128;
    static constexpr int32_t kPitchBendController = 129;
    static constexpr std::size_t kNameCapacity = 128;

    // An empty name and no assignment anywhere (every cell zero).
    MidiAssignmentConfig();
    explicit MidiAssignmentConfig(const std::string& inName);

    std::string GetName() const;
    // Without allocating, for the audio thread.
    std::string_view GetNameView() const;
    // Longer names are cut to kNameCapacity - 1 bytes, never inside a UTF-8 sequence.
    void SetName(const std::string& inName);

    // inIndex as given by GetMidiCCIndex.
    const MidiCCAssignment& GetCell(int32_t inIndex) const { return mCells[static_cast<std::size_t>(inIndex)]; }
    MidiCCAssignment& GetCell(int32_t inIndex) { return mCells[static_cast<std::size_t>(inIndex)]; }

    // The name as SetName would store it, or cut to fit inMaxLength bytes.
    static std::string CutName(const std::string& inName, std::size_t inMaxLength = kNameCapacity - 1);

private:
    char mName[kNameCapacity];
    std::array<MidiCCAssignment, kNbAssignableControllers> mCells;
};

static_assert(std::is_trivially_copyable_v<MidiAssignmentConfig>);

// The cell of (controller, channel): channel * 130 + controller. Outside the table the
// failed check is reported on "internal" (raising std::logic_error when that channel
// lets "except" through) and -1 is answered, so that no caller indexes outside it.
int32_t GetMidiCCIndex(int32_t inMidiCC, int32_t inChannel);
} // namespace Brevoni::WrapperLib
