#include "widgets/windows/WebBrowser.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/windows/BrevoniWebBrowserComponent.h"

#include "basictools/CLog.h"
#include "basictools/platform/DynamicLibrary.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
bool sForcedUnavailable = false;

// The toolkit loads these very names when it creates a browser; they come only with
// the development packages, and without them it shows nothing and says nothing.
const char* const kBrowserLibraries[] = {"libwebkit2gtk-4.0.so", "libgtk-3.so"};

const std::string& MissingBrowserLibrary()
{
    static const std::string sMissing = [] {
        for (const char* name : kBrowserLibraries)
        {
            Platform::DynamicLibrary library;
            if (!library.Open(name))
                return std::string(name) + ": " + library.GetLastError();
        }
        return std::string();
    }();
    return sMissing;
}
} // namespace

void WebBrowser::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("webbrowser", [](DeclarativeUI::ComponentCreation& inCreation) -> SmartComponent* {
        return new WebBrowser(inCreation.mTitle);
    });
}

WebBrowser::WebBrowser(const std::string& inName) : SmartComponent(inName)
{
    SetBackgroundColour(juce::Colours::white);
    SetText("Loading...");
    RegisterSignal("newurl", &mNewUrl);
    RegisterSignal("newurlfinished", &mNewUrlFinished);
}

WebBrowser::~WebBrowser()
{
    RetireBrowser();
}

bool WebBrowser::IsEmbeddedBrowserAvailable()
{
    return !sForcedUnavailable && MissingBrowserLibrary().empty();
}

void WebBrowser::SetForcedUnavailable(bool inForced)
{
    sForcedUnavailable = inForced;
}

void WebBrowser::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    UpdateBrowserForShowing();
}

void WebBrowser::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    UpdateBrowserForShowing();
}

void WebBrowser::NotifyShowingChanged(bool inShowing)
{
    SmartComponent::NotifyShowingChanged(inShowing);
    UpdateBrowserForShowing();
}

void WebBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    NavigateAndRepaint();
}

void WebBrowser::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mBrowser != nullptr)
        mBrowser->setBounds(getLocalBounds());
}

void WebBrowser::SetUrl(const std::string& inUrl)
{
    SmartComponent::SetUrl(inUrl);
    NavigateAndRepaint();
}

void WebBrowser::OnPageAboutToLoad(const std::string& inAddress)
{
    mNewUrl(inAddress);
}

void WebBrowser::OnPageFinishedLoading(const std::string& inAddress)
{
    mNewUrlFinished(inAddress);
}

// A native control needs a window, and one on a hidden page would only load and run
// unseen: the browser follows whether the component shows, not just its own flag.
void WebBrowser::UpdateBrowserForShowing()
{
    if (isShowing() && mBrowser == nullptr)
        CreateBrowser();
    else if (!isShowing() && mBrowser != nullptr)
        RetireBrowser();
}

void WebBrowser::CreateBrowser()
{
    if (mNativeFailed)
        return;
    if (sForcedUnavailable || !MissingBrowserLibrary().empty())
    {
        LogUnavailable(sForcedUnavailable ? "switched off" : MissingBrowserLibrary());
        return;
    }
    auto browser = std::make_unique<BrevoniWebBrowserComponent>(this);
    if (!browser->HasNativeControl())
    {
        // Its control process did not start; nothing will ever answer it.
        mNativeFailed = true;
        LogUnavailable("its process did not start");
        return;
    }
    mBrowser = std::move(browser);
    mBrowser->setOpaque(false);
    mBrowser->setBounds(getLocalBounds());
    addAndMakeVisible(*mBrowser);
    NavigateAndRepaint();
}

void WebBrowser::RetireBrowser()
{
    if (mBrowser == nullptr)
        return;
    removeChildComponent(mBrowser.get());
    BrevoniWebBrowserComponent::Retire(std::move(mBrowser));
}

void WebBrowser::NavigateAndRepaint()
{
    if (mBrowser == nullptr || mUrl.empty())
        return;
    mBrowser->Navigate(mUrl);
    mBrowser->repaint();
}

void WebBrowser::LogUnavailable(const std::string& inReason)
{
    if (mUnavailableLogged)
        return;
    mUnavailableLogged = true;
    BREVONI_LOG("gui", CLog::kWarning,
                "[WebBrowser] The embedded browser is unavailable (" << inReason << "); a click opens "
                                                                     << getName() << "'s address in the desktop's browser");
}
} // namespace Brevoni::JuceBrevoniLib
