// The piano roll built by the edit controller's UI builder over real data parameters:
// notes edited with the mouse and written back once per gesture, the per-row loop
// lengths, what the engine's blocks do to it, its signals and what it draws.
#include "BuiltPanelTestSupport.h"
#include "SliderTestSupport.h"

#include "widgets/selectors/PianoRoll.h"

#include "Params/IParamListener.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::PianoRoll;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::HasSubstr;

constexpr int kRows = 4;
constexpr int kSteps = 32;
constexpr std::size_t kCells = kRows * kSteps;

std::string Items(int inCount)
{
    std::string items;
    for (int item = 1; item <= inCount; ++item)
        items += "<item text=\"" + std::to_string(item) + "\"/>";
    return items;
}

Description RollInstrument()
{
    Description description;
    description.mVst = "<param name=\"Running\" defaultvalnorm=\"0\"/><param name=\"Step\" defaultvalnorm=\"0\"/>"
                       "<param name=\"InStep\" defaultvalnorm=\"0\"/><param name=\"Poly\" defaultvalnorm=\"0\"/>"
                       "<param name=\"On\" defaultvalnorm=\"1\"/>"
                       "<param name=\"Length\">" + Items(kSteps) + "</param>"
                       "<param name=\"Degree\" mapping-min=\"0\" mapping-max=\"12\"/>";
    const auto data = [](const std::string& inName, std::size_t inBytes) {
        return "<param name=\"" + inName + "\" datasize=\"" + std::to_string(inBytes)
               + "\" transmittedtoprocessor=\"0\" variablesize=\"1\"/>";
    };
    description.mInternal = data("Seq", kCells * 4) + data("P1", kCells * 4) + data("P2", kCells * 4)
                            + data("Half", kCells * 2) + data("Loops", kRows * 4) + data("Steps", kRows * 4)
                            + data("Positions", kRows * 4) + data("Tiny", 8);
    return description;
}

std::string Role(const std::string& inParam, const std::string& inRole, bool inInternal = true)
{
    return "<multiple_params param=\"" + inParam + "\" title=\"" + inRole + "\""
           + (inInternal ? " internal=\"1\"" : "") + "/>";
}

// The four roles every roll needs, the positions given as plain values.
std::string Mandatory(const std::string& inState = "Seq")
{
    return Role("Running", "IsRunning", false) + Role("Step", "PositionPointerCurrentStep", false)
           + Role("InStep", "PositionPointerInStep", false) + Role(inState, "SequencerState");
}

std::string WithValues()
{
    return Mandatory() + Role("P1", "SequencerParam1State") + Role("P2", "SequencerParam2State");
}

std::string PerRow()
{
    return Role("Running", "IsRunning", false) + Role("Steps", "PositionPointerCurrentStep")
           + Role("Positions", "PositionPointerInStep") + Role("Seq", "SequencerState")
           + Role("Loops", "TrackLength") + Role("Poly", "SequencerPolyrhythm", false);
}

// Counts the writes a parameter receives.
class WriteCounter : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t, const ParamValue*, int32_t) override { ++mWrites; }
    int mWrites = 0;
};

// The roll is 320 x 80 pixels at the view's origin: 10 pixels per step, 20 per row.
class PianoRollTest : public BuiltPanelTest
{
protected:
    PianoRollTest() : BuiltPanelTest(RollInstrument(), "roll_gui.xml") {}

    PianoRoll& Roll(const std::string& inParams, const std::string& inAttributes = "")
    {
        EXPECT_TRUE(BuildAfresh("<pianoroll title=\"Roll\" x=\"0\" y=\"0\" w=\"320\" h=\"80\" " + inAttributes + ">"
                                + inParams + "</pianoroll>"))
            << mBuilder->GetLastError();
        auto* roll = dynamic_cast<PianoRoll*>(mBuilder->GetComponent("Roll"));
        if (roll == nullptr)
            throw std::runtime_error("no roll built: " + mBuilder->GetLastError());
        return *roll;
    }

    std::string Error(const std::string& inParams, const std::string& inAttributes = "")
    {
        EXPECT_FALSE(BuildAfresh("<pianoroll title=\"Roll\" x=\"0\" y=\"0\" w=\"320\" h=\"80\" " + inAttributes
                                 + ">" + inParams + "</pianoroll>"));
        return mBuilder->GetLastError();
    }

