#include "EventScript.h"

#include "ColourProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace TarsineTestHost
{
namespace
{
// How long the run loop runs after each event: the X server, the plug-in's event
// thread and its message loop all take part before a press has been handled.
constexpr int kEventSettleMs = 40;
constexpr int kDragStepMs = 20;

// A loaded machine draws and handles input late: the "until" verbs let the run loop
// run until what they wait for holds, for at most a minute; false when it never does.
bool RunUntil(const EventScript::Host& inHost, const std::function<bool()>& inDone,
              juce::uint32 inTimeoutMs = 60000)
{
    constexpr int kPollMs = 50;
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    while (!inDone())
    {
        if (juce::Time::getMillisecondCounter() - start > inTimeoutMs)
            return false;
        inHost.mRunLoop(kPollMs);
    }
    return true;
}

struct Syntax
{
    size_t mNumbers;
    size_t mOptionalNumbers;
    bool mText;
};

const std::map<std::string, Syntax>& Verbs()
{
    static const std::map<std::string, Syntax> sVerbs{
        {"move", {2, 0, false}}, {"down", {0, 1, false}}, {"up", {0, 1, false}},  {"click", {2, 1, false}},
        {"drag", {5, 0, false}}, {"key", {0, 0, true}},   {"wait", {1, 0, false}}, {"shot", {0, 0, true}},
        {"mark", {0, 0, true}}, {"cc", {3, 0, false}}, {"note", {3, 0, false}}, {"automate", {0, 0, true}},
        {"program", {2, 0, false}}, {"value", {0, 0, true}}, {"until", {0, 0, true}},
        {"untilnot", {0, 0, true}}, {"untilvalue", {0, 0, true}}, {"untiltext", {4, 0, false}},
        {"untilnotext", {4, 0, false}}, {"clickuntil", {0, 0, true}}, {"untilended", {0, 0, true}},
        {"keep", {4, 0, false}}, {"untilchanged", {4, 0, false}}, {"notes", {3, 63, false}},
        {"untilsize", {2, 0, false}}, {"place", {1, 0, false}}, {"popup", {0, 0, true}}};
    return sVerbs;
}

// One connection for the whole script; closed with it.
class FakeInput
{
public:
    explicit FakeInput(juce::Point<int> inOrigin) : mDisplay(XOpenDisplay(nullptr)), mOrigin(inOrigin)
    {
        if (mDisplay == nullptr)
            return;
        Window root = 0;
        Window child = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &mPointer.x, &mPointer.y, &windowX,
                      &windowY, &buttons);
    }
    ~FakeInput()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool IsAvailable() const
    {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        return mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor) != 0;
    }

    void Move(int inX, int inY)
    {
        mPointer = {mOrigin.x + inX, mOrigin.y + inY};
        XTestFakeMotionEvent(mDisplay, -1, mPointer.x, mPointer.y, CurrentTime);
        Flush();
    }

    void Button(int inButton, bool inDown)
    {
        XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(inButton), inDown ? True : False, CurrentTime);
        Flush();
        if (!inDown)
            Tremble();
    }

    bool Keys(const std::string& inNames)
    {
        std::vector<KeyCode> codes;
        std::istringstream names(inNames);
        std::string name;
        while (std::getline(names, name, '+'))
        {
            const KeySym symbol = XStringToKeysym(name.c_str());
            const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(mDisplay, symbol);
            if (code == 0)
                return false;
            codes.push_back(code);
        }
        for (const KeyCode code : codes)
            XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            XTestFakeKeyEvent(mDisplay, *code, False, CurrentTime);
        Flush();
        Tremble();
        return true;
    }

private:
    void Flush() { XSync(mDisplay, False); }

    // A user's hand never holds the mouse quite still: the pixel's tremble after each
    // release and key is the motion that follows them. The plug-in does not rely on
    // it: the events its OpenGL frames' round trips read into Xlib's queue are handed
    // over by its view's X event pump, which has a test of its own.
    void Tremble()
    {
        XTestFakeMotionEvent(mDisplay, -1, mPointer.x + 1, mPointer.y, CurrentTime);
        XTestFakeMotionEvent(mDisplay, -1, mPointer.x, mPointer.y, CurrentTime);
        Flush();
    }

    Display* mDisplay;
    juce::Point<int> mOrigin;
    juce::Point<int> mPointer;
};
void Click(const EventScript::Host& inHost, FakeInput& ioInput, int inX, int inY, int inButton)
{
    ioInput.Move(inX, inY);
    inHost.mRunLoop(kEventSettleMs);
    ioInput.Button(inButton, true);
    inHost.mRunLoop(kEventSettleMs);
    ioInput.Button(inButton, false);
}

