#pragma once

#include "updater/src/UpdaterPanel.h"
#include "updatemanager/src/UpdateManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::Updater
{
// Runs one update from start to end: registers the product, forces a fresh download
// of its latest installer, runs that installer silently once the download is
// verified, and asks the application to quit, with a relaunch request when the
// install succeeded. Its timer drives the update manager; everything here runs on
// the message thread.
class UpdaterWindow : public juce::DocumentWindow,
                      public UpdateManager::IEventListener<UpdateManager::ProductChangedEvent>,
                      public juce::Timer
{
public:
    // A spare window for log lines; hidden, and hidden again when closed.
    class SecondaryWindow : public juce::DocumentWindow
    {
    public:
        SecondaryWindow();
        void closeButtonPressed() override;
    };

    static constexpr int kTimerIntervalMs = 50;
    // Download restarts after a pause or an interruption before the update gives up.
    static constexpr int kMaxDownloadRetries = 5;
    static constexpr int kRetryPauseMs = 200;
    static constexpr int kPanelWidth = 300;
    static constexpr int kPanelHeight = 100;

    // Builds the update manager (and with it the TLS set-up) without showing anything.
    // An empty server means the default resource server.
    UpdaterWindow(const std::string& inSku, const std::string& inServer);
    ~UpdaterWindow() override;
    UpdaterWindow(const UpdaterWindow&) = delete;
    UpdaterWindow& operator=(const UpdaterWindow&) = delete;

    // Asks the server about the product and starts its download, then shows the
    // window and starts the timer. False, with nothing shown, when the server named no
    // usable release or the download cannot be launched.
    virtual bool Start();
    virtual void Stop();

    void onEvent(const UpdateManager::ProductChangedEvent& inEvent) override;
    void timerCallback() override;
    // Every way out ends here: the title bar's button, "Quit" and the window's own
    // decisions.
    void closeButtonPressed() override;
    // "Launch Installer": runs the download's installer again, with its own interface.
    void LaunchInstallerManually();

    bool IsRelaunchRequested() const { return mRelaunch; }
    const UpdaterPanel& GetPanel() const { return mPanel; }
    const UpdateManager::UpdateManager& GetManager() const { return mManager; }
    // The product's state; Error while the product is not registered.
    UpdateManager::ProductState GetProductState() const;

private:
    const UpdateManager::ProductInfo* FindProduct() const;
    double GetDownloadProgress() const;
    void ShowInstallProgress();
    void RetryDownload();
    void LaunchSilentInstaller();
    void FinishInstall();
    void FailUpdate();
    void ShowInstallFailure();
    // What the timer does for the state the product is in after a pass.
    void FollowState();

    UpdaterPanel mPanel;
    SecondaryWindow mLogWindow;
    UpdateManager::UpdateManager mManager;
    bool mQuitRequested = false;
    UpdateManager::ProductKey mProductKey;
    bool mRelaunch = false;
    bool mInstallerLaunched = false;
    int mRetryCount = 0;
};
} // namespace Brevoni::Updater
