// The note curve over its block and table: what every drag step writes, damaged blocks,
// the octave marks and the glow of played notes.
#include "CurveInstrumentTest.h"
#include "CurveTestSupport.h"

#include "widgets/envelopes/BendableSegment.h"
#include "widgets/curves/NoteCurveData.h"
#include "widgets/curves/NoteCurveEditor.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::NoteCurveData;
using JuceBrevoniLib::NoteCurveEditor;
using testing::ElementsAre;
using testing::HasSubstr;

// A block as a preset would hold it: count, then x, y and bends at their offsets.
std::vector<std::uint8_t> Block(std::int32_t inCount, const std::vector<float>& inX, const std::vector<float>& inY,
                                const std::vector<float>& inBends = {})
{
    std::vector<float> words(NoteCurveData::kSize / 4, 0.0f);
    std::copy(inX.begin(), inX.end(), words.begin() + 1);
    std::copy(inY.begin(), inY.end(), words.begin() + 33);
    std::copy(inBends.begin(), inBends.end(), words.begin() + 65);
    std::vector<std::uint8_t> bytes = CurveBytes(words);
    for (std::size_t byte = 0; byte < 4; ++byte)
        bytes[byte] = std::uint8_t(std::uint32_t(inCount) >> (8 * byte));
    return bytes;
}

std::int32_t StoredCount(const std::vector<std::uint8_t>& inBytes)
{
    std::uint32_t count = 0;
    for (std::size_t byte = 0; byte < 4; ++byte)
        count |= std::uint32_t(inBytes[byte]) << (8 * byte);
    return std::int32_t(count);
}

std::vector<float> Floats(const std::vector<std::uint8_t>& inBytes, std::size_t inOffset, std::size_t inCount)
{
    return CurveValues(std::vector<std::uint8_t>(inBytes.begin() + std::ptrdiff_t(inOffset),
                                                 inBytes.begin() + std::ptrdiff_t(inOffset + 4 * inCount)));
}

class NoteCurveEditorTest : public CurveInstrumentTest
{
protected:
    // 254 x 200: note k stands at x 2k; points are 64 pixels, so y runs from 32 to 168.
    bool BuildEditor(const std::string& inAttributes = "", const std::vector<std::string>& inMore = {"NoteCurve",
                                                                                                      "NoteTable"})
    {
        return Build("<notecurveeditor title=\"nc\" x=\"0\" y=\"0\" w=\"254\" h=\"200\" segment-color=\"FF00FF00\" "
                     "max-points=\"8\" "
                         + inAttributes + ">" + Params(With(Notes(), inMore)) + "</notecurveeditor>",
                     "");
    }
    NoteCurveEditor& Editor() const { return dynamic_cast<NoteCurveEditor&>(Component("nc")); }
    juce::Point<int> Centre(int inPoint) const { return Editor().GetPointComponent(inPoint)->GetCentre(); }
    int LogCount(const std::string& inText) const
    {
        return int(std::count_if(mLog.GetLines().begin(), mLog.GetLines().end(), [&](const std::string& inLine) {
            return inLine.find("| preset ") != std::string::npos && inLine.find(inText) != std::string::npos;
        }));
    }
};

TEST_F(NoteCurveEditorTest, ParameterListMustHoldTheTableUnlessNoneIsSent)
{
    EXPECT_FALSE(BuildEditor("", {}));
    EXPECT_THAT(BuildError(), HasSubstr("Note curve editor - Wrong number of parameters"));
    EXPECT_FALSE(BuildEditor("", {"NoteCurve"}));
    EXPECT_THAT(BuildError(), HasSubstr("Note curve editor - Wrong number of parameters"));
    EXPECT_TRUE(BuildEditor("send-to-processor=\"0\"", {"NoteCurve"})) << BuildError();
}

