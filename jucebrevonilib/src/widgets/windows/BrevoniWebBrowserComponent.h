#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// The modules declare the browser only for the sources that ask for it.
#if !JUCE_WEB_BROWSER
#error "Compile with TARSINE_WEB_BROWSER_OPTIONS"
#endif

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class WebBrowser;

// The platform's embedded browser, telling its owner of every navigation. Message
// thread only; the navigation callbacks arrive there.
class BrevoniWebBrowserComponent : public juce::WebBrowserComponent
{
public:
    explicit BrevoniWebBrowserComponent(WebBrowser* inOwner);
    ~BrevoniWebBrowserComponent() override;

    // A retired browser tells no one.
    void SetOwner(WebBrowser* inOwner) { mOwner = inOwner; }
    // False when the native control did not start; the toolkit shows nothing then and
    // says nothing else.
    bool HasNativeControl() const { return getNumChildComponents() > 0; }
    void Navigate(const std::string& inAddress);
    // From a navigation request until its page finished loading.
    bool IsNavigating() const { return mNavigating; }

    bool pageAboutToLoad(const juce::String& inAddress) override;
    void pageFinishedLoading(const juce::String& inAddress) override;
    void newWindowAttemptingToLoad(const juce::String& inAddress) override;

    // The address as logs show it: without user name and password, query and fragment,
    // which may carry credentials or tokens.
    static std::string LoggableAddress(const std::string& inAddress);
    // Browsers alive, retired ones included.
    static int GetLiveCount();
    // Deletes a browser that is no longer shown once its page is quiet. Deleting it
    // while its control process still has a callback for the message thread would
    // leave the toolkit waiting for that callback forever.
    static void Retire(std::unique_ptr<BrevoniWebBrowserComponent> inBrowser);

private:
    // The toolkit's own blank start page is nobody's navigation.
    bool IsStartPage(const std::string& inAddress) const;

    WebBrowser* mOwner;
    bool mNavigating = false;
    std::string mRequested;
};
} // namespace Brevoni::JuceBrevoniLib