// "clickuntil X Y PX PY AARRGGBB": a click at X Y, until the pixel at PX PY shows the
// colour. A loaded machine has been seen to lose the first click on a panel that had
// just shown; a user who sees nothing happen clicks again, and so does this, at most
// three times, each after a quarter of a minute without the colour.
bool ClickUntil(const EventScript::Host& inHost, FakeInput& ioInput, const EventScript::Command& inCommand,
                std::string& outError)
{
    constexpr int kTries = 3;
    constexpr juce::uint32 kTryMs = 15000;
    std::istringstream words(inCommand.mText);
    int x = 0;
    int y = 0;
    ColourProbe probe;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!(words >> x >> y) || !probe.Read(words) || !inHost.mPixel)
    {
        outError = where + "clickuntil takes X, Y, the probe's X and Y and a colour AARRGGBB";
        return false;
    }
    juce::Colour seen;
    const auto shown = [&] {
        seen = inHost.mPixel(probe.GetPoint());
        return probe.IsShownBy(seen);
    };
    for (int attempt = 0; attempt < kTries; ++attempt)
    {
        Click(inHost, ioInput, x, y, 1);
        if (RunUntil(inHost, shown, kTryMs))
            return true;
    }
    outError = where + "clickuntil " + inCommand.mText + ": after " + std::to_string(kTries) +
               " clicks the screen shows " + seen.toDisplayString(true).toStdString();
    return false;
}
} // namespace

bool EventScript::Load(const std::string& inPath, std::string& outError)
{
    std::ifstream file(inPath);
    if (!file)
    {
        outError = "cannot read the event script " + inPath;
        return false;
    }
    mCommands.clear();
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        Command command;
        if (!ParseLine(line.substr(first), number, command, outError))
            return false;
        mCommands.push_back(std::move(command));
    }
    return true;
}

bool EventScript::ParseLine(const std::string& inLine, int inNumber, Command& outCommand, std::string& outError)
{
    std::istringstream words(inLine);
    words >> outCommand.mVerb;
    outCommand.mLine = inNumber;
    const auto verb = Verbs().find(outCommand.mVerb);
    const std::string where = "event script line " + std::to_string(inNumber) + ": ";
    if (verb == Verbs().end())
    {
        outError = where + "unknown command " + outCommand.mVerb;
        return false;
    }
    if (verb->second.mText)
    {
        std::getline(words >> std::ws, outCommand.mText);
        if (outCommand.mText.empty())
            outError = where + outCommand.mVerb + " needs a text";
        return !outCommand.mText.empty();
    }
    std::string word;
    while (words >> word)
    {
        try
        {
            size_t used = 0;
            outCommand.mNumbers.push_back(std::stoi(word, &used));
            if (used != word.size())
                throw std::invalid_argument(word);
        }
        catch (const std::exception&)
        {
            outError = where + "not a whole number: " + word;
            return false;
        }
    }
    const size_t count = outCommand.mNumbers.size();
    if (count < verb->second.mNumbers || count > verb->second.mNumbers + verb->second.mOptionalNumbers)
    {
        outError = where + outCommand.mVerb + " takes " + std::to_string(verb->second.mNumbers) + " numbers";
        return false;
    }
    return true;
}

