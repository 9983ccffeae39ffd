#pragma once

#include "MidiOutputAction.h"

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
class IMidiOutputPort;
class ParamValue;

// What each kind of output action sends, per protocol version, and the frames they
// are built from. Handlers keep no state; every frame is logged on "midi" before it
// leaves.
class MidiOutputActionHandlers
{
public:
    using Handler = void (*)(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, const ParamValue& inValue);

    static constexpr uint32_t kMaxVersion = 2;

    // Null for a pair the protocol does not have ("send_current_values" has none: it
    // sends through other actions).
    static Handler Find(MidiOutputActionKind inKind, uint32_t inVersion);

    // A control's value: v scaled to 0 ... 127 (or the on value) for one item; for a
    // selector every item off, then the selected one at the on level.
    static void SetValue(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, const ParamValue& inValue);
    // An LED on (above one half) or off; a selector as SetValue.
    static void SetLed(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, const ParamValue& inValue);
    // The on level is the colour. A selector paints every item of its list.
    static void SetLedColor(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, const ParamValue& inValue);
    // Two display lines of up to 16 characters from a text value; a line feed ends
    // the first line early.
    static void DisplayString(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, const ParamValue& inValue);

    static void SendMidiMessage(IMidiOutputPort& ioOutput, const std::vector<uint8_t>& inMessage);

    static std::vector<uint8_t> MakeItemFrame(uint32_t inVersion, MidiOutputActionKind inKind, uint32_t inItemId,
                                              int32_t inValue);
    static std::vector<uint8_t> MakeDisplayFrame(const std::vector<uint8_t>& inLine1,
                                                 const std::vector<uint8_t>& inLine2);

private:
    // How a selector's log lines name what it sets.
    struct SelectorWords
    {
        const char* mHandler;
        const char* mItems;
        const char* mItem;
    };

    static void SendItem(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, uint32_t inItemId,
                         int32_t inValue);
    // Every listed item to 0, then the one v selects to inOnLevel (nothing where the
    // list holds 0 there).
    static void SendSelector(IMidiOutputPort& ioOutput, const MidiOutputAction& inAction, float inValue,
                             int32_t inOnLevel, const SelectorWords& inWords);
};
} // namespace Brevoni::WrapperLib