    std::vector<float> Floats(const std::string& inName)
    {
        const ParamValue* value = mPanel.GetParamInterface(Id(inName)).GetValue();
        const void* data = nullptr;
        std::int32_t size = 0;
        value->GetData(data, size);
        std::vector<float> floats(static_cast<std::size_t>(size) / sizeof(float));
        std::memcpy(floats.data(), data, floats.size() * sizeof(float));
        return floats;
    }

    void Feed(const std::string& inName, const std::vector<float>& inValues)
    {
        ASSERT_TRUE(mPanel.ApplyParameterFromProcessor(inValues.data(),
                                                       static_cast<std::uint32_t>(inValues.size() * sizeof(float)),
                                                       static_cast<std::int32_t>(Id(inName))));
    }

    // A grid with the given notes (row, step, length).
    static std::vector<float> Grid(const std::vector<std::array<float, 3>>& inNotes)
    {
        std::vector<float> grid(kCells, 0.0f);
        for (const auto& [row, step, length] : inNotes)
            grid[static_cast<std::size_t>(step) + static_cast<std::size_t>(row) * kSteps] = length;
        return grid;
    }

    static float Cell(const std::vector<float>& inGrid, int inRow, int inStep)
    {
        return inGrid[static_cast<std::size_t>(inStep) + static_cast<std::size_t>(inRow) * kSteps];
    }

    // The pointer's centre of a cell, shifted by inDx pixels.
    static juce::Point<float> At(int inRow, int inStep, float inDx = 5.0f, float inDy = 10.0f)
    {
        return {static_cast<float>(inStep) * 10.0f + inDx, static_cast<float>(inRow) * 20.0f + inDy};
    }

    // A hover at the start, a press there, drags through each point and the release at
    // the last, with the keys held throughout.
    void Gesture(const std::vector<juce::Point<float>>& inPoints, int inKeys = 0,
                 int inButton = juce::ModifierKeys::leftButtonModifier)
    {
        Mouse().Hold(inKeys);
        Mouse().Move(inPoints.front().x, inPoints.front().y);
        Mouse().Down(inPoints.front().x, inPoints.front().y, inButton);
        for (const juce::Point<float>& point : inPoints)
            Mouse().Drag(point.x, point.y);
        Mouse().Up(inPoints.back().x, inPoints.back().y);
        Mouse().Hold(0);
        Mouse().Pause();
    }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    template <typename Signature>
    static boost::signals2::signal<Signature>& Signal(PianoRoll& ioRoll, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioRoll.GetSignal(inName, entry)) << inName;
        return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
    }

    template <typename Signature>
    static std::function<Signature> Slot(PianoRoll& ioRoll, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioRoll.GetSlot(inName, entry)) << inName;
        return boost::any_cast<std::function<Signature>>(entry.mValue);
    }

    std::unique_ptr<PeerMouse> mMouse;
};
} // namespace

TEST_F(PianoRollTest, DescriptionErrorsNameWhatIsMissingOrMisSized)
{
    EXPECT_THAT(Error(Role("Seq", "SequencerState")),
                HasSubstr("Piano Roll : unable to find mandatory parameter(s) : IsRunning, "
                          "PositionPointerCurrentStep, PositionPointerInStep, SequencerState"));
    EXPECT_THAT(Error(Mandatory("Half")), HasSubstr("Piano Roll : Parameter SequencerState expected size is 512"));
    EXPECT_THAT(Error(Mandatory() + Role("Half", "SequencerParam2State")),
                HasSubstr("Piano Roll : Parameter SequencerParam2State expected size is 512"));
    EXPECT_THAT(Error(Mandatory() + Role("Poly", "SequencerPolyrhythm", false)),
                HasSubstr("Piano Roll Polyrhythm : Parameter TrackLength mandatory"));
    EXPECT_THAT(Error(Mandatory() + Role("Loops", "TrackLength") + Role("Poly", "SequencerPolyrhythm", false)),
                HasSubstr("Piano Roll : Parameter PositionPointerCurrentStep expected size is 16"));
    EXPECT_THAT(Error(Mandatory(), "rows-count=\"0\""), HasSubstr("rows-count and steps-count must be above 0"));
    EXPECT_THAT(Error(Mandatory(), "steps-count=\"-2\""), HasSubstr("rows-count and steps-count must be above 0"));
}

