#pragma once

// A small script of user input played to the plug-in's editor as real X events (the
// XTest extension), so that they travel the way a user's do: through the X server, to
// whichever of the plug-in's windows lies under the pointer or holds the focus, and
// through the plug-in's own event handling while the host's run loop runs.
//
// One command a line; blank lines and lines starting with '#' are skipped. Points are
// in the editor's own pixels, from its top-left corner.
//
//   move X Y                  the pointer to (X, Y)
//   down [BUTTON]             presses a mouse button where the pointer is (1 left, 3 right)
//   up [BUTTON]               releases it
//   click X Y [BUTTON]        move, down, up
//   drag X1 Y1 X2 Y2 STEPS    presses the left button at the first point, moves in STEPS
//                             even steps to the second and releases it there
//   key NAMES                 presses keys named as X names them, joined by '+'
//                             ("Escape", "Shift_L+Escape", "Return", "a"), then
//                             releases them in reverse order
//   wait MS                   lets the run loop run
//   shot FILE                 writes what the screen shows over the editor as a PNG file
//   mark TEXT                 a marker among the recorded edits
//   cc NUMBER CHANNEL VALUE   a MIDI controller change (channel 0 to 15) played to the
//                             plug-in in the next audio block; needs --live-audio 1
//   note KEY CHANNEL VELOCITY a MIDI note on (channel 0 to 15; velocity 0 releases the
//                             key) played to the plug-in in the next audio block; needs
//                             --live-audio 1
//   notes CHANNEL KEY VELOCITY [KEY VELOCITY]...
//                             notes on (velocity 0 releases the key) played to the
//                             plug-in together, in order, in the next audio block, as a
//                             keyboard's chord reaches a host; needs --live-audio 1
//   program NUMBER CHANNEL    a MIDI program change (channel 0 to 15) played to the
//                             plug-in in the next audio block; needs --live-audio 1
//   automate VALUE NAME       the host sets the parameter of that name to the normalised
//                             value, as its automation does
//   value NAME                reports "value NAME: X", the parameter's normalised value
//                             as the host sees it, "text NAME: T", the text the plug-in
//                             gives the host for that value, and "value NAME #INDEX: X"
//                             for each further parameter of that name
//   until X Y AARRGGBB        lets the run loop run until the screen shows that colour
//                             (give or take 8 a channel) at (X, Y), for at most a minute;
//                             the script fails when it never does
//   untilnot X Y AARRGGBB     the same, until the colour there is another
//   untilvalue VALUE NAME     lets the run loop run until the parameter's normalised
//                             value is VALUE (give or take 0.001), for at most a minute
//   untiltext X Y W H         lets the run loop run until the box shows a text (a few
//                             bright pixels: brightness above 0.6), for at most a
//                             minute; a colour probe cannot tell a list's dark rows from
//                             the panel behind them, their text can
//   untilnotext X Y W H       the same, until the box shows none
//   clickuntil X Y PX PY AARRGGBB  a click at X Y, again (at most three clicks) while the
//                             pixel at PX PY has not shown the colour within 15 s
//   keep X Y W H              remembers what the screen shows over the box
//   untilchanged X Y W H      lets the run loop run until the box shows a text (as
//                             untiltext) and other pixels than when it was kept, for at
//                             most a minute: a name replaced by the next one
//   place Y                   moves the editor's window to Y pixels down the screen, as a
//                             host does that places it again; the view inside hears
//                             nothing of it (points that follow keep the first place)
//   untilsize W H             lets the run loop run until the editor's window is W x H,
//                             for at most a minute: the plug-in resizes it when it sees
//                             the screen's room change, on its own timers
//   popup NAME                reports "popup NAME: X Y W H TITLE", the box and title of
//                             the topmost window on screen that no window manager
//                             manages (the plug-in's value tag, a menu), or "popup
//                             NAME: none"
//   untilended NAME           lets the run loop run until the host has heard a gesture
//                             on the parameter of that name end, for at most a minute: a
//                             loaded machine may handle a drag's release long after the
//                             script sent it

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TarsineTestHost
{
class EventScript
{
public:
    struct Command
    {
        std::string mVerb;
        std::vector<int> mNumbers;
        std::string mText;
        int mLine = 0;
    };

    // What playing needs from the host.
    struct Host
    {
        juce::Point<int> mOrigin;
        std::function<void(int)> mRunLoop;
        std::function<bool(const std::string&)> mShot;
        std::function<void(const std::string&)> mMark;
        // False when no audio runs to carry it.
        std::function<bool(int, int, int)> mController;
        std::function<bool(int, int)> mProgram;
        std::function<bool(int, int, int)> mNote;
        // Key and velocity pairs of one channel, in one block.
        std::function<bool(int, const std::vector<std::pair<int, int>>&)> mNotes;
        // False when the plug-in has no parameter of the name.
        std::function<bool(const std::string&, float)> mAutomate;
        // Reports the parameter's current value; false when there is no such parameter.
        std::function<bool(const std::string&)> mValue;
        // The parameter's normalised value; false when there is no such parameter.
        std::function<bool(const std::string&, float&)> mValueOf;
        // The screen's colour at a point of the editor.
        std::function<juce::Colour(juce::Point<int>)> mPixel;
        // What the screen shows over a box of the editor.
        std::function<juce::Image(juce::Rectangle<int>)> mCapture;
        // A line of the host's report.
        std::function<void(const std::string&)> mReport;
        // Whether the host has heard a gesture on the named parameter end.
        std::function<bool(const std::string&)> mEnded;
        // The editor window's size, and a move of it to a height on the screen.
        std::function<juce::Rectangle<int>()> mEditorSize;
        std::function<void(int)> mPlaceEditor;
    };

    // False, with the reason in outError, when the file cannot be read or a line is
    // not a command.
    bool Load(const std::string& inPath, std::string& outError);

    // False, with the reason in outError, when the display offers no XTest or a
    // command cannot be played.
    bool Play(const Host& inHost, std::string& outError) const;

private:
    static bool ParseLine(const std::string& inLine, int inNumber, Command& outCommand, std::string& outError);
    static bool PlayNotes(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool Automate(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForValue(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool ReportPopup(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForEnd(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForSize(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForColour(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForText(const Host& inHost, const Command& inCommand, std::string& outError);
    static bool WaitForChange(const Host& inHost, const Command& inCommand, const juce::Image& inKept,
                              std::string& outError);

    std::vector<Command> mCommands;
};
} // namespace TarsineTestHost