bool EventScript::Play(const Host& inHost, std::string& outError) const
{
    FakeInput input(inHost.mOrigin);
    if (!input.IsAvailable())
    {
        outError = "the display offers no XTest extension";
        return false;
    }
    juce::Image kept;
    for (const Command& command : mCommands)
    {
        const std::vector<int>& n = command.mNumbers;
        const auto buttonAt = [&n](size_t inIndex) { return n.size() > inIndex ? n[inIndex] : 1; };
        if (command.mVerb == "move")
            input.Move(n[0], n[1]);
        else if (command.mVerb == "down" || command.mVerb == "up")
            input.Button(buttonAt(0), command.mVerb == "down");
        else if (command.mVerb == "click")
            Click(inHost, input, n[0], n[1], buttonAt(2));
        else if (command.mVerb == "clickuntil" && !ClickUntil(inHost, input, command, outError))
            return false;
        else if (command.mVerb == "drag")
        {
            input.Move(n[0], n[1]);
            inHost.mRunLoop(kEventSettleMs);
            input.Button(1, true);
            inHost.mRunLoop(kEventSettleMs);
            const int steps = std::max(1, n[4]);
            for (int step = 1; step <= steps; ++step)
            {
                input.Move(n[0] + (n[2] - n[0]) * step / steps, n[1] + (n[3] - n[1]) * step / steps);
                inHost.mRunLoop(kDragStepMs);
            }
            input.Button(1, false);
        }
        else if (command.mVerb == "key" && !input.Keys(command.mText))
        {
            outError = "event script line " + std::to_string(command.mLine) + ": no key " + command.mText;
            return false;
        }
        else if (command.mVerb == "wait")
            inHost.mRunLoop(std::max(0, n[0]));
        else if (command.mVerb == "shot" && !inHost.mShot(command.mText))
        {
            outError = "could not write " + command.mText;
            return false;
        }
        else if (command.mVerb == "mark")
            inHost.mMark(command.mText);
        else if (command.mVerb == "cc" && !(inHost.mController && inHost.mController(n[0], n[1], n[2])))
        {
            outError = "event script line " + std::to_string(command.mLine) + ": no audio runs to carry cc";
            return false;
        }
        else if (command.mVerb == "note" && !(inHost.mNote && inHost.mNote(n[0], n[1], n[2])))
        {
            outError = "event script line " + std::to_string(command.mLine) + ": no audio runs to carry note";
            return false;
        }
        else if (command.mVerb == "notes" && !PlayNotes(inHost, command, outError))
            return false;
        else if (command.mVerb == "program" && !(inHost.mProgram && inHost.mProgram(n[0], n[1])))
        {
            outError = "event script line " + std::to_string(command.mLine) + ": no audio runs to carry program";
            return false;
        }
        else if (command.mVerb == "automate" && !Automate(inHost, command, outError))
            return false;
        else if ((command.mVerb == "until" || command.mVerb == "untilnot") && !WaitForColour(inHost, command, outError))
            return false;
        else if (command.mVerb == "untilvalue" && !WaitForValue(inHost, command, outError))
            return false;
        else if (command.mVerb == "popup" && !ReportPopup(inHost, command, outError))
            return false;
        else if (command.mVerb == "untilended" && !WaitForEnd(inHost, command, outError))
            return false;
        else if (command.mVerb == "untilsize" && !WaitForSize(inHost, command, outError))
            return false;
        else if (command.mVerb == "place" && inHost.mPlaceEditor)
            inHost.mPlaceEditor(n[0]);
        else if ((command.mVerb == "untiltext" || command.mVerb == "untilnotext") &&
                 !WaitForText(inHost, command, outError))
            return false;
        else if (command.mVerb == "keep" && inHost.mCapture)
            kept = inHost.mCapture({n[0], n[1], n[2], n[3]}).createCopy();
        else if (command.mVerb == "untilchanged" && !WaitForChange(inHost, command, kept, outError))
            return false;
        else if (command.mVerb == "value" && !(inHost.mValue && inHost.mValue(command.mText)))
        {
            outError = "event script line " + std::to_string(command.mLine) + ": no parameter " + command.mText;
            return false;
        }
        inHost.mRunLoop(kEventSettleMs);
    }
    return true;
}

bool EventScript::WaitForValue(const Host& inHost, const Command& inCommand, std::string& outError)
{
    std::istringstream words(inCommand.mText);
    float wanted = 0.0f;
    std::string name;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    float seen = 0.0f;
    if (!(words >> wanted) || !std::getline(words >> std::ws, name) || name.empty() || !inHost.mValueOf ||
        !inHost.mValueOf(name, seen))
    {
        outError = where + "untilvalue takes a value and the name of a parameter";
        return false;
    }
    if (!RunUntil(inHost, [&] { return inHost.mValueOf(name, seen) && std::abs(seen - wanted) <= 0.001f; }))
    {
        outError = where + "untilvalue " + inCommand.mText + ": the value stays " + std::to_string(seen);
        return false;
    }
    return true;
}

