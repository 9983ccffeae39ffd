#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
// Puts a component on the desktop as a window of its own and sends it mouse events
// through its peer, as the windowing system would. Event times are made up: every
// event is 10 ms after the previous one, and Pause makes the next press a click of
// its own rather than the second of a double click.
class InjectedMouse
{
public:
    explicit InjectedMouse(juce::Component& ioWindow) : mWindow(ioWindow)
    {
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        mPeer = mWindow.getPeer();
        EXPECT_NE(mPeer, nullptr);
    }
    ~InjectedMouse() { mWindow.removeFromDesktop(); }
    InjectedMouse(const InjectedMouse&) = delete;
    InjectedMouse& operator=(const InjectedMouse&) = delete;

    void Move(float inX, float inY) { Send(inX, inY, {}); }
    void Down(float inX, float inY) { Send(inX, inY, kLeft); }
    void Drag(float inX, float inY) { Send(inX, inY, kLeft); }
    void Up(float inX, float inY) { Send(inX, inY, {}); }
    void Click(float inX, float inY)
    {
        Down(inX, inY);
        Up(inX, inY);
    }
    void RightClick(float inX, float inY)
    {
        Send(inX, inY, kRight);
        Up(inX, inY);
    }
    void Pause() { mTime += 1000; }

    static constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    static constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

    // Buttons and keys held as given: a button held makes a press or a drag, none a
    // move or a release.
    void Send(float inX, float inY, juce::ModifierKeys inModifiers)
    {
        if (mPeer == nullptr)
            return;
        mPeer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {inX, inY}, inModifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                mTime);
        mTime += 10;
    }

private:
    juce::Component& mWindow;
    juce::ComponentPeer* mPeer = nullptr;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};
} // namespace TestSupport
