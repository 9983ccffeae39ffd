#pragma once

namespace Brevoni::Updater
{
// The program: reads the command line, runs the update window under JUCE and, once
// JUCE has shut down, replaces itself with the relaunch command when the update
// asked for it. Answers the exit code: 0 for a normal end, 1 for a usage error, a
// failed start or a failed relaunch.
int UpdaterMain(int inArgc, char* inArgv[]);
} // namespace Brevoni::Updater
