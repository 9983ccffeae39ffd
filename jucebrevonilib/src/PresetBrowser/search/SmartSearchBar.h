#pragma once

#include "widgets/text/TextBox.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A one-line search field that tells, through "SearchChanged" and then
// "SearchChangedString" (the text), that its text has settled: once the refresh delay
// has passed since the last key or change. Takes at most 32 name characters. Element
// "smartsearchbar"; message thread only.
class SmartSearchBar : public TextBox, public juce::Timer, public juce::KeyListener
{
public:
    static constexpr int kDefaultRefreshDelayMs = 250;
    static constexpr int kMaxLength = 32;
    static constexpr const char* kAllowedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    SmartSearchBar(const std::string& inName, const TextBoxAttributes& inAttributes);
    ~SmartSearchBar() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The text-box attributes with "editable" forced on.
    static TextBoxAttributes ReadAttributes(const XMLNode& inNode, const UIBuildContext& inContext);
    // "refresh-delay": text that is no number gives 0.
    void ReadRefreshDelay(const XMLNode& inNode);

    void ClearText();
    void RestartRefreshTimer();
    int GetRefreshDelay() const { return mRefreshDelayMs; }
    void SetRefreshDelay(int inMilliseconds) { mRefreshDelayMs = inMilliseconds; }

    void OnTextChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    bool keyPressed(const juce::KeyPress& inKey, juce::Component* inOriginator) override;
    void timerCallback() override;

private:
    int mRefreshDelayMs = kDefaultRefreshDelayMs;
    boost::signals2::signal<void()> mSearchChanged;
    boost::signals2::signal<void(const std::string&)> mSearchChangedString;
};
} // namespace Brevoni::JuceBrevoniLib
