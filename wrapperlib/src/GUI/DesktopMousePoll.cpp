#include "GUI/DesktopMousePoll.h"

#include "basictools/CallGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

namespace Brevoni::WrapperLib
{
namespace
{
// The desktop keeps its poll as a private timer base, which only a C-style cast
// reaches: a JUCE whose desktop polled otherwise must not compile here.
static_assert(std::is_base_of_v<juce::Timer, juce::Desktop>, "the desktop's pointer poll is no longer its timer");

juce::Timer& DesktopTimer()
{
    return *(juce::Timer*)&juce::Desktop::getInstance();
}
} // namespace

void DesktopMousePoll::StopSoonWhileNothingShows()
{
    juce::MessageManager::callAsync(
        CallGuard::Wrap("Desktop", "Stopping the mouse poll", [] { StopWhileNothingShows(); }));
}

// Hidden windows stay on the desktop (a value tag, the help bubble): only a shown one
// has a pointer to follow.
void DesktopMousePoll::StopWhileNothingShows()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent(i)->isShowing())
            return;
    DesktopTimer().stopTimer();
}
} // namespace Brevoni::WrapperLib
