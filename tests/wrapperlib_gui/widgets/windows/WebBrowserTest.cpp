// The "webbrowser" element: a native browser only while the component shows, filling
// it and following its address, with the navigation told through "newurl" and
// "newurlfinished"; without the platform's browser it keeps its white "Loading..."
// face and a click hands the address to the desktop's browser.
#include "DisplayTestSupport.h"
#include "SliderTestSupport.h"

#include "widgets/windows/BrevoniWebBrowserComponent.h"
#include "widgets/windows/WebBrowser.h"

#include "VST3/PluginMessageThread.h"
#include "basictools/CLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::BrevoniWebBrowserComponent;
using JuceBrevoniLib::WebBrowser;
using testing::ElementsAre;
using testing::HasSubstr;

bool PumpUntil(const std::function<bool()>& inDone, int inTimeoutMs = 60000)
{
    for (int waited = 0; waited < inTimeoutMs && !inDone(); waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return inDone();
}

// The lines logged meanwhile.
class LogCapture : public CLog::Output
{
public:
    LogCapture() { CLog::GetInstance()->mOutput = this; }
    ~LogCapture() override { CLog::GetInstance()->mOutput = nullptr; }
    void Write(const std::string& inLine) override { mLines.push_back(inLine); }

    int Count(const std::string& inText) const
    {
        int count = 0;
        for (const std::string& line : mLines)
            count += line.find(inText) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> mLines;
};

// Both navigation signals in the order they came, as "newurl <address>".
class NavigationRecorder
{
public:
    explicit NavigationRecorder(WebBrowser& ioBrowser)
    {
        for (const char* name : {"newurl", "newurlfinished"})
        {
            JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
            EXPECT_TRUE(ioBrowser.GetSignal(name, entry)) << name;
            auto* const* signal = boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(&entry.mValue);
            EXPECT_NE(signal, nullptr) << name;
            if (signal != nullptr)
                mConnections.push_back((*signal)->connect([this, name](const std::string& inAddress) {
                    mEvents.push_back(std::string(name) + " " + inAddress);
                }));
        }
    }
    ~NavigationRecorder()
    {
        for (auto& connection : mConnections)
            connection.disconnect();
    }

    bool Has(const std::string& inEvent) const
    {
        return std::find(mEvents.begin(), mEvents.end(), inEvent) != mEvents.end();
    }

    std::vector<std::string> mEvents;

private:
    std::vector<boost::signals2::connection> mConnections;
};

// A browser shows only in an open editor, whose host's interface thread runs JUCE's
// messages: the test's thread takes that part before the panel's controller would
// start the plug-in's own message thread, so that one thread alone dispatches (the
// browser's child process is killed from those messages).
class HostRunsTheMessages
{
protected:
    HostRunsTheMessages() { PluginMessageThread::HandOverToHost(); }
    ~HostRunsTheMessages() { PluginMessageThread::TakeBackFromHost(); }
    HostRunsTheMessages(const HostRunsTheMessages&) = delete;
    HostRunsTheMessages& operator=(const HostRunsTheMessages&) = delete;
};

// The browser's child process is a fork of this binary that leaves through exit: in a
// sanitized build its leak check at exit can outlast the second and a half the browser
// waits for it, after which JUCE's kill loop never ends once the child is gone. A
// forked child here leaves with its code and nothing more (one that execs keeps
// nothing of this).
void LeaveForkedChildrenAtOnce()
{
    static const int sRegistered = pthread_atfork(nullptr, nullptr, [] {
        on_exit([](int inStatus, void*) { _exit(inStatus); }, nullptr);
    });
    static_cast<void>(sRegistered);
}

class WebBrowserTest : private HostRunsTheMessages, public DisplayTest
{
protected:
    WebBrowserTest() { LeaveForkedChildrenAtOnce(); }

    ~WebBrowserTest() override
    {
        mView.removeFromDesktop();
        WebBrowser::SetForcedUnavailable(false);
    }

    WebBrowser& MakeBrowser(const std::string& inUrl)
    {
        return Make<WebBrowser>("<webbrowser title=\"Page\" x=\"10\" y=\"10\" w=\"200\" h=\"100\" url=\"" + inUrl
                                    + "\"/>",
                                "Page");
    }

    // The view in a window of its own, as the editor shows it.
    void ShowView()
    {
        mView.addToDesktop(0);
        mView.setVisible(true);
    }
};

TEST_F(WebBrowserTest, NeverShownItCreatesNoBrowserAndShowsLoadingOnWhite)
{
    WebBrowser& page = MakeBrowser("https://example.invalid/");
    EXPECT_EQ(page.GetBrowser(), nullptr);
    EXPECT_EQ(page.getNumChildComponents(), 0);
    EXPECT_EQ(BrevoniWebBrowserComponent::GetLiveCount(), 0);
    EXPECT_EQ(page.GetText(), "Loading...");

    const juce::Image face = Render(page);
    int textPixels = 0;
    for (int y = 0; y < face.getHeight(); ++y)
        for (int x = 0; x < face.getWidth(); ++x)
        {
            const juce::Colour pixel = face.getPixelAt(x, y);
            if (pixel != juce::Colours::white)
            {
                ++textPixels;
                EXPECT_TRUE(x > 40 && x < 160 && y > 30 && y < 70) << "ink at " << x << "," << y;
            }
        }
    EXPECT_GT(textPixels, 30) << "the text is drawn";
    EXPECT_EQ(face.getPixelAt(0, 0), juce::Colours::white);
    EXPECT_EQ(face.getPixelAt(199, 99), juce::Colours::white);
}

TEST_F(WebBrowserTest, WithoutTheBrowserAClickHandsTheAddressToTheDesktopsBrowser)
{
    // The desktop's browser is a script that writes down the address it was given.
    const std::filesystem::path bin = mRoot / "bin";
    const std::filesystem::path opened = mRoot / "opened.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '"
                                    << opened.string() << ".part' '" << opened.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    WebBrowser::SetForcedUnavailable(true);
    LogCapture log;
    const std::string address = "https://example.invalid/help?page=2";
    WebBrowser& page = MakeBrowser(address);
    NavigationRecorder navigation(page);
    PeerMouse mouse(mView);
    ASSERT_TRUE(page.isShowing());
    EXPECT_EQ(page.GetBrowser(), nullptr);
    EXPECT_EQ(BrevoniWebBrowserComponent::GetLiveCount(), 0);
    page.SwitchToNotVisible({});
    page.SwitchToVisible({});
    EXPECT_EQ(page.GetBrowser(), nullptr);
    EXPECT_EQ(log.Count("[WebBrowser] The embedded browser is unavailable"), 1);
    EXPECT_EQ(Render(page).getPixelAt(1, 1), juce::Colours::white);

    mouse.Down(110.0f, 60.0f);
    mouse.Up(110.0f, 60.0f);
    const bool wasOpened = PumpUntil([&] { return std::filesystem::exists(opened); });
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(wasOpened);
    std::ifstream file(opened);
    const std::string handed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(handed, address);
    EXPECT_TRUE(navigation.mEvents.empty());
}

TEST(WebBrowserAddressTest, LogsShowAddressesWithoutCredentialsQueriesOrFragments)
{
    const struct
    {
        const char* mAddress;
        const char* mLogged;
    } cases[] = {
        {"https://example.invalid/a/b.html", "https://example.invalid/a/b.html"},
        {"https://example.invalid/login?token=secret&x=1", "https://example.invalid/login"},
        {"https://user:pass@example.invalid:8080/p#access_token=t", "https://example.invalid:8080/p"},
        {"https://user@example.invalid", "https://example.invalid"},
        {"https://example.invalid/mail@inpath", "https://example.invalid/mail@inpath"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrevoniWebBrowserComponent::LoggableAddress(c.mAddress), c.mLogged) << c.mAddress;
}

// The browser's control process runs where the plug-in runs: in the host, which is no
// toolkit application. The test binary counts as one for its X error handling.
// Loading the toolkit runs its library constructors, whose allocations it keeps for
// the life of the process.
class AsInAHost
{
public:
    AsInAHost() : mFactory(std::exchange(juce::JUCEApplicationBase::createInstance, nullptr)) {}
    ~AsInAHost() { juce::JUCEApplicationBase::createInstance = mFactory; }
    AsInAHost(const AsInAHost&) = delete;
    AsInAHost& operator=(const AsInAHost&) = delete;

private:
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler mToolkitAllocations;
#endif
    juce::JUCEApplicationBase::CreateInstanceFunction mFactory;
};

TEST_F(WebBrowserTest, ShownItBrowsesItsAddressAndFollowsItUntilHidden)
{
    {
        const AsInAHost host;
        ASSERT_TRUE(WebBrowser::IsEmbeddedBrowserAvailable());
    }
    const auto page = [&](const std::string& inName) {
        std::ofstream(mRoot / inName) << "<html><body><p>" << inName << "</p></body></html>";
        return juce::URL(juce::File(juce::String((mRoot / inName).string()))).toString(false).toStdString();
    };
    const std::string first = page("first.html");
    const std::string second = page("second.html");
    WebBrowser& widget = MakeBrowser(first);
    NavigationRecorder navigation(widget);
    {
        const AsInAHost host;
        ShowView();
    }
    ASSERT_NE(widget.GetBrowser(), nullptr);
    EXPECT_EQ(widget.GetBrowser()->getParentComponent(), &widget);
    EXPECT_EQ(widget.GetBrowser()->getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    ASSERT_TRUE(PumpUntil([&] { return navigation.Has("newurlfinished " + first); }));
    EXPECT_THAT(navigation.mEvents, ElementsAre("newurl " + first, "newurlfinished " + first));

    // A new address while shown is browsed at once.
    navigation.mEvents.clear();
    widget.SetUrl(second);
    ASSERT_TRUE(PumpUntil([&] { return navigation.Has("newurlfinished " + second); }));
    EXPECT_THAT(navigation.mEvents, ElementsAre("newurl " + second, "newurlfinished " + second));

    // A new window is never opened, only logged.
    {
        LogCapture log;
        widget.GetBrowser()->newWindowAttemptingToLoad("https://user:pw@example.invalid/popup?token=1");
        EXPECT_EQ(log.Count("[WebBrowser] Trying to load window https://example.invalid/popup\n"), 1);
        EXPECT_EQ(log.Count("pw"), 0);
    }

    // Hidden, the native browser goes; the address set meanwhile is browsed on showing.
    widget.SwitchToNotVisible({});
    EXPECT_EQ(widget.GetBrowser(), nullptr);
    EXPECT_EQ(widget.getNumChildComponents(), 0);
    ASSERT_TRUE(PumpUntil([] { return BrevoniWebBrowserComponent::GetLiveCount() == 0; }));
    navigation.mEvents.clear();
    widget.SetUrl(first);
    EXPECT_TRUE(navigation.mEvents.empty());
    {
        const AsInAHost host;
        widget.SwitchToVisible({});
    }
    ASSERT_NE(widget.GetBrowser(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return navigation.Has("newurlfinished " + first); }));
    EXPECT_THAT(navigation.mEvents, ElementsAre("newurl " + first, "newurlfinished " + first));

    widget.SwitchToNotVisible({});
    EXPECT_TRUE(PumpUntil([] { return BrevoniWebBrowserComponent::GetLiveCount() == 0; }));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
