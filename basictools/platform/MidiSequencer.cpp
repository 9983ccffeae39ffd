#include "basictools/platform/MidiSequencer.h"

#include <unistd.h>

namespace Brevoni::Platform
{
bool IsMidiSequencerAvailable()
{
    // The sequencer client is opened read and write.
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}
} // namespace Brevoni::Platform
