#pragma once

namespace Brevoni::WrapperLib
{
// JUCE's desktop polls the pointer ten times a second (fifty while it moves) for as
// long as any global mouse listener is registered, and every text editor keeps one for
// its whole life: a panel built before its window shows, or kept while its window is
// hidden, would poll the X server with no window of ours to follow the pointer over.
// The poll is stopped whenever no window of the plug-in is on the desktop; JUCE starts
// it again at the next mouse event over one of our windows, or when a listener is
// added. Message thread only.
class DesktopMousePoll
{
public:
    // Once the callbacks that the caller's own changes queued (focus, mouse exit, which
    // restart the poll) have run.
    static void StopSoonWhileNothingShows();
    static void StopWhileNothingShows();
};
} // namespace Brevoni::WrapperLib
