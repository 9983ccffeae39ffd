#pragma once

#include <cstdint>

namespace Brevoni::WrapperLib
{
// Where a parameter change comes from. Every change carries one, on both components:
// it decides whether the change marks the preset modified, is sent on to the host or
// the other component, and which listeners react. The numbers cross between the
// processor component and the edit controller with every value and are the codes
// listeners have always been handed, so they never change; the changes and
// notifications keep carrying them as int32_t, since the panel's listeners get numbers
// of their own above these.
enum ChangeSource : std::int32_t
{
    // The host's automation, or a value the host set.
    kSourceHost = 0,
    // A host state being applied.
    kSourceState = 1,
    // The other component, an action or the framework's own bookkeeping.
    kSourceInternal = 2,
    // A value that stays where it is set: the controller stores and shows it but never
    // marks the preset or sends it on; the processor stores a value from the host's
    // block or read back from an engine but never gives it to the engines again.
    kSourceLocalOnly = 3,
    // A preset or state load setting every value at once.
    kSourceBulk = 4,
    // A MIDI controller's value applied to the parameter.
    kSourceMidiApplied = 5,
    // A MIDI controller's value only shown on the panel (or reported back to it).
    kSourceMidiShown = 6,
    // A value the mapping manager forwards from a mappable parameter to its targets.
    kSourceMapping = 7,
    // The mapping's re-application of a target it keeps in step; the panel's own
    // controls are numbered from here on too.
    kSourceSynchronised = 9,
    // The first of the numbers the edit controller hands its panel's listeners (11, 13, ...).
    kFirstListenerSource = 11,
};

// A restored state or a bulk load holds every value as it was saved: its macros, knobs
// and amounts move no target while it is applied.
constexpr bool IsStoredValuesSource(std::int32_t inSource)
{
    return inSource == kSourceState || inSource == kSourceBulk;
}

// The mapping's synchronised knobs and every control of the panel.
constexpr bool IsPanelSource(std::int32_t inSource)
{
    return inSource >= kSourceSynchronised;
}
} // namespace Brevoni::WrapperLib
