#pragma once

#include <string>

namespace TestSupport
{
// Taps keys through the X server, as a real keyboard would: the toolkit then knows
// which keys are down, which a key event sent to a peer does not tell it. The keys
// go to the window that holds the display's keyboard focus.
class FakeKeyboard
{
public:
    FakeKeyboard();
    ~FakeKeyboard();
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;

    bool IsAvailable() const;
    // Presses and releases one key named as X names it ("Down", "Prior", "Next").
    bool Tap(const std::string& inKeyName);

private:
    void* mDisplay = nullptr;
};
} // namespace TestSupport
