#include "UpdaterTestSupport.h"

#include "InstallTestSupport.h"
#include "TestSupport.h"
#include "updater/src/UpdaterLookAndFeel.h"
#include "updater/src/UpdaterWindow.h"

#include <gtest/gtest.h>

namespace Brevoni::Updater::Testing
{
namespace
{
using UpdateManager::ProductState;
using UpdateManager::Testing::LogCapture;
using UpdateManager::Testing::MakeContent;
using UpdateManager::Testing::ScopedVariable;
using UpdateManager::Testing::TestFolder;

const char* const kInstallerName = "tarsine-setup.sh";
const juce::Colour kWindowBackground{0xffd3d3d3};
const juce::Colour kBarBackground{0xffeeeeee};
const juce::Colour kBarForeground{UpdaterLookAndFeel::kProgressBarForeground};

// The window with its way out recorded instead of ending the test's message loop.
class TestWindow : public UpdaterWindow
{
public:
    using UpdaterWindow::UpdaterWindow;

    void closeButtonPressed() override { ++mQuitRequests; }

    int mQuitRequests = 0;
};

juce::Button* FindButton(const juce::Component& inPanel, const juce::String& inText)
{
    for (juce::Component* child : inPanel.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == inText)
            return button;
    return nullptr;
}

// A window on a loopback server, with the look-and-feel the application installs
// and a home of the test's own, whose Downloads folder takes the installer.
class WindowTest : public ::testing::Test
{
protected:
    WindowTest()
    {
        mLookAndFeel.setColour(juce::ProgressBar::foregroundColourId, kBarForeground);
        juce::LookAndFeel::setDefaultLookAndFeel(&mLookAndFeel);
    }

    ~WindowTest() override
    {
        mWindow.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        if (HasFailure())
            for (const std::string& line : mLog.Lines())
                std::cerr << line;
    }

    TestWindow& MakeWindow(const std::string& inServer)
    {
        mWindow = std::make_unique<TestWindow>(kSku, inServer);
        return *mWindow;
    }

    const UpdaterPanel& Panel() const { return mWindow->GetPanel(); }

    // The panel as it shows in the window, in the panel's coordinates.
    juce::Image Snapshot() const
    {
        const juce::Rectangle<int> area = mWindow->getLocalArea(&Panel(), Panel().getLocalBounds());
        return mWindow->createComponentSnapshot(area, true, 1.0f);
    }

    int FileRequests() const
    {
        int count = 0;
        for (const LoopbackServer::Request& request : mServer.Requests())
            count += request.mUri.rfind("/files/", 0) == 0 ? 1 : 0;
        return count;
    }

    LogCapture mLog;
    const std::filesystem::path mFolder = TestFolder();
    ScopedVariable mHome{"HOME", mFolder.string()};
    ScopedVariable mConfigHome{"XDG_CONFIG_HOME", (mFolder / ".config").string()};
    const std::filesystem::path mDownloads = mFolder / "Downloads";
    const std::filesystem::path mInstallerLog = mFolder / "installer.log";
    UpdaterLookAndFeel mLookAndFeel;
    LoopbackServer mServer;
    std::unique_ptr<TestWindow> mWindow;
};
} // namespace

TEST_F(WindowTest, WithoutAServerTheStartFailsWithNothingShown)
{
    TestWindow& window = MakeWindow("https://localhost:1");
    EXPECT_FALSE(window.Start());
    EXPECT_EQ(window.GetProductState(), ProductState::Unknown);
    EXPECT_FALSE(window.isOnDesktop());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isTimerRunning());
    EXPECT_TRUE(FilesIn(mDownloads).empty());
}

// The screenshot: half of the installer has arrived and the server pauses.
TEST_F(WindowTest, ADownloadShowsItsMessageAndTheBarInTheWindowsColours)
{
    LoopbackServer::Route slow;
    slow.mStallAfter = 32768;
    slow.mStallMilliseconds = 6000;
    ServeRelease(mServer, kInstallerName, MakeContent(65536), slow);

    TestWindow& window = MakeWindow(mServer.Url(""));
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.getName(), "Auto Update");
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_TRUE(window.isShowing());
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_FALSE(window.isResizable());
    EXPECT_EQ(window.getTimerInterval(), 50);
    EXPECT_EQ(Panel().getBounds().getWidth(), 300);
    EXPECT_EQ(Panel().getBounds().getHeight(), 100);

    // The bar eases towards a new value; wait until it shows half.
    constexpr int kBarX = 10, kBarY = 45, kBarWidth = 280, kBarHeight = 30, kFilled = 140;
    juce::Image image;
    EXPECT_TRUE(RunMessageLoopUntil(
        [&]
        {
            image = Snapshot();
            return image.getPixelAt(kBarX + kFilled - 1, kBarY + 1) == kBarForeground &&
                   image.getPixelAt(kBarX + kFilled, kBarY + 1) == kBarBackground;
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(window.GetProductState(), ProductState::DownloadInProgress);
    EXPECT_EQ(Panel().GetMessage(), "Downloading latest version...");
    EXPECT_TRUE(Panel().IsProgressBarVisible());
    EXPECT_FALSE(Panel().AreManualInstallButtonsVisible());
    juce::PNGImageFormat png;
    juce::FileOutputStream stream(juce::File((mFolder / "window.png").string()));
    png.writeImageToStream(image, stream);

    // Above and below the percentage the bar is its two colours, split at half.
    for (const int y : {kBarY, kBarY + 2, kBarY + kBarHeight - 1})
        for (int x = kBarX; x < kBarX + kBarWidth; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), x < kBarX + kFilled ? kBarForeground : kBarBackground) << x << ", " << y;
    // Around the bar the window's grey shows.
    for (const auto& [x, y] : {std::pair{kBarX - 1, kBarY + 10}, std::pair{kBarX + kBarWidth, kBarY + 10},
                               std::pair{150, kBarY - 1}, std::pair{150, kBarY + kBarHeight}, std::pair{2, 2},
                               std::pair{297, 97}})
        EXPECT_EQ(image.getPixelAt(x, y), kWindowBackground) << x << ", " << y;
    // The message is written in the upper half, centred.
    int left = 300, right = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 300; ++x)
            if (image.getPixelAt(x, y).getBrightness() < 0.3f)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR(left + right, 300, 6);
    EXPECT_EQ(window.mQuitRequests, 0);
}

