#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "GUI/GlobalMouseHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Brevoni::WrapperLib
{
class BaseController;

// The computer keyboard as a piano in the maker's standalone host: fifteen keys of
// two rows, known by their position on the keyboard (scan codes, whatever the
// layout), play an octave and a half through the controller's keyboard notes; Z and
// X shift the octave. No note may hang: notes are released when the editor loses the
// focus, when a popup menu takes it, and, while a modal window takes the keys, once
// their keys are up. The editor view owns it. Message thread only.
class ComputerKeyboard : private JuceBrevoniLib::DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kWatchMs = 50;
    static constexpr int kOctaveDownScanCode = 44;
    static constexpr int kOctaveUpScanCode = 45;
    static constexpr int kLowestOctaveShift = -3;
    static constexpr int kHighestOctaveShift = 2;

    // inController may be null: the keyboard then never plays.
    explicit ComputerKeyboard(BaseController* inController);
    ~ComputerKeyboard() override;
    ComputerKeyboard(const ComputerKeyboard&) = delete;
    ComputerKeyboard& operator=(const ComputerKeyboard&) = delete;

    // The key's position, from the character it types; -1 for the keys that type
    // none (arrows, function keys, page keys).
    static int ScanCodeOf(const juce::KeyPress& inKey);
    // True when the press was the keyboard's: a note key (also while held) or an
    // octave key that moved the octave.
    bool HandleKeyPress(const juce::KeyPress& inKey, int inScanCode);
    void ReleaseKeysNoLongerDown();
    void ReleaseAll();
    // The controller goes before the view: nothing is played any more.
    void ForgetController();

    bool IsActive() const;
    int GetOctaveShift() const { return mOctaveShift; }
    // Whether the modal-window watch runs: only while a key is held.
    bool IsWatchingHeldKeys() const { return isTimerRunning(); }

private:
    struct Key
    {
        int mScanCode;
        int mBaseNote;
        bool mHeld = false;
        int mKeyCode = -1;
    };

    void OnTimer() override;
    bool IsEnabled() const { return mEnabledByHost && mEnabledByProduct; }
    void Release(Key& ioKey);
    bool ShiftOctave(int inDelta);

    BaseController* mController;
    int mOctaveShift = 0;
    std::vector<Key> mKeys;
    bool mEnabledByHost;
    bool mEnabledByProduct;
    GlobalMouseHandler mMouseHandler{this};
};
} // namespace Brevoni::WrapperLib
