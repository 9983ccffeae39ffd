#include "MidiOutputActionHandlers.h"

#include "IMidiOutputPort.h"
#include "JoinInts.h"
#include "SysExManufacturerId.h"

#include "Params/ParamValue.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <array>
#include <cstdio>
#include <string>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLogChannel = "midi";

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kDataMask = 0x7F;
constexpr int32_t kFullLevel = 127;
constexpr std::size_t kDisplayLineLength = 16;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kBlank = 0x20;

// Command bytes per kind (set_value, set_led, set_led_color) of each frame layout.
constexpr std::array<uint8_t, 2> kLayout1Commands = {0x02, 0x08};
constexpr std::array<uint8_t, 3> kLayout2Commands = {0x00, 0x10, 0x11};

using Handler = MidiOutputActionHandlers::Handler;
constexpr std::size_t kKindCount = kMidiOutputActionNames.size();

// Indexed by kind, then by version - 1.
constexpr std::array<std::array<Handler, MidiOutputActionHandlers::kMaxVersion>, kKindCount> kHandlers = {{
    {&MidiOutputActionHandlers::SetValue, &MidiOutputActionHandlers::SetValue},
    {&MidiOutputActionHandlers::SetLed, &MidiOutputActionHandlers::SetLed},
    {nullptr, &MidiOutputActionHandlers::SetLedColor},
    {nullptr, &MidiOutputActionHandlers::DisplayString},
    {nullptr, nullptr},
}};

std::vector<uint8_t> FrameStart()
{
    return {kSysExStart, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2]};
}

int32_t OnLevel(const MidiOutputAction& inAction)
{
    return inAction.mOnValue >= 0 ? inAction.mOnValue : kFullLevel;
}

// The integer part of v x 128 within 0 ... 127; out-of-range and NaN values never
// reach the conversion.
int32_t ScaledValue(float inValue)
{
    const double scaled = static_cast<double>(inValue) * 128.0;
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= kFullLevel)
        return kFullLevel;
    return static_cast<int32_t>(scaled);
}

std::string HexBytes(const std::vector<uint8_t>& inBytes)
{
    std::string text;
    text.reserve(inBytes.size() * 3);
    for (const uint8_t byte : inBytes)
    {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%02x ", byte);
        text.append(digits);
    }
    return text;
}

std::vector<int32_t> AsInts(const std::vector<uint32_t>& inItems)
{
    return std::vector<int32_t>(inItems.begin(), inItems.end());
}

// Up to 16 bytes from inStart, stopping before a line feed or the end of the block.
std::vector<uint8_t> TakeLine(const uint8_t* inBytes, std::size_t inSize, std::size_t inStart)
{
    std::vector<uint8_t> line;
    for (std::size_t index = inStart; index < inSize && line.size() < kDisplayLineLength; ++index)
    {
        if (inBytes[index] == kLineFeed)
            break;
        line.push_back(inBytes[index]);
    }
    return line;
}

// A line's characters as the display takes them: seven bits each, up to the first
// that becomes 0.
void AppendDisplayLine(std::vector<uint8_t>& ioFrame, const std::vector<uint8_t>& inLine)
{
    for (std::size_t index = 0; index < inLine.size() && index < kDisplayLineLength; ++index)
    {
        const uint8_t character = inLine[index] & kDataMask;
        if (character == 0)
            break;
        ioFrame.push_back(character);
    }
}

bool BeginsWithNul(const std::vector<uint8_t>& inLine)
{
    return inLine.empty() || inLine.front() == 0;
}
} // namespace

MidiOutputActionHandlers::Handler MidiOutputActionHandlers::Find(MidiOutputActionKind inKind, uint32_t inVersion)
{
    const auto kind = static_cast<int64_t>(inKind);
    if (kind < 0 || kind >= static_cast<int64_t>(kKindCount) || inVersion < 1 || inVersion > kMaxVersion)
        return nullptr;
    return kHandlers[static_cast<std::size_t>(kind)][inVersion - 1];
}

std::vector<uint8_t> MidiOutputActionHandlers::MakeItemFrame(uint32_t inVersion, MidiOutputActionKind inKind,
                                                             uint32_t inItemId, int32_t inValue)
{
    const auto kind = static_cast<std::size_t>(inKind);
    std::vector<uint8_t> frame = FrameStart();
    if (inVersion == 1)
    {
        frame.insert(frame.end(), {0x02, kLayout1Commands.at(kind), 0x03, static_cast<uint8_t>(inItemId & kDataMask),
                                   static_cast<uint8_t>(static_cast<uint32_t>(inValue) & kDataMask)});
    }
    else
    {
        // Layout 2 writes low bytes as they are: what a controller makes of a byte
        // above 127 is its own affair.
        frame.insert(frame.end(),
                     {0x7F, 0x42, 0x02, 0x00, kLayout2Commands.at(kind), static_cast<uint8_t>(inItemId & 0xFF),
                      static_cast<uint8_t>(static_cast<uint32_t>(inValue) & 0xFF)});
    }
    frame.push_back(kSysExEnd);
    return frame;
}

std::vector<uint8_t> MidiOutputActionHandlers::MakeDisplayFrame(const std::vector<uint8_t>& inLine1,
                                                                const std::vector<uint8_t>& inLine2)
{
    std::vector<uint8_t> frame = FrameStart();
    frame.insert(frame.end(), {0x7F, 0x42, 0x04, 0x00, 0x60, 0x01});
    AppendDisplayLine(frame, inLine1);
    frame.insert(frame.end(), {0x00, 0x02});
    AppendDisplayLine(frame, inLine2);
    frame.insert(frame.end(), {0x00, kSysExEnd});
    return frame;
}

