#pragma once

#include "updater/src/CommandLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::Updater
{
class UpdaterLookAndFeel;
class UpdaterWindow;

// The updater's application shell: installs the look-and-feel, starts the window
// and, when the message loop is over, leaves the relaunch request behind for the
// program entry, which acts on it once JUCE has shut down.
class JUCEUpdaterApplication : public juce::JUCEApplication
{
public:
    explicit JUCEUpdaterApplication(CommandLine inCommandLine);
    ~JUCEUpdaterApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    // The command line has been read already; the text JUCE passes is not used.
    void initialise(const juce::String& inCommandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& inCommandLine) override;
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;

    // They outlive the application: the relaunch happens after it is gone.
    static std::vector<std::string> sRelaunchArguments;
    static bool sRelaunchRequested;

private:
    CommandLine mCommandLine;
    std::unique_ptr<UpdaterWindow> mWindow;
    std::unique_ptr<UpdaterLookAndFeel> mLookAndFeel;
};
} // namespace Brevoni::Updater
