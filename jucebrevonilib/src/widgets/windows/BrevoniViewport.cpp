#include "widgets/windows/BrevoniViewport.h"

namespace Brevoni::JuceBrevoniLib
{
BrevoniViewport::BrevoniViewport(const juce::String& inName) : juce::Viewport(inName)
{
}

void BrevoniViewport::visibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea)
{
    // A listener may stop listening while it is told.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->OnVisibleAreaChanged(inNewVisibleArea);
}
} // namespace Brevoni::JuceBrevoniLib