namespace
{
// A window's title as its owner wrote it, in UTF-8.
std::string WindowTitle(Display* inDisplay, Window inWindow)
{
    XTextProperty property{};
    if (XGetWMName(inDisplay, inWindow, &property) == 0)
        return {};
    char** lines = nullptr;
    int count = 0;
    std::string title;
    if (Xutf8TextPropertyToTextList(inDisplay, &property, &lines, &count) >= 0 && count > 0 && lines != nullptr)
        title = lines[0];
    if (lines != nullptr)
        XFreeStringList(lines);
    XFree(property.value);
    return title;
}

// The topmost mapped window of the screen's own that no window manager manages, as
// "X Y W H TITLE" from the editor's corner; "none" without one.
std::string TopPopup(Display* inDisplay, juce::Point<int> inOrigin)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::string found = "none";
    if (XQueryTree(inDisplay, DefaultRootWindow(inDisplay), &root, &parent, &children, &count) == 0)
        return found;
    // Children come bottom first.
    for (unsigned int index = count; index-- > 0;)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(inDisplay, children[index], &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.override_redirect == False)
            continue;
        found = std::to_string(attributes.x - inOrigin.x) + " " + std::to_string(attributes.y - inOrigin.y) + " " +
                std::to_string(attributes.width) + " " + std::to_string(attributes.height) + " " +
                WindowTitle(inDisplay, children[index]);
        break;
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

bool EventScript::ReportPopup(const Host& inHost, const Command& inCommand, std::string& outError)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !inHost.mReport)
    {
        outError = "event script line " + std::to_string(inCommand.mLine) + ": popup: no display to read";
        if (display != nullptr)
            XCloseDisplay(display);
        return false;
    }
    inHost.mReport("popup " + inCommand.mText + ": " + TopPopup(display, inHost.mOrigin));
    XCloseDisplay(display);
    return true;
}

bool EventScript::WaitForEnd(const Host& inHost, const Command& inCommand, std::string& outError)
{
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (inCommand.mText.empty() || !inHost.mEnded || !inHost.mValueOf)
    {
        outError = where + "untilended takes the name of a parameter";
        return false;
    }
    float unused = 0.0f;
    if (!inHost.mValueOf(inCommand.mText, unused))
    {
        outError = where + "untilended: no parameter " + inCommand.mText;
        return false;
    }
    if (!RunUntil(inHost, [&] { return inHost.mEnded(inCommand.mText); }))
    {
        outError = where + "untilended " + inCommand.mText + ": no gesture on it ended";
        return false;
    }
    return true;
}

bool EventScript::WaitForSize(const Host& inHost, const Command& inCommand, std::string& outError)
{
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!inHost.mEditorSize)
    {
        outError = where + "untilsize: the host tells no editor size";
        return false;
    }
    const juce::Rectangle<int> wanted(inCommand.mNumbers[0], inCommand.mNumbers[1]);
    juce::Rectangle<int> seen;
    if (!RunUntil(inHost, [&] {
            seen = inHost.mEditorSize();
            return seen == wanted;
        }))
    {
        outError = where + "untilsize: the editor stayed " + std::to_string(seen.getWidth()) + "x" +
                   std::to_string(seen.getHeight());
        return false;
    }
    return true;
}

bool EventScript::WaitForColour(const Host& inHost, const Command& inCommand, std::string& outError)
{
    std::istringstream words(inCommand.mText);
    ColourProbe probe;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!probe.Read(words) || !inHost.mPixel)
    {
        outError = where + inCommand.mVerb + " takes X, Y and a colour AARRGGBB";
        return false;
    }
    const bool sameWanted = inCommand.mVerb == "until";
    juce::Colour seen;
    if (!RunUntil(inHost, [&] {
            seen = inHost.mPixel(probe.GetPoint());
            return probe.IsShownBy(seen) == sameWanted;
        }))
    {
        outError = where + inCommand.mVerb + " " + inCommand.mText + ": the screen shows " +
                   seen.toDisplayString(true).toStdString();
        return false;
    }
    return true;
}

namespace
{
constexpr float kTextBrightness = 0.6f;
constexpr int kTextPixels = 5;

int BrightPixels(const juce::Image& inImage)
{
    int bright = 0;
    for (int y = 0; y < inImage.getHeight(); ++y)
        for (int x = 0; x < inImage.getWidth(); ++x)
            bright += inImage.getPixelAt(x, y).getBrightness() > kTextBrightness ? 1 : 0;
    return bright;
}
} // namespace

