#pragma once

namespace Brevoni::Platform
{
// Whether the system's MIDI sequencer can be opened. Without it, listing MIDI
// devices only makes the sound library print its own failures on the host's console.
bool IsMidiSequencerAvailable();
} // namespace Brevoni::Platform
