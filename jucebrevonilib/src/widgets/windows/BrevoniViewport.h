#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace Brevoni::JuceBrevoniLib
{
// A JUCE viewport that tells its listeners whenever the part of the content it shows
// moves or changes size. Listeners are not owned and must leave before they die.
class BrevoniViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnVisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) = 0;
    };

    explicit BrevoniViewport(const juce::String& inName);

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }

    // juce::Viewport
    void visibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) override;

private:
    std::set<IListener*> mListeners;
};
} // namespace Brevoni::JuceBrevoniLib