TEST_F(PianoRollTest, AClickOnAnEmptyCellCreatesAOneStepNoteWrittenOnceAtMouseUp)
{
    PianoRoll& roll = Roll(WithValues(), "param1-default-val=\"0.25\" param2-default-val=\"0.75\"");
    const juce::Point<float> cell = At(2, 5);
    Mouse().Move(cell.x, cell.y);
    // Counted from the press: the hover before it is no part of the gesture.
    WriteCounter writes;
    mPanel.AddParamListener(Id("Seq"), &writes, nullptr);
    Mouse().Down(cell.x, cell.y);
    EXPECT_EQ(writes.mWrites, 0);
    Mouse().Up(cell.x, cell.y);
    mPanel.RemoveParamListener(Id("Seq"), &writes);

    EXPECT_EQ(writes.mWrites, 1);
    const std::vector<float> seq = Floats("Seq");
    ASSERT_EQ(seq.size(), kCells);
    EXPECT_EQ(seq, Grid({{2, 5, 1.0f}}));
    EXPECT_EQ(Cell(Floats("P1"), 2, 5), 0.25f);
    EXPECT_EQ(Cell(Floats("P2"), 2, 5), 0.75f);
    EXPECT_EQ(roll.GetNotes(), seq);
}

TEST_F(PianoRollTest, NotesAreResizedMovedCopiedAndErasedByGesture)
{
    struct Case
    {
        const char* mName;
        std::vector<std::array<float, 3>> mBefore;
        std::vector<juce::Point<float>> mPath;
        int mKeys;
        int mButton;
        std::vector<std::array<float, 3>> mAfter;
    };
    constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
    constexpr int kCopy = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;
    const std::vector<Case> cases{
        {"shorter from the start", {{1, 4, 4}}, {At(1, 4, 1), At(1, 6, 1)}, 0, kLeft, {{1, 6, 2}}},
        {"start past the end", {{1, 4, 2}}, {At(1, 4, 1), At(1, 9, 1)}, 0, kLeft, {{1, 5, 1}}},
        {"longer to the left", {{1, 4, 2}}, {At(1, 4, 1), At(1, 1, 1)}, 0, kLeft, {{1, 1, 5}}},
        {"longer to the right", {{0, 2, 2}}, {At(0, 3, 9), At(0, 7, 5)}, 0, kLeft, {{0, 2, 6}}},
        {"end past the row", {{0, 28, 2}}, {At(0, 29, 9), At(0, 40, 5)}, 0, kLeft, {{0, 28, 4}}},
        {"moved", {{0, 2, 2}}, {At(0, 2), At(3, 10)}, 0, kLeft, {{3, 10, 2}}},
        {"moved past the last step", {{0, 2, 3}}, {At(0, 3), At(0, 31)}, 0, kLeft, {{0, 29, 3}}},
        {"moved onto a note", {{0, 2, 2}, {2, 8, 4}}, {At(0, 2), At(2, 10)}, 0, kLeft, {{2, 10, 2}}},
        {"copied with Ctrl+Shift", {{0, 2, 2}}, {At(0, 2), At(1, 6)}, kCopy, kLeft, {{0, 2, 2}, {1, 6, 2}}},
        {"copied with Alt", {{0, 2, 2}}, {At(0, 2), At(1, 6)}, juce::ModifierKeys::altModifier, kLeft,
         {{0, 2, 2}, {1, 6, 2}}},
        {"erased by a right drag", {{0, 2, 2}, {0, 6, 1}, {0, 9, 1}}, {At(0, 3), At(0, 6), At(0, 7)}, 0, kRight,
         {{0, 9, 1}}},
    };
    for (const Case& test : cases)
    {
        PianoRoll& roll = Roll(Mandatory());
        Feed("Seq", Grid(test.mBefore));
        Gesture(test.mPath, test.mKeys, test.mButton);
        EXPECT_EQ(Floats("Seq"), Grid(test.mAfter)) << test.mName;
        EXPECT_EQ(roll.GetMode(), PianoRoll::kCreate) << test.mName;
    }
}