TEST_F(NoteCurveEditorTest, EveryDragStepWritesTheWholeBlockAndTheTable)
{
    for (const char* onMouseUp : {"", "set-value-on-mouse-up=\"1\""})
    {
        SetDataFromProcessor("NoteCurve", Block(2, {0.0f, 1.0f}, {0.5f, 0.5f}));
        ASSERT_TRUE(BuildEditor(onMouseUp)) << BuildError();
        ShowWindow();
        mHandler.mCalls.clear();
        // The press inserts a point at x 127 and drags it at once.
        MouseDown(127.0f, 150.0f, Button::Left);
        for (const float y : {132.0f, 66.0f})
        {
            MouseDrag(127.0f, y, Button::Left);
            const std::vector<std::uint8_t> block = Data("NoteCurve");
            ASSERT_EQ(block.size(), NoteCurveData::kSize);
            EXPECT_EQ(StoredCount(block), 3) << onMouseUp;
            EXPECT_THAT(Floats(block, 4, 3), ElementsAre(0.0f, 0.5f, 1.0f)) << onMouseUp;
            const float level = (y - 32.0f) / 136.0f;
            EXPECT_THAT(Floats(block, 132, 3), ElementsAre(0.5f, level, 0.5f)) << onMouseUp;
            EXPECT_THAT(Floats(block, 260, 31), testing::Each(0.0f)) << onMouseUp;
            const std::vector<float> table = CurveValues(Data("NoteTable"));
            ASSERT_EQ(table.size(), 128u);
            EXPECT_FLOAT_EQ(table[0], 0.5f);
            EXPECT_NEAR(table[64], 1.0f - level, 0.02f) << onMouseUp;
            EXPECT_FLOAT_EQ(table[127], 0.5f);
            EXPECT_THAT(HostCalls("end"), testing::IsEmpty());
        }
        MouseUp(127.0f, 66.0f);
        // One gesture per parameter over the whole drag, ended at the release.
        const std::vector<std::string> written{IdText("NoteCurve"), IdText("NoteTable")};
        EXPECT_EQ(HostCalls("begin"), written) << onMouseUp;
        EXPECT_EQ(HostCalls("end"), written) << onMouseUp;
    }
}

TEST_F(NoteCurveEditorTest, BendingASegmentWritesItsBendInsideTheGestures)
{
    // The handle's release puts the display's real pointer back on it: other test
    // windows must not find it over them afterwards.
    const juce::Point<int> pointer = juce::Desktop::getMousePosition();
    SetDataFromProcessor("NoteCurve", Block(2, {0.0f, 1.0f}, {0.5f, 0.5f}));
    ASSERT_TRUE(BuildEditor()) << BuildError();
    ShowWindow();
    mHandler.mCalls.clear();
    const juce::Point<float> handle = Editor().GetSegmentComponent(0)->getBounds().getCentre().toFloat();
    MouseDown(handle.x, handle.y, Button::Left);
    MouseDrag(handle.x, handle.y - 40.0f, Button::Left);
    const float bend = Floats(Data("NoteCurve"), 260, 1).front();
    EXPECT_NE(bend, 0.0f);
    EXPECT_NEAR(bend, Editor().GetSegmentComponent(0)->GetBend(), 1e-5f);
    MouseUp(handle.x, handle.y - 40.0f);
    const std::vector<std::string> written{IdText("NoteCurve"), IdText("NoteTable")};
    EXPECT_EQ(HostCalls("begin"), written);
    EXPECT_EQ(HostCalls("end"), written);
    juce::Desktop::setMousePosition(pointer);
}

TEST_F(NoteCurveEditorTest, WithoutSendingNoTableIsWritten)
{
    SetDataFromProcessor("NoteCurve", Block(2, {0.0f, 1.0f}, {0.5f, 0.5f}));
    ASSERT_TRUE(BuildEditor("send-to-processor=\"0\"", {"NoteCurve", "NoteTable"})) << BuildError();
    ShowWindow();
    MouseDown(127.0f, 150.0f, Button::Left);
    MouseDrag(127.0f, 100.0f, Button::Left);
    MouseUp(127.0f, 100.0f);
    EXPECT_EQ(StoredCount(Data("NoteCurve")), 3);
    EXPECT_THAT(Data("NoteTable"), testing::Each(0));
}

TEST_F(NoteCurveEditorTest, TableFollowsTheCurveForEveryNote)
{
    struct Case
    {
        const char* mName;
        std::vector<float> mX;
        std::vector<float> mY;
        std::vector<float> mBends;
        std::size_t mNote;
        float mExpected;
    };
    const float bent = 0.4f * std::expm1(3.0f * 0.5f) / std::expm1(3.0f);
    const Case cases[] = {
        {"Rising", {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f}, 127, 1.0f},
        {"RisingMiddle", {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f}, 32, 32.0f / 127.0f},
        {"RightOfTheLastPointKeepsItsLevel", {0.0f, 0.5f}, {0.2f, 0.6f}, {0.0f}, 127, 0.4f},
        {"OnTheLastPoint", {0.0f, 0.5f}, {0.2f, 0.6f}, {0.0f}, 100, 0.4f},
        {"Bent", {0.0f, 127.0f / 127.0f}, {0.2f, 0.6f}, {3.0f}, 127, 0.4f},
        {"BentMiddle", {0.0f, 0.5f}, {0.2f, 0.6f}, {3.0f}, 0, 0.8f},
        {"BentInside", {0.0f, 100.0f / 127.0f}, {0.2f, 0.6f}, {3.0f}, 50, 1.0f - (0.2f + bent)}};
    for (const Case& curve : cases)
    {
        const auto table = NoteCurveEditor::ComputeTable(curve.mX, curve.mY, curve.mBends);
        EXPECT_NEAR(table[curve.mNote], curve.mExpected, 1e-5f) << curve.mName;
        EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](float inLevel) {
            return inLevel >= 0.0f && inLevel <= 1.0f;
        })) << curve.mName;
    }
}

