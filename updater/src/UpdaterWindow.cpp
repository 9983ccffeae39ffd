#include "updater/src/UpdaterWindow.h"

#include <iostream>

namespace Brevoni::Updater
{
using UpdateManager::ProductChangedEvent;
using UpdateManager::ProductInfo;
using UpdateManager::ProductState;

namespace
{
// Set by the build (TARSINE_UPDATE_SERVER); the shipped default names a reserved
// host, so an updater built without one never sends requests to a stranger.
const char* const kDefaultResourceServer = TARSINE_DEFAULT_UPDATE_SERVER;
const char* const kProductType = "soft";
// Whatever is installed, the latest release counts as newer.
const char* const kAssumedLocalVersion = "0.0";

const char* const kDownloadingText = "Downloading latest version...";
const char* const kInstallingText = "Install in progress...";
const char* const kUpdateFailedText = "Update failed.";
const char* const kInstallFailedText = "Install failed.";

const juce::Colour kWindowBackground{0xffd3d3d3};
const juce::Colour kLogWindowBackground{0xffffffff};
} // namespace

UpdaterWindow::SecondaryWindow::SecondaryWindow()
    : juce::DocumentWindow("Log window", kLogWindowBackground, juce::DocumentWindow::allButtons, false)
{
}

void UpdaterWindow::SecondaryWindow::closeButtonPressed()
{
    setVisible(false);
}

// The window joins the desktop only once Start has succeeded, so that a failed start
// never shows anything.
UpdaterWindow::UpdaterWindow(const std::string& inSku, const std::string& inServer)
    : juce::DocumentWindow("Auto Update", kWindowBackground, juce::DocumentWindow::closeButton, false)
    , mPanel("main", [this] { LaunchInstallerManually(); }, [this] { closeButtonPressed(); })
    , mManager("", inServer.empty() ? std::string(kDefaultResourceServer) : inServer)
    , mProductKey{inSku, kProductType}
{
    setResizable(false, false);
}

UpdaterWindow::~UpdaterWindow()
{
    Stop();
    // The panel is a member: the base must not reach it once it is gone.
    clearContentComponent();
}

bool UpdaterWindow::Start()
{
    mPanel.setBounds(0, 0, kPanelWidth, kPanelHeight);
    mRetryCount = 0;
    mManager.AddProduct(UpdateManager::ProductDefinition(mProductKey, mProductKey.sku, kAssumedLocalVersion, ""));
    mManager.AddListener(static_cast<UpdateManager::IEventListener<ProductChangedEvent>*>(this));

    const ProductState state = GetProductState();
    if (state == ProductState::Error || state == ProductState::Unknown || state == ProductState::UnsupportedSystem)
        return false;
    if (!mManager.LaunchDownload(mProductKey, UpdateManager::UpdateManager::kForceDownload))
        return false;
    mPanel.SetMessage(kDownloadingText);

    setUsingNativeTitleBar(true);
    centreWithSize(mPanel.getWidth(), mPanel.getHeight());
    addToDesktop();
    setVisible(true);
    setContentNonOwned(&mPanel, true);
    toFront(true);
    setAlwaysOnTop(true);
    startTimer(kTimerIntervalMs);
    return true;
}

void UpdaterWindow::Stop()
{
    stopTimer();
    mManager.RemoveListener(static_cast<UpdateManager::IEventListener<ProductChangedEvent>*>(this));
}

void UpdaterWindow::onEvent(const ProductChangedEvent&)
{
    // Whichever product the event names, only the one being updated matters.
    switch (GetProductState())
    {
    case ProductState::UpdateNeeded:
    case ProductState::DownloadInProgress:
        mRetryCount = 0;
        mPanel.SetMessage(kDownloadingText);
        mPanel.SetProgress(GetDownloadProgress());
        break;
    case ProductState::DownloadPaused:
    case ProductState::DownloadInterrupted: RetryDownload(); break;
    case ProductState::DownloadError:
    case ProductState::Error:
        mPanel.SetProgress(0.0);
        if (mInstallerLaunched)
            ShowInstallFailure();
        else
            FailUpdate();
        break;
    case ProductState::InstallerAvailable: LaunchSilentInstaller(); break;
    case ProductState::InstallInProgress:
        mPanel.SetMessage(kInstallingText);
        ShowInstallProgress();
        break;
    case ProductState::InstallComplete: FinishInstall(); break;
    default:
        std::cout << "Update status not handled: " << static_cast<std::uint32_t>(GetProductState()) << std::flush;
        break;
    }
}

void UpdaterWindow::timerCallback()
{
    mManager.ProcessProducts();
    mManager.ProcessInstallResults();
    // Once the update is over, nothing that the last passes left may start anything.
    if (!mQuitRequested)
        FollowState();
    if (mQuitRequested)
        closeButtonPressed();
}

void UpdaterWindow::FollowState()
{
    switch (GetProductState())
    {
    case ProductState::DownloadInProgress: mPanel.SetProgress(GetDownloadProgress()); break;
    case ProductState::InstallInProgress: ShowInstallProgress(); break;
    case ProductState::DownloadError:
    case ProductState::Error:
        if (mInstallerLaunched)
            ShowInstallFailure();
        else
            mQuitRequested = true;
        break;
    case ProductState::InstallerAvailable:
        // The installer ran, yet its download is back as available: the install did
        // not go through, whatever the job reported.
        if (mInstallerLaunched)
            ShowInstallFailure();
        break;
    case ProductState::UpdateNeeded:
        // The download vanished before its installer could run: nothing is left to
        // install, and no download runs to bring it back.
        if (mInstallerLaunched)
            FailUpdate();
        break;
    default: break;
    }
}

void UpdaterWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::quit();
}