TEST_F(PianoRollTest, AMovePastTheLastStepLeavesTheNoteAndAShrinkToNothingLeavesIt)
{
    PianoRoll& roll = Roll(Mandatory());
    Feed("Seq", Grid({{0, 26, 4}, {1, 4, 2}}));
    // The drag stops the note at the row's end; the move itself is refused when the
    // note would pass it.
    Gesture({At(0, 27), At(0, 31)});
    EXPECT_EQ(Cell(Floats("Seq"), 0, 28), 4.0f);
    Feed("Seq", Grid({{0, 26, 4}, {1, 4, 2}}));
    EXPECT_EQ(roll.GetNotes(), Grid({{0, 26, 4}, {1, 4, 2}}));
    Gesture({At(1, 4, 1), At(1, 5, 1), At(1, 12, 1)});
    EXPECT_EQ(Cell(Floats("Seq"), 1, 5), 1.0f) << "a start resize keeps at least one step";
}

TEST_F(PianoRollTest, ValuesAreDraggedOverTheWholeNoteAndClamped)
{
    PianoRoll& roll = Roll(WithValues(), "param1-sensitivity=\"0.01\"");
    Feed("Seq", Grid({{1, 3, 3}}));
    std::vector<float> values(kCells, 0.5f);
    Feed("P1", values);
    Gesture({At(1, 4, 5, 2), At(1, 4, 5, -8), At(1, 4, 5, -18)});
    const std::vector<float> p1 = Floats("P1");
    for (int step = 3; step < 6; ++step)
        EXPECT_NEAR(Cell(p1, 1, step), 0.7f, 1e-5f) << step;
    EXPECT_NEAR(Cell(p1, 1, 6), 0.5f, 1e-6f);
    // Shift drags the second value; far beyond the top it stops at 1.
    Gesture({At(1, 4, 5, 2), At(1, 4, 5, -500)}, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(Cell(Floats("P2"), 1, 5), 1.0f);
    EXPECT_EQ(roll.GetNotes(), Grid({{1, 3, 3}}));
}

TEST_F(PianoRollTest, LoopLengthsFollowTheDragAndPolyrhythm)
{
    PianoRoll& roll = Roll(PerRow());
    Feed("Steps", {0, 0, 0, 0});
    Feed("Positions", {0, 0, 0, 0});
    Feed("Loops", {32, 32, 32, 32});
    // Without polyrhythm every row takes the dragged length; the marker is grabbed
    // within a third of a step of it.
    Gesture({At(1, 31, 8), At(1, 20, 2)});
    EXPECT_EQ(Floats("Loops"), std::vector<float>(4, 20.0f));

    SetFromHost("Poly", 1.0f);
    ASSERT_TRUE(roll.IsPolyrhythm());
    Gesture({At(2, 19, 8), At(2, 12, 2)});
    EXPECT_EQ(Floats("Loops"), (std::vector<float>{20, 20, 12, 20}));
    Feed("Loops", {8, 24, 12, 3});
    Feed("Seq", Grid({{0, 1, 1}}));

    WriteCounter writes;
    mPanel.AddParamListener(Id("Seq"), &writes, nullptr);
    SetFromHost("Poly", 0.0f);
    mPanel.RemoveParamListener(Id("Seq"), &writes);
    EXPECT_EQ(Floats("Loops"), std::vector<float>(4, 24.0f));
    EXPECT_EQ(writes.mWrites, 1);
    EXPECT_EQ(Floats("Seq"), Grid({{0, 1, 1}}));
}

TEST_F(PianoRollTest, APlainTrackLengthIsWrittenAsTheFirstRowsLengthInOneGesture)
{
    PianoRoll& roll = Roll(Mandatory() + Role("Length", "TrackLength", false));
    EXPECT_EQ(roll.GetLoopLengths(), std::vector<float>(4, 1.0f)) << "the first item is one step";
    SetFromHost("Length", 15.0f / 31.0f);
    EXPECT_EQ(roll.GetLoopLengths(), std::vector<float>(4, 16.0f));
    mEdits.Take();
    Gesture({At(0, 15, 8), At(0, 9, 2)});
    const auto edits = mEdits.Take();
    EXPECT_EQ(edits, EditCallRecorder::Gesture(Id("Length"), 8.0 / 31.0));
    EXPECT_EQ(roll.GetLoopLengths(), std::vector<float>(4, 9.0f));
}

TEST_F(PianoRollTest, BlocksOfAnotherSizeAreRefusedAndBadLengthsAreNoNotes)
{
    PianoRoll& plain = Roll(WithValues());
    Feed("Seq", Grid({{0, 2, 3}}));
    ASSERT_EQ(plain.GetNotes(), Grid({{0, 2, 3}}));
    Feed("Seq", std::vector<float>(kCells / 2, 1.0f));
    EXPECT_EQ(plain.GetNotes(), Grid({{0, 2, 3}}));
    Feed("P1", std::vector<float>(kCells + 4, 1.0f));
    EXPECT_EQ(plain.GetParam1(), std::vector<float>(kCells, 0.0f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Feed("Seq", Grid({{0, 2, -3}, {1, 4, nan}, {2, 30, 9}, {3, 5, 0.5f}}));
    EXPECT_EQ(plain.FindNoteStart(0, 2), -1);
    EXPECT_EQ(plain.FindNoteStart(1, 4), -1);
    EXPECT_EQ(plain.FindNoteStart(3, 5), -1);
    EXPECT_EQ(plain.CellCount(2, 30), 2) << "a note past the row ends with it";
    EXPECT_EQ(plain.FindNoteStart(2, 31), 30);
    // Erasing the long note and drawing over the bad ones stays inside the grid.
    Gesture({At(2, 31)}, 0, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(plain.FindNoteStart(2, 31), -1);
    const juce::Image picture = Paint(plain);
    EXPECT_EQ(picture.getWidth(), 320);
}

TEST_F(PianoRollTest, PerRowBlocksAreSizeCheckedWithoutPolyrhythmToo)
{
    PianoRoll& roll = Roll(Role("Running", "IsRunning", false) + Role("Steps", "PositionPointerCurrentStep")
                           + Role("Tiny", "PositionPointerInStep") + Role("Seq", "SequencerState")
                           + Role("Tiny", "TrackLength"));
    Feed("Steps", {3, 4, 5, 6});
    EXPECT_EQ(roll.GetCurrentSteps(), (std::vector<float>{3, 4, 5, 6}));
    Feed("Steps", {7, 8});
    EXPECT_EQ(roll.GetCurrentSteps(), (std::vector<float>{3, 4, 5, 6}));
    Feed("Tiny", {9, 9});
    EXPECT_EQ(roll.GetLoopLengths(), std::vector<float>(4, 32.0f));
    EXPECT_EQ(roll.GetPositionsInStep(), std::vector<float>(4, 0.0f));
}

TEST_F(PianoRollTest, SignalsPublishTheEditedStepAndSlotsEditTheTarget)
{
    PianoRoll& roll = Roll(WithValues());
    std::vector<std::string> infos;
    std::vector<int> noteOn;
    std::vector<double> lengths;
    Signal<void(const std::string&)>(roll, "CurrentEditedStepInfo").connect([&](const std::string& inInfo) {
        infos.push_back(inInfo);
    });
    Signal<void(int)>(roll, "CurrentEditedNoteOn").connect([&](int inOn) { noteOn.push_back(inOn); });
    Signal<void(double)>(roll, "CurrentEditedLength").connect([&](double inLength) { lengths.push_back(inLength); });
    std::vector<int> currentSteps;
    Signal<void(int)>(roll, "CurrentStepChanged").connect([&](int inStep) { currentSteps.push_back(inStep); });

    roll.SwitchToVisible("");
    EXPECT_EQ(infos, std::vector<std::string>{"[0,0]"});
    EXPECT_EQ(noteOn, std::vector<int>{0});

    Gesture({At(3, 7)});
    EXPECT_EQ(infos.back(), "[3,7]");
    EXPECT_EQ(noteOn.back(), 1);
    EXPECT_DOUBLE_EQ(lengths.back(), 1.0 / 32.0);

    // The slots edit the hovered cell when nothing is selected.
    Mouse().Move(At(1, 1).x, At(1, 1).y);
    Mouse().Move(At(3, 7).x, At(3, 7).y);
    Slot<void(int, float)>(roll, "CurrentEditedLengthChanged")(0, 4.0f / 32.0f);
    EXPECT_EQ(Cell(Floats("Seq"), 3, 7), 4.0f);
    Slot<void(int, float)>(roll, "CurrentEditedParam2Changed")(0, 0.6f);
    EXPECT_EQ(Cell(Floats("P2"), 3, 7), 0.6f);
    Slot<void(double, int)>(roll, "Param1TrackChanged")(0.3, 2);
    EXPECT_EQ(Cell(Floats("P1"), 2, 31), 0.3f);
    const std::vector<float> before = Floats("P1");
    Slot<void(double, int)>(roll, "Param1TrackChanged")(0.9, 4);
    Slot<void(double, int)>(roll, "Param1TrackChanged")(0.9, -1);
    EXPECT_EQ(Floats("P1"), before);

    SetFromHost("Step", 10.0f / 31.0f);
    EXPECT_EQ(currentSteps, std::vector<int>{10});
}

TEST(PianoRollNoteNames, TheFirstValueNamesItsMidiNote)
{
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, "C-2"}, {60.0f / 127.0f, "C3"}, {1.0f, "G8"}, {61.0f / 127.0f, "C#3"}, {-0.5f, "C-2"}, {2.0f, "G8"}};
    for (const auto& [value, name] : cases)
        EXPECT_EQ(PianoRoll::NoteName(value), name) << value;
}

TEST_F(PianoRollTest, TheGridNotesMarkersAndPlaybackLineAreDrawn)
{
    PianoRoll& roll = Roll(Mandatory() + Role("Loops", "TrackLength") + Role("On", "OnOff", false),
                           "bg-dark=\"ff100000\" bg-light=\"ff200000\" lines-color=\"ff000030\" "
                           "steps-color=\"ff00ff00\" track-length-color=\"ffffffff\" "
                           "col-inactive-color=\"ff0000ff\" playback-line-color=\"ffff0000\"");
    Feed("Loops", {32, 16, 32, 32});
    Feed("Seq", Grid({{0, 4, 2}}));
    SetFromHost("Running", 1.0f);
    SetFromHost("Step", 20.0f / 31.0f);
    SetFromHost("InStep", 0.5f);
    const juce::Image picture = Paint(roll);
    const auto at = [&](int inX, int inY) { return picture.getPixelAt(inX, inY).getARGB(); };
    EXPECT_EQ(at(5, 30), 0xff100000u) << "first band of four steps";
    EXPECT_EQ(at(45, 30), 0xff200000u) << "second band";
    EXPECT_EQ(at(80, 30), 0xff000030u) << "step line";
    EXPECT_EQ(at(45, 10), 0xff00ff00u) << "note";
    EXPECT_EQ(at(319, 10), 0xffffffffu) << "a full loop's marker one pixel left of the edge";
    EXPECT_EQ(at(160, 30), 0xffffffffu) << "the half loop's marker";
    EXPECT_EQ(at(250, 30), 0xff0000ffu) << "past the half loop";
    EXPECT_EQ(at(205, 50), 0xffff0000u) << "playback line at step 20 and a half";

    SetFromHost("On", 0.0f);
    const juce::Image off = Paint(roll);
    EXPECT_EQ(off.getPixelAt(45, 10).getARGB(), 0xff0000ffu) << "cover when off";
}

TEST_F(PianoRollTest, ANoteWhoseShownValueRoundsToZeroIsNotDrawn)
{
    for (const bool asNote : {false, true})
    {
        PianoRoll& roll = Roll(WithValues(), std::string("show-param-in-step=\"1\" steps-color=\"ff00ff00\" "
                                                         "bg-dark=\"ff000000\" bg-light=\"ff000000\" ")
                                                 + (asNote ? "show-param1-as-note=\"1\"" : ""));
        Feed("Seq", Grid({{0, 0, 3}, {1, 0, 3}}));
        std::vector<float> values(kCells, 0.0f);
        values[0] = 0.3f;
        values[kSteps] = 0.8f;
        Feed("P1", values);
        const juce::Image picture = Paint(roll);
        EXPECT_EQ(picture.getPixelAt(25, 18).getARGB(), asNote ? 0xff00ff00u : 0xff000000u)
            << "0.3 rounds to 0 on the 0 .. 1 mapping";
        EXPECT_EQ(picture.getPixelAt(25, 38).getARGB(), 0xff00ff00u);
    }
}

} // namespace Brevoni::WrapperLib::Testing
