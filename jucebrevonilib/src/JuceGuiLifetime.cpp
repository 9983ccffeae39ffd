#include "JuceGuiLifetime.h"

#include "ALookAndFeel.h"
#include "BrevoniImageManager.h"

#include "basictools/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int sUsers = 0;
// JUCE counts the users of its scoped initialiser, so this module's editors and any
// other JUCE user of the process share one running interface.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sJuceGui;
} // namespace

void InitialiseJuceGui()
{
    if (sUsers++ > 0)
        return;
    CLog::GetInstance()->LogText("gui", CLog::kNotice, "JUCE INITIALIZE GUI");
    sJuceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    juce::Desktop::getInstance();
    juce::LookAndFeel::setDefaultLookAndFeel(ALookAndFeel::GetInstance());
}

void ShutdownJuceGui()
{
    if (sUsers == 0 || --sUsers > 0)
        return;
    // JUCE must not keep pointing at a look-and-feel that is about to go.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    sJuceGui.reset();
    ALookAndFeel::DestroyInstance();
    BrevoniImageManager::DestroyInstance();
}
} // namespace Brevoni::JuceBrevoniLib
