#pragma once

// What the tests of a view's OpenGL pass share: waiting on the message loop for
// frames, and attaching the view's context without the leaks JUCE and Mesa keep.

#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/ViewComp.h"

#include <juce_events/juce_events.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <functional>

namespace TestSupport
{
inline bool PumpUntil(const std::function<bool()>& inDone, int inTimeoutMs = 10000)
{
    for (int waited = 0; waited < inTimeoutMs && !inDone(); waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return inDone();
}

// JUCE 7.0.5 never frees the X visual it chooses when a context attaches on Linux.
inline void AttachOpenGL(Brevoni::JuceBrevoniLib::DeclarativeUI::ViewComp& ioView)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler ignoreJuceLeak;
#endif
    ioView.InheritViewImageCache();
}

// Mesa keeps per-thread state of JUCE's render thread past the tests: called there
// when the context is created.
inline void IgnoreRenderThreadLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

inline void Adopt(Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent& ioParent,
                  Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent* inChild, juce::Rectangle<int> inBounds)
{
    ioParent.addAndMakeVisible(inChild);
    ioParent.AddChild(inChild);
    inChild->setBounds(inBounds);
}
} // namespace TestSupport
