#include "VST3/ModuleLifetime.h"

#include "VST3/LiveComponentCount.h"
#include "VST3/PluginMessageThread.h"
#include "basictools/CLog.h"

#include <juce_events/juce_events.h>

namespace Brevoni::WrapperLib
{
void ModuleLifetime::Exit()
{
    // Reached on the message thread only from exit's handlers, a library having ended
    // the process from one of its messages: JUCE's threads and windows are left to the
    // process's end rather than torn down under the thread that runs them.
    if (PluginMessageThread::IsCurrentThread())
        return;
    PluginMessageThread::StopForUnload();
    const int alive = LiveComponentCount::GetCount();
    if (alive == 0 || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    BREVONI_LOG_PLAIN("exit", CLog::kWarning,
                      "module exit with " << alive << " component(s) still alive: stopping JUCE's threads");
    // JUCE's timer thread is one of these; its last component would have deleted them.
    // The message manager stays, so that a component released later still shuts down.
    juce::DeletedAtShutdown::deleteAll();
}
} // namespace Brevoni::WrapperLib