// The silent run fails; the window then offers the installer with its own interface,
// and a way out without relaunch.
TEST_F(WindowTest, AFailedInstallShowsBothButtons)
{
    ServeRelease(mServer, kInstallerName, InstallerScript(mInstallerLog, 1));
    TestWindow& window = MakeWindow(mServer.Url(""));
    ASSERT_TRUE(window.Start());

    ASSERT_TRUE(RunMessageLoopUntil(
        [&] { return Panel().GetMessage() == "Install failed." && Panel().AreManualInstallButtonsVisible(); }));
    EXPECT_EQ(ReadLines(mInstallerLog), std::vector<std::string>{"/VERYSILENT"});
    EXPECT_FALSE(Panel().IsProgressBarVisible());
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_EQ(FilesIn(mDownloads).size(), 2u);

    FindButton(Panel(), "Launch Installer")->triggerClick();
    ASSERT_TRUE(RunMessageLoopUntil(
        [&] { return ReadLines(mInstallerLog).size() == 2 && Panel().GetMessage() == "Install failed."; }));
    EXPECT_EQ(ReadLines(mInstallerLog).back(), "");
    EXPECT_FALSE(window.isAlwaysOnTop());
    EXPECT_EQ(window.mQuitRequests, 0);

    FindButton(Panel(), "Quit")->triggerClick();
    EXPECT_TRUE(RunMessageLoopUntil([&] { return window.mQuitRequests > 0; }));
    EXPECT_FALSE(window.IsRelaunchRequested());
}

// With the installer gone there is nothing left to run by hand: the update ends.
TEST_F(WindowTest, AnInstallerThatVanishedAfterAFailedInstallEndsTheUpdate)
{
    ServeRelease(mServer, kInstallerName, InstallerScript(mInstallerLog, 1));
    TestWindow& window = MakeWindow(mServer.Url(""));
    ASSERT_TRUE(window.Start());
    ASSERT_TRUE(RunMessageLoopUntil([&] { return Panel().AreManualInstallButtonsVisible(); }));

    std::filesystem::remove(mDownloads / kInstallerName);
    FindButton(Panel(), "Launch Installer")->triggerClick();
    ASSERT_TRUE(RunMessageLoopUntil([&] { return window.mQuitRequests > 0; }));
    EXPECT_EQ(Panel().GetMessage(), "Update failed.");
    EXPECT_EQ(window.GetProductState(), ProductState::UpdateNeeded);
    EXPECT_EQ(ReadLines(mInstallerLog).size(), 1u);
    EXPECT_FALSE(window.IsRelaunchRequested());
}

// Five restarts resume the download; the sixth break ends the update.
TEST_F(WindowTest, ABrokenDownloadIsResumedFiveTimes)
{
    struct BreakCase
    {
        int mBreaks;
        const char* mMessage;
        bool mRelaunch;
    };
    const BreakCase cases[] = {{5, "", true}, {6, "Update failed.", false}};
    for (const BreakCase& breaks : cases)
    {
        SCOPED_TRACE(breaks.mBreaks);
        std::filesystem::remove_all(mDownloads);
        LoopbackServer::Route cut;
        cut.mCutAfter = 40000;
        cut.mCutTimes = breaks.mBreaks;
        ServeRelease(mServer, kInstallerName, InstallerScript(mInstallerLog, 0) + MakeContent(1 << 20), cut);
        const int before = FileRequests();

        TestWindow& window = MakeWindow(mServer.Url(""));
        ASSERT_TRUE(window.Start());
        ASSERT_TRUE(RunMessageLoopUntil([&] { return window.mQuitRequests > 0; }));
        EXPECT_EQ(window.IsRelaunchRequested(), breaks.mRelaunch);
        EXPECT_EQ(FileRequests() - before, 6);
        if (breaks.mRelaunch)
            EXPECT_TRUE(FilesIn(mDownloads).empty());
        else
            EXPECT_EQ(Panel().GetMessage(), breaks.mMessage);
        mWindow.reset();
    }
}
} // namespace Brevoni::Updater::Testing
