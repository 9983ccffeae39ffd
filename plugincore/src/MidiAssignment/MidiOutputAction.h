#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brevoni::WrapperLib
{
enum class MidiOutputActionKind : int64_t
{
    kSetValue = 0,
    kSetLed = 1,
    kSetLedColor = 2,
    kLcd = 3,
    kSendCurrentValues = 4,
};

enum class TransmitMode : int32_t
{
    // Values that came from the controller itself are not echoed back to it.
    kNormal = 0,
    kTransmitFromCC = 1,
    kOnlyFromCC = 2,
};

// The "type" texts of the controllers file, indexed by kind.
inline constexpr std::array<std::string_view, 5> kMidiOutputActionNames = {"set_value", "set_led", "set_led_color",
                                                                           "lcd", "send_current_values"};

// One output action of a hardware controller description: what to send when its
// parameter changes (or, for init actions, when the controller's output opens).
struct MidiOutputAction
{
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    static constexpr int32_t kNoOnValue = -1;

    static std::optional<MidiOutputActionKind> KindFromName(std::string_view inName);
    // An empty text for a kind outside the table.
    static std::string NameOf(MidiOutputActionKind inKind);

    MidiOutputActionKind mKind = MidiOutputActionKind::kSetValue;
    uint32_t mVersion = 1;
    uint32_t mParamId = kNoParam;
    // 0: the action addresses the items of mItemList instead.
    uint32_t mItemId = 0;
    // One hardware item per parameter item; 0 where nothing is lit.
    std::vector<uint32_t> mItemList;
    int32_t mOnValue = kNoOnValue;
    TransmitMode mTransmitMode = TransmitMode::kNormal;
    // Nanoseconds; when the parameter last changed from the controller (echo guard).
    int64_t mLastControllerInput = 0;
};
} // namespace Brevoni::WrapperLib
