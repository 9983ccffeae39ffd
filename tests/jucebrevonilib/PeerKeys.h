#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace TestSupport
{
// The editor tells its changes, Return and focus losses through posted messages.
inline void Settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}

// Keys go where the keyboard focus is, as the windowing system sends them.
inline void PressKey(juce::Component& ioWindow, const juce::KeyPress& inKey)
{
    ASSERT_NE(ioWindow.getPeer(), nullptr);
    ioWindow.getPeer()->handleKeyPress(inKey);
    Settle();
}

inline void TypeText(juce::Component& ioWindow, const std::string& inText)
{
    for (const char character : inText)
        PressKey(ioWindow, juce::KeyPress(character, {}, character));
}
} // namespace TestSupport