void MidiOutputActionHandlers::SendMidiMessage(IMidiOutputPort& ioOutput, const std::vector<uint8_t>& inMessage)
{
    BREVONI_LOG(kLogChannel, CLog::kDebug, HexBytes(inMessage));
    ioOutput.SendMessageNow(inMessage);
}

void MidiOutputActionHandlers::SendItem(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, uint32_t inItemId,
                                        int32_t inValue)
{
    SendMidiMessage(ioOutput, MakeItemFrame(inAction.mVersion, inAction.mKind, inItemId, inValue));
}

void MidiOutputActionHandlers::SendSelector(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, float inValue,
                                            int32_t inOnLevel, const SelectorWords& inWords)
{
    const std::vector<uint32_t>& items = inAction.mItemList;
    const int index = NormalizedToDiscreteIndex(inValue, static_cast<int>(items.size()));
    BREVONI_LOG(kLogChannel, CLog::kDebug,
                inWords.mHandler << ": set itemids [" << JoinInts(",", AsInts(items)) << "] " << inWords.mItems
                                 << " to 0.");
    for (const uint32_t item : items)
    {
        if (item != 0)
            SendItem(ioOutput, inAction, item, 0);
    }
    const uint32_t selected = items[static_cast<std::size_t>(index)];
    if (selected == 0)
        return;
    BREVONI_LOG(kLogChannel, CLog::kDebug,
                inWords.mHandler << ": set itemid " << selected << " " << inWords.mItem << " to " << inOnLevel);
    SendItem(ioOutput, inAction, selected, inOnLevel);
}

void MidiOutputActionHandlers::SetValue(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction,
                                        const ParamValue& inValue)
{
    const float v = inValue.GetFloat();
    if (inAction.mItemId != 0)
    {
        const int32_t value = inAction.mOnValue >= 0 ? inAction.mOnValue : ScaledValue(v);
        BREVONI_LOG(kLogChannel, CLog::kDebug,
                    "SetValue: itemid " << inAction.mItemId << ", value " << value << " (float val: " << v << ")");
        SendItem(ioOutput, inAction, inAction.mItemId, value);
    }
    else if (!inAction.mItemList.empty())
    {
        SendSelector(ioOutput, inAction, v, OnLevel(inAction), {"SetValue", "values", "value"});
    }
}

void MidiOutputActionHandlers::SetLed(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction,
                                      const ParamValue& inValue)
{
    const float v = inValue.GetFloat();
    if (inAction.mItemId != 0)
    {
        const int32_t value = v > 0.5f ? OnLevel(inAction) : 0;
        BREVONI_LOG(kLogChannel, CLog::kDebug,
                    "SetLed: itemid " << inAction.mItemId << ", LED value " << value << " (float val: " << v << ")");
        SendItem(ioOutput, inAction, inAction.mItemId, value);
    }
    else if (!inAction.mItemList.empty())
    {
        SendSelector(ioOutput, inAction, v, OnLevel(inAction), {"SetLed", "LEDs", "LED"});
    }
}

void MidiOutputActionHandlers::SetLedColor(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction,
                                           const ParamValue& inValue)
{
    const int32_t colour = OnLevel(inAction);
    if (inAction.mItemId != 0)
    {
        const float v = inValue.GetFloat();
        const int32_t value = v > 0.5f ? colour : 0;
        BREVONI_LOG(kLogChannel, CLog::kDebug,
                    "SetLedColor: itemid " << inAction.mItemId << ", LED color" << value << " (float val: " << v
                                           << ")");
        SendItem(ioOutput, inAction, inAction.mItemId, value);
    }
    else if (!inAction.mItemList.empty())
    {
        BREVONI_LOG(kLogChannel, CLog::kDebug,
                    "SetLed: set itemids [" << JoinInts(",", AsInts(inAction.mItemList)) << "] LEDs color to "
                                            << colour);
        for (const uint32_t item : inAction.mItemList)
        {
            if (item != 0)
                SendItem(ioOutput, inAction, item, colour);
        }
    }
}

void MidiOutputActionHandlers::DisplayString(IMidiOutputPort& ioOutput, const MidiOutputAction& /*inAction*/,
                                             const ParamValue& inValue)
{
    const void* data = nullptr;
    int32_t size = 0;
    if (inValue.IsData())
        inValue.GetData(data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::size_t byteCount = size > 0 ? static_cast<std::size_t>(size) : 0;
    BREVONI_LOG(kLogChannel, CLog::kDebug,
                "DisplayString: value " << std::string(reinterpret_cast<const char*>(bytes), byteCount));
    if (byteCount == 0)
        return;

    const std::vector<uint8_t> line1 = TakeLine(bytes, byteCount, 0);
    std::size_t line2Start = line1.size();
    if (line2Start < byteCount && bytes[line2Start] == kLineFeed)
        ++line2Start;
    std::vector<uint8_t> line2 = TakeLine(bytes, byteCount, line2Start);
    line2.resize(kDisplayLineLength, kBlank);

    if (BeginsWithNul(line1) && BeginsWithNul(line2))
        return;
    SendMidiMessage(ioOutput, MakeDisplayFrame(line1, line2));
}
} // namespace Brevoni::WrapperLib
