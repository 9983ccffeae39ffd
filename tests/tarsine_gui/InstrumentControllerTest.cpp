// What the instrument's controller relies on of the common controller: the main
// builder told of an NKS host, the link with a registered standalone host, and the
// value and note conversions of its MIDI and split handling.
#include "wrapperlib_gui/BuiltPanelTestSupport.h"

#include "MidiAssignment/MidiNoteNames.h"
#include "Params/DenormalizeToInt.h"
#include "EditController/IStandaloneHostListener.h"
#include "EditController/IVst2Effect.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
class AnsweringVst2Effect : public IVst2Effect
{
public:
    explicit AnsweringVst2Effect(VstIntPtr inAnswer) : mAnswer(inAnswer) {}
    AEffect* GetEffectRecord() override { return &mEffect; }
    VstIntPtr CanHostDo(const char*) override { return mAnswer; }

private:
    AEffect mEffect{};
    VstIntPtr mAnswer;
};

class RecordingStandaloneHost : public IStandaloneHostListener
{
public:
    void OpenAudioSettingsRequested(int inFirst, int inSecond) override { mCalls.emplace_back(inFirst, inSecond); }
    std::vector<std::pair<int, int>> mCalls;
};

class InstrumentControllerTest : public BuiltPanelTest
{
protected:
    InstrumentControllerTest() : BuiltPanelTest(Description(), "controller_gui.xml") {}
};
} // namespace

// Each build of the main panel tells its builder whether the host speaks NKS.
TEST_F(InstrumentControllerTest, TheMainBuilderKnowsWhetherItBuildsForAnNKSHost)
{
    for (const VstIntPtr answer : {VstIntPtr(0), VstIntPtr(2), VstIntPtr(0)})
    {
        AnsweringVst2Effect effect(answer);
        mPanel.SetVst2Effect(&effect);
        mPanel.BuildGui(false);
        ASSERT_NE(mPanel.GetUIBuilder(0), nullptr);
        EXPECT_EQ(mPanel.GetUIBuilder(0)->IsNKSHost(), answer > 0) << answer;
        mPanel.SetVst2Effect(nullptr);
    }
}

// Only a registered standalone host is asked; without an editor the about box is
// still answered.
TEST_F(InstrumentControllerTest, OnlyARegisteredStandaloneHostIsAskedForItsAudioSettings)
{
    RecordingStandaloneHost host;
    mPanel.OpenAudioSettings(1, 1);
    mPanel.SetHost(&host);
    mPanel.OpenAudioSettings(3, -1);
    mPanel.ClearHost();
    mPanel.OpenAudioSettings(2, 2);
    EXPECT_EQ(host.mCalls, (std::vector<std::pair<int, int>>{{3, -1}}));
    EXPECT_EQ(mPanel.openAboutBox(true), Steinberg::kResultOk);
    EXPECT_EQ(mPanel.openAboutBox(false), Steinberg::kResultOk);
}

TEST(DenormalizeToInt, RoundsHalvesAwayFromZero)
{
    const std::vector<std::tuple<float, int, int, int>> cases{{0.5f, 0, 127, 64},  {-0.004f, 0, 127, -1},
                                                              {0.0f, 0, 127, 0},   {1.0f, 0, 127, 127},
                                                              {0.25f, -2, 2, -1},  {0.125f, -2, 2, -2}};
    for (const auto& [value, low, high, expected] : cases)
        EXPECT_EQ(DenormalizeToInt(value, low, high), expected) << value << " " << low << ".." << high;
}

TEST(NoteNames, SharpsAndOctavesFromMinusTwoAndNothingOutsideTheKeys)
{
    const std::vector<std::pair<int, std::string>> cases{
        {60, "C3"}, {61, "C#3"}, {0, "C-2"}, {127, "G8"}, {128, ""}, {-1, ""}};
    for (const auto& [note, name] : cases)
        EXPECT_EQ(MidiNoteNames::GetNoteName(note), name) << note;
}
} // namespace Brevoni::WrapperLib::Testing
