#pragma once

namespace tarsine
{
// How the processor turns a module's display value into text; a kind without
// a text of its own shows nothing.
enum DisplayKind : int
{
    kDisplayDecibels = 0,
    kDisplayHertz = 1,
    kDisplayBeatsPerMinute = 2,
    kDisplayTempoDivision = 3,
    kDisplayPlainNumber = 4,
    kDisplayMilliseconds = 5,
    kDisplaySemitones = 6,
    kDisplayNumber = 7,
    kDisplayOnOff = 8,
    kDisplayPercent = 9,
    kDisplayDegrees = 10,
    kDisplayNoText = 11
};
} // namespace tarsine
