#include "VST3/ModuleLifetime.h"

#include "VST3/LiveComponentCount.h"
#include "VST3/PluginMessageThread.h"
#include "basictools/CLog.h"

#include <juce_events/juce_events.h>

namespace Brevoni::WrapperLib
{
void ModuleLifetime::Exit()
{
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
