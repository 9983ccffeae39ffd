#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::WrapperLib
{
class ComputerKeyboard;

// Watches where the keyboard focus goes in the whole editor: a popup menu that takes
// it would keep the keys' releases from the computer keyboard, whose notes are
// released first. Message thread only.
class GlobalMouseHandler : public juce::FocusChangeListener
{
public:
    explicit GlobalMouseHandler(ComputerKeyboard* inKeyboard);
    ~GlobalMouseHandler() override;
    GlobalMouseHandler(const GlobalMouseHandler&) = delete;
    GlobalMouseHandler& operator=(const GlobalMouseHandler&) = delete;

    void ForgetKeyboard() { mKeyboard = nullptr; }
    void globalFocusChanged(juce::Component* inFocused) override;

    // Whether the component lies in one of JUCE's popup menu windows.
    static bool IsInPopupMenu(const juce::Component* inComponent);

private:
    ComputerKeyboard* mKeyboard;
};
} // namespace Brevoni::WrapperLib
