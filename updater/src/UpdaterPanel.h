#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Brevoni::Updater
{
// The updater window's content: one line of text over a progress bar, and the two
// buttons offered after a failed install in the bar's place.
class UpdaterPanel : public juce::Component, public juce::Button::Listener
{
public:
    using Callback = std::function<void()>;

    UpdaterPanel(const juce::String& inName, Callback inOnLaunchInstaller, Callback inOnQuit);
    ~UpdaterPanel() override;
    UpdaterPanel(const UpdaterPanel&) = delete;
    UpdaterPanel& operator=(const UpdaterPanel&) = delete;

    // The label repaints on the next message, so this is safe inside event handlers.
    void SetMessage(const juce::String& inText);
    juce::String GetMessage() const { return mMessageLabel.getText(); }

    // A fraction from 0 to 1; a negative value means the progress cannot be told.
    // The bar picks the value up on its own timer.
    void SetProgress(double inProgress) { mProgress = inProgress; }
    double GetProgress() const { return mProgress; }

    // The buttons take the bar's place: it is hidden for good.
    void ShowManualInstallButtons();
    bool AreManualInstallButtonsVisible() const;
    bool IsProgressBarVisible() const { return mProgressBar.isVisible(); }

    void resized() override;
    void buttonClicked(juce::Button* inButton) override;

private:
    // Read by the bar, so it is declared, and therefore built, before it.
    double mProgress = 0.0;
    juce::Label mMessageLabel;
    juce::ProgressBar mProgressBar{mProgress};
    juce::TextButton mLaunchInstallerButton{"Launch Installer"};
    juce::TextButton mQuitButton{"Quit"};
    Callback mOnLaunchInstaller;
    Callback mOnQuit;
};
} // namespace Brevoni::Updater