void UpdaterWindow::LaunchInstallerManually()
{
    // A download still on disk comes back as an available installer.
    mManager.RefreshProduct(mProductKey);
    if (mManager.LaunchInstaller(mProductKey, false, "", ""))
        setAlwaysOnTop(false);
}

ProductState UpdaterWindow::GetProductState() const
{
    const ProductInfo* info = FindProduct();
    return info != nullptr ? info->mInstaller.mState.load() : ProductState::Error;
}

const ProductInfo* UpdaterWindow::FindProduct() const
{
    return mManager.FindProduct(mProductKey);
}

double UpdaterWindow::GetDownloadProgress() const
{
    const ProductInfo* info = FindProduct();
    return info != nullptr && info->mDownloader ? info->mDownloader->GetProgress() : 0.0;
}

void UpdaterWindow::ShowInstallProgress()
{
    const ProductInfo* info = FindProduct();
    if (info == nullptr)
        return;
    const double progress = info->mInstaller.mInstallProgress.load();
    if (progress >= 0.0)
        mPanel.SetProgress(progress);
}

void UpdaterWindow::RetryDownload()
{
    if (mRetryCount >= kMaxDownloadRetries)
    {
        ++mRetryCount;
        FailUpdate();
        return;
    }
    ++mRetryCount;
    // The restart resumes from the bytes on disk. Should it be refused, nothing would
    // ever move the product on again.
    if (!mManager.LaunchDownload(mProductKey, 0))
    {
        FailUpdate();
        return;
    }
    juce::Thread::sleep(kRetryPauseMs);
}

void UpdaterWindow::LaunchSilentInstaller()
{
    if (mInstallerLaunched)
        return;
    mInstallerLaunched = true;
    mManager.LaunchInstaller(mProductKey, true, "", "");
    mPanel.SetMessage(kInstallingText);
    mPanel.SetProgress(-1.0);
}

void UpdaterWindow::FinishInstall()
{
    // The installer is spent: its download and side file go.
    mManager.CancelDownload(mProductKey);
    mRelaunch = true;
    mQuitRequested = true;
    closeButtonPressed();
}

void UpdaterWindow::FailUpdate()
{
    mPanel.SetProgress(0.0);
    mPanel.SetMessage(kUpdateFailedText);
    mQuitRequested = true;
}

void UpdaterWindow::ShowInstallFailure()
{
    mPanel.SetMessage(kInstallFailedText);
    mPanel.ShowManualInstallButtons();
}
} // namespace Brevoni::Updater
