#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

class BrevoniWebBrowserComponent;

// A web page inside the panel, at the address of the common "url" attribute, with the
// signals "newurl" and "newurlfinished" (the address) for whoever follows the page.
// The native browser exists only while the component shows on screen: created when it
// starts showing, navigated at once when the address changes, retired when it stops.
// Without the platform's browser libraries the component keeps its white "Loading..."
// face and a click opens the address in the desktop's browser. Message thread only.
class WebBrowser : public DeclarativeUI::SmartComponent
{
public:
    // Element "webbrowser".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    explicit WebBrowser(const std::string& inName);
    ~WebBrowser() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void NotifyShowingChanged(bool inShowing) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetUrl(const std::string& inUrl) override;

    // From the browser's navigation callbacks.
    void OnPageAboutToLoad(const std::string& inAddress);
    void OnPageFinishedLoading(const std::string& inAddress);

    BrevoniWebBrowserComponent* GetBrowser() const { return mBrowser.get(); }
    const std::string& GetUrl() const { return mUrl; }

    // Whether the platform's browser libraries can be loaded; checked once.
    static bool IsEmbeddedBrowserAvailable();
    // Tests take the path of a machine without them.
    static void SetForcedUnavailable(bool inForced);

private:
    void UpdateBrowserForShowing();
    void CreateBrowser();
    void RetireBrowser();
    void NavigateAndRepaint();
    void LogUnavailable(const std::string& inReason);

    std::unique_ptr<BrevoniWebBrowserComponent> mBrowser;
    bool mUnavailableLogged = false;
    // A control process that did not start once is not forked again for this page.
    bool mNativeFailed = false;
    boost::signals2::signal<void(const std::string&)> mNewUrl;
    boost::signals2::signal<void(const std::string&)> mNewUrlFinished;
};
} // namespace Brevoni::JuceBrevoniLib