bool EventScript::WaitForText(const Host& inHost, const Command& inCommand, std::string& outError)
{
    const std::vector<int>& n = inCommand.mNumbers;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!inHost.mCapture || n[2] <= 0 || n[3] <= 0)
    {
        outError = where + inCommand.mVerb + " takes X, Y and a width and height above 0";
        return false;
    }
    const juce::Rectangle<int> box(n[0], n[1], n[2], n[3]);
    const bool textWanted = inCommand.mVerb == "untiltext";
    int bright = 0;
    if (!RunUntil(inHost, [&] {
            bright = BrightPixels(inHost.mCapture(box));
            return (bright >= kTextPixels) == textWanted;
        }))
    {
        outError = where + inCommand.mVerb + ": the box shows " + std::to_string(bright) + " bright pixels";
        return false;
    }
    return true;
}

namespace
{
// Of two pictures of one box, the share of pixels that differ by more than a faint
// edge's shading; 1 when the sizes differ.
double ShareChanged(const juce::Image& inSeen, const juce::Image& inKept)
{
    constexpr int kChannelTolerance = 40;
    if (!inKept.isValid() || inSeen.getBounds() != inKept.getBounds())
        return 1.0;
    int changed = 0;
    for (int y = 0; y < inSeen.getHeight(); ++y)
        for (int x = 0; x < inSeen.getWidth(); ++x)
        {
            const juce::Colour seen = inSeen.getPixelAt(x, y);
            const juce::Colour kept = inKept.getPixelAt(x, y);
            changed += std::abs(seen.getRed() - kept.getRed()) > kChannelTolerance ||
                               std::abs(seen.getGreen() - kept.getGreen()) > kChannelTolerance ||
                               std::abs(seen.getBlue() - kept.getBlue()) > kChannelTolerance
                           ? 1
                           : 0;
        }
    return double(changed) / double(inSeen.getWidth() * inSeen.getHeight());
}
} // namespace

bool EventScript::WaitForChange(const Host& inHost, const Command& inCommand, const juce::Image& inKept,
                                std::string& outError)
{
    constexpr double kChangedShare = 0.01;
    const std::vector<int>& n = inCommand.mNumbers;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!inHost.mCapture || !inKept.isValid() || n[2] <= 0 || n[3] <= 0)
    {
        outError = where + "untilchanged takes a box above 0 kept before";
        return false;
    }
    double share = 0.0;
    if (!RunUntil(inHost, [&] {
            const juce::Image seen = inHost.mCapture({n[0], n[1], n[2], n[3]});
            share = ShareChanged(seen, inKept);
            return share > kChangedShare && BrightPixels(seen) >= kTextPixels;
        }))
    {
        outError = where + "untilchanged: the box stays as kept (" + std::to_string(share) + " changed)";
        return false;
    }
    return true;
}

bool EventScript::PlayNotes(const Host& inHost, const Command& inCommand, std::string& outError)
{
    const std::vector<int>& n = inCommand.mNumbers;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (n.size() % 2 == 0)
    {
        outError = where + "notes takes a channel, then pairs of key and velocity";
        return false;
    }
    std::vector<std::pair<int, int>> notes;
    for (size_t index = 1; index + 1 < n.size(); index += 2)
        notes.emplace_back(n[index], n[index + 1]);
    if (!inHost.mNotes || !inHost.mNotes(n[0], notes))
    {
        outError = where + "no audio runs to carry notes";
        return false;
    }
    return true;
}

bool EventScript::Automate(const Host& inHost, const Command& inCommand, std::string& outError)
{
    std::istringstream words(inCommand.mText);
    float value = 0.0f;
    std::string name;
    const std::string where = "event script line " + std::to_string(inCommand.mLine) + ": ";
    if (!(words >> value) || !std::getline(words >> std::ws, name) || name.empty() || value < 0.0f || value > 1.0f)
    {
        outError = where + "automate takes a value from 0 to 1 and a name";
        return false;
    }
    if (!inHost.mAutomate || !inHost.mAutomate(name, value))
    {
        outError = where + "no parameter " + name;
        return false;
    }
    return true;
}
} // namespace TarsineTestHost