TEST_F(NoteCurveEditorTest, DamagedBlocksAreRepairedOrIgnored)
{
    ASSERT_TRUE(BuildEditor()) << BuildError();
    SetDataFromProcessor("NoteCurve", Block(1, {0.0f, 0.5f}, {0.25f, 0.75f}));
    EXPECT_EQ(LogCount("Note curve editor : corrupted preset data"), 1);
    EXPECT_EQ(StoredCount(Data("NoteCurve")), 2);
    ASSERT_EQ(Editor().GetNumberOfPointComponents(), 2);
    EXPECT_EQ(Centre(0), juce::Point<int>(0, 66));
    EXPECT_EQ(Centre(1), juce::Point<int>(254, 134));

    // More points than the editor holds: the first eight.
    std::vector<float> x(32);
    for (std::size_t index = 0; index < x.size(); ++index)
        x[index] = float(index) / 31.0f;
    SetDataFromProcessor("NoteCurve", Block(40, x, std::vector<float>(32, 0.5f)));
    EXPECT_EQ(Editor().GetNumberOfPointComponents(), 8);
    EXPECT_EQ(LogCount("Note curve editor : corrupted preset data"), 1);
}

TEST_F(NoteCurveEditorTest, ShortBlockIsLoggedAndLeavesTheCurve)
{
    SetDataFromProcessor("ShortCurve", std::vector<std::uint8_t>(100, 0xFF));
    ASSERT_TRUE(BuildEditor("", {"ShortCurve", "NoteTable"})) << BuildError();
    EXPECT_EQ(LogCount("Note curve editor : curve data of 100 bytes ignored"), 1);
    ASSERT_EQ(Editor().GetNumberOfPointComponents(), 2);
    const juce::Point<int> before = Centre(1);
    SetDataFromProcessor("ShortCurve", std::vector<std::uint8_t>(100, 0x01));
    EXPECT_EQ(LogCount("Note curve editor : curve data of 100 bytes ignored"), 2);
    EXPECT_EQ(Centre(1), before);
}

TEST_F(NoteCurveEditorTest, OctaveMarksReadFromCMinus2ToC8)
{
    std::vector<std::string> labels;
    std::vector<int> notes;
    for (const NoteCurveEditor::OctaveMark& mark : NoteCurveEditor::OctaveMarks())
    {
        labels.push_back(mark.mLabel);
        notes.push_back(mark.mNote);
    }
    EXPECT_THAT(labels, ElementsAre("C-2", "C-1", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"));
    EXPECT_THAT(notes, ElementsAre(0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120));
}

TEST_F(NoteCurveEditorTest, FullScaleNoteStandsAsABarOthersOnlyGlow)
{
    SetDataFromProcessor("NoteCurve", Block(2, {0.0f, 1.0f}, {1.0f, 1.0f}));
    ASSERT_TRUE(BuildEditor("draw-glow=\"0\" draw-alpha=\"0\" bipolar=\"0\"")) << BuildError();
    const auto alpha = [this](int inX, int inY) { return Snapshot(Editor()).getPixelAt(inX, inY).getAlpha(); };
    // Note 61 stands at x 122, off the octave lines.
    SetFromHost("N61", 1.0f);
    EXPECT_TRUE(Editor().isTimerRunning());
    EXPECT_EQ(alpha(122, 2), 255);
    EXPECT_EQ(alpha(122, 100), 255);

    SetFromHost("N61", 0.0f);
    SetFromHost("N61", 0.5f);
    for (int tick = 0; tick < JuceBrevoniLib::NoteFades::kTicks; ++tick)
        Editor().timerCallback();
    EXPECT_FALSE(Editor().isTimerRunning());
    EXPECT_EQ(alpha(122, 100), 0);

    SetFromHost("N90", 0.5f);
    EXPECT_LT(alpha(180, 2), 16);
    EXPECT_GT(alpha(180, 150), 128);
    for (int tick = 0; tick < JuceBrevoniLib::NoteFades::kTicks; ++tick)
        Editor().timerCallback();
    EXPECT_FALSE(Editor().isTimerRunning());
    EXPECT_EQ(alpha(180, 150), 0);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
