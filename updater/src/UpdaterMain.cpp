#include "updater/src/UpdaterMain.h"

#include "basictools/CLog.h"
#include "updater/src/CommandLine.h"
#include "updater/src/JUCEUpdaterApplication.h"
#include "updater/src/Relaunch.h"

#include <iostream>
#include <optional>

namespace Brevoni::Updater
{
namespace
{
constexpr int kUsageExitCode = 1;
constexpr int kRelaunchFailedExitCode = 1;

// JUCE's application factory takes no arguments: the command line waits here.
std::optional<CommandLine> sCommandLine;

juce::JUCEApplicationBase* CreateUpdaterApplication()
{
    return new JUCEUpdaterApplication(*sCommandLine);
}
} // namespace

int UpdaterMain(int inArgc, char* inArgv[])
{
    // The arguments are taken as the system hands them over, byte for byte, so that
    // the relaunch gets exactly what it was given.
    const std::vector<std::string> arguments(inArgv + (inArgc > 0 ? 1 : 0), inArgv + inArgc);
    sCommandLine = CommandLine::Parse(arguments);
    // Checked before JUCE starts, so that a usage error needs no display.
    if (!sCommandLine->IsUsable())
    {
        CommandLine::PrintUsage(std::cout);
        return kUsageExitCode;
    }

    juce::JUCEApplicationBase::createInstance = &CreateUpdaterApplication;
    const int exitCode = juce::JUCEApplicationBase::main(inArgc, const_cast<const char**>(inArgv));

    if (JUCEUpdaterApplication::sRelaunchRequested && !JUCEUpdaterApplication::sRelaunchArguments.empty())
    {
        Relaunch(JUCEUpdaterApplication::sRelaunchArguments);
        return kRelaunchFailedExitCode;
    }
    CLog::DestroyInstance();
    return exitCode;
}
} // namespace Brevoni::Updater
