#pragma once

namespace tarsine
{
// Plays the MIDI controllers the kernel keeps in order with the notes but does
// not act on itself (the sustain pedal sets its parts' hold switches). Called
// on the audio thread with the kernel held: what it posts runs before the next
// event.
class KernelControllerHandler
{
public:
    virtual ~KernelControllerHandler() = default;
    virtual void PlayController(int inStatus, int inController, int inValue) = 0;
};
} // namespace tarsine
