#include "look/JuceGuiLifetime.h"

#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"

#include "windowing/DisplayConnection.h"

#include "basictools/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// A user may stand in the list more than once (a controller initialised twice).
std::vector<const void*> sUsers;
// JUCE counts the users of its scoped initialiser, so this module's editors and any
// other JUCE user of the process share one running interface.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sJuceGui;

// The look-and-feel is the desktop's default, and JUCE's desktop connects to the X
// server when it is made: it is installed when a panel first needs the desktop.
bool sLookAndFeelInstalled = false;

void InstallLookAndFeel(juce::Desktop& ioDesktop)
{
    ALookAndFeel* lookAndFeel = ALookAndFeel::GetInstance();
    if (&ioDesktop.getDefaultLookAndFeel() == lookAndFeel)
        return;
    ioDesktop.setDefaultLookAndFeel(lookAndFeel);
    sLookAndFeelInstalled = true;
    for (int index = 0; index < ioDesktop.getNumComponents(); ++index)
        ioDesktop.getComponent(index)->sendLookAndFeelChange();
}

void StartInterface()
{
    sJuceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void StopInterface()
{
    // JUCE must not keep pointing at a look-and-feel that is about to go.
    if (std::exchange(sLookAndFeelInstalled, false))
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    sJuceGui.reset();
    Platform::DisplayConnection::ReleaseHandlers();
    ALookAndFeel::DestroyInstance();
    BrevoniImageManager::DestroyInstance();
}
} // namespace

void InitialiseJuceGui(const void* inUser)
{
    if (sUsers.empty())
    {
        BREVONI_LOG_PLAIN("gui", CLog::kNotice, "JUCE INITIALIZE GUI");
        StartInterface();
    }
    else
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, "JUCE already initialized, " << sUsers.size() << " running.");
    }
    sUsers.push_back(inUser);
}

void ShutdownJuceGui(const void* inUser)
{
    if (const auto found = std::find(sUsers.begin(), sUsers.end(), inUser); found != sUsers.end())
        sUsers.erase(found);
    if (!sUsers.empty())
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, "JUCE shutdowned asked, still " << sUsers.size() << " running.");
        return;
    }
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "JUCE SHUTDOWN GUI " << 0 << " instance");
    if (sJuceGui != nullptr)
        StopInterface();
}

bool OpenJuceDesktop()
{
    if (!Platform::DisplayConnection::Open())
        return false;
    InstallLookAndFeel(juce::Desktop::getInstance());
    return true;
}

int GetJuceGuiUserCount()
{
    return static_cast<int>(sUsers.size());
}
} // namespace Brevoni::JuceBrevoniLib
