#include "updater/src/JUCEUpdaterApplication.h"

#include "updater/src/UpdaterLookAndFeel.h"
#include "updater/src/UpdaterWindow.h"

namespace Brevoni::Updater
{
std::vector<std::string> JUCEUpdaterApplication::sRelaunchArguments;
bool JUCEUpdaterApplication::sRelaunchRequested = false;

namespace
{
constexpr int kStartFailedExitCode = 1;
}

JUCEUpdaterApplication::JUCEUpdaterApplication(CommandLine inCommandLine)
    : mCommandLine(std::move(inCommandLine))
{
}

JUCEUpdaterApplication::~JUCEUpdaterApplication()
{
    // The window's components use the look-and-feel until they are gone.
    mWindow.reset();
}

const juce::String JUCEUpdaterApplication::getApplicationName()
{
    return "Updater";
}

const juce::String JUCEUpdaterApplication::getApplicationVersion()
{
    return "1.7.0.855";
}

bool JUCEUpdaterApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void JUCEUpdaterApplication::initialise(const juce::String&)
{
    sRelaunchArguments = mCommandLine.GetRelaunchArguments();

    mLookAndFeel = std::make_unique<UpdaterLookAndFeel>();
    mLookAndFeel->setColour(juce::ProgressBar::foregroundColourId,
                            juce::Colour(UpdaterLookAndFeel::kProgressBarForeground));
    juce::LookAndFeel::setDefaultLookAndFeel(mLookAndFeel.get());

    mWindow = std::make_unique<UpdaterWindow>(mCommandLine.GetSku(), mCommandLine.GetServer());
    if (!mWindow->Start())
    {
        // JUCE sees the quit before its loop starts and shuts the application down.
        setApplicationReturnValue(kStartFailedExitCode);
        quit();
    }
}

void JUCEUpdaterApplication::shutdown()
{
    sRelaunchRequested = mWindow != nullptr && mWindow->IsRelaunchRequested();
    mWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

void JUCEUpdaterApplication::anotherInstanceStarted(const juce::String&)
{
}

void JUCEUpdaterApplication::systemRequestedQuit()
{
    quit();
}

void JUCEUpdaterApplication::suspended()
{
}

void JUCEUpdaterApplication::resumed()
{
}
} // namespace Brevoni::Updater
