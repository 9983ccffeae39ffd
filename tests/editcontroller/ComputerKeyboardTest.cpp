// The computer keyboard of the standalone host: keys known by their position play
// notes through the controller's keyboard notes, Z and X shift the octave, and no
// note is left hanging.
#include "ReservedParamsTestSupport.h"

#include "GUI/ComputerKeyboard.h"
#include "GUI/VozedBaseView.h"
#include "windowing/KeyScanCode.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr int kA = 30;
constexpr int kW = 17;
constexpr int kZ = 44;
constexpr int kX = 45;
constexpr float kVelocity = 100.0f / 127.0f;

NamedHost& StandaloneHost()
{
    static NamedHost sHost(u"Standalone Brevoni");
    return sHost;
}

juce::KeyPress Press(char inCharacter, int inModifiers = 0)
{
    return juce::KeyPress(inCharacter, juce::ModifierKeys(inModifiers), static_cast<juce::juce_wchar>(inCharacter));
}

class ComputerKeyboardTest : public ReservedParamsTest
{
protected:
    ComputerKeyboardTest() : ReservedParamsTest(&StandaloneHost())
    {
        for (int note = 0; note < 128; ++note)
            mPanel.GetParamInterface(KeyId(note)).AddListener(&mNotes);
    }
    ~ComputerKeyboardTest() override
    {
        for (int note = 0; note < 128; ++note)
            mPanel.GetParamInterface(KeyId(note)).RemoveListener(&mNotes);
    }

    // (note, value) of every keyboard note change.
    std::vector<std::pair<int, float>> Notes() const
    {
        std::vector<std::pair<int, float>> notes;
        for (const auto& [id, value] : mNotes.Floats())
            notes.push_back({static_cast<int>(id - KeyId(0)), value});
        return notes;
    }

    ChangeLog mNotes;
};

// The watch for keys a modal window swallowed runs only while a note is held.
TEST_F(ComputerKeyboardTest, AKeyPlaysOneNoteAsAGestureUntilItIsReleased)
{
    ComputerKeyboard keyboard(&mPanel);
    EXPECT_FALSE(keyboard.IsWatchingHeldKeys());
    mHandler.mCalls.clear();
    EXPECT_TRUE(keyboard.HandleKeyPress(Press('a'), kA));
    EXPECT_THAT(Notes(), ElementsAre(Pair(48, kVelocity)));
    EXPECT_THAT(mHandler.mCalls, ElementsAre(Pair("begin", KeyId(48)), Pair("end", KeyId(48))));
    EXPECT_TRUE(keyboard.IsWatchingHeldKeys());

    // The keyboard's repeat is swallowed; the release, once the key is up, ends it.
    EXPECT_TRUE(keyboard.HandleKeyPress(Press('a'), kA));
    EXPECT_THAT(Notes(), ElementsAre(Pair(48, kVelocity)));
    keyboard.ReleaseKeysNoLongerDown();
    EXPECT_THAT(Notes(), ElementsAre(Pair(48, kVelocity), Pair(48, 0.0f)));
    EXPECT_FALSE(keyboard.IsWatchingHeldKeys());
}

TEST_F(ComputerKeyboardTest, OctaveKeysStopAtTheirEndsAndEndHeldNotesInTheirOctave)
{
    ComputerKeyboard keyboard(&mPanel);
    EXPECT_TRUE(keyboard.HandleKeyPress(Press('w'), kW));
    for (int press = 1; press <= 3; ++press)
        EXPECT_TRUE(keyboard.HandleKeyPress(Press('z'), kZ)) << press;
    EXPECT_EQ(keyboard.GetOctaveShift(), -3);
    EXPECT_FALSE(keyboard.HandleKeyPress(Press('z'), kZ));
    EXPECT_EQ(keyboard.GetOctaveShift(), -3);
    EXPECT_TRUE(keyboard.HandleKeyPress(Press('a'), kA));
    EXPECT_THAT(Notes(), ElementsAre(Pair(49, kVelocity), Pair(49, 0.0f), Pair(12, kVelocity)));

    for (int press = 1; press <= 5; ++press)
        EXPECT_TRUE(keyboard.HandleKeyPress(Press('x'), kX)) << press;
    EXPECT_FALSE(keyboard.HandleKeyPress(Press('x'), kX));
    EXPECT_EQ(keyboard.GetOctaveShift(), 2);
}

TEST_F(ComputerKeyboardTest, KeysWithModifiersOrWithoutAPositionAreNotNotes)
{
    ComputerKeyboard keyboard(&mPanel);
    for (int modifier : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                         juce::ModifierKeys::altModifier})
        EXPECT_FALSE(keyboard.HandleKeyPress(Press('a', modifier), kA));
    EXPECT_FALSE(keyboard.HandleKeyPress(juce::KeyPress(juce::KeyPress::leftKey), Platform::kNoScanCode));
    EXPECT_FALSE(keyboard.HandleKeyPress(Press('q'), 16));
    EXPECT_THAT(mNotes.mEntries, IsEmpty());
}

TEST_F(ComputerKeyboardTest, TheEditorPlaysByKeyPositionAndReleasesOnFocusLoss)
{
    Steinberg::IPlugView* plugView = mPanel.createView("editor");
    ASSERT_NE(plugView, nullptr);
    auto& view = *static_cast<VozedBaseView*>(plugView);
    // Building the panel tells every listener the keys' values; only the keys count.
    mNotes.mEntries.clear();
    EXPECT_TRUE(view.keyPressed(Press('a')));
    EXPECT_TRUE(view.keyPressed(Press('l')));
    EXPECT_THAT(Notes(), ElementsAre(Pair(48, kVelocity), Pair(62, kVelocity)));
    view.focusLost(juce::Component::focusChangedDirectly);
    EXPECT_THAT(Notes(), ElementsAre(Pair(48, kVelocity), Pair(62, kVelocity), Pair(48, 0.0f), Pair(62, 0.0f)));
    plugView->release();
}

TEST(KeyScanCodeTest, KeysAreKnownByTheirPositionOnAUsKeyboard)
{
    const std::pair<char, int> cases[] = {{'a', 30}, {'A', 30}, {'w', 17}, {'k', 37}, {'o', 24}, {'l', 38},
                                          {'z', 44}, {'x', 45}, {'1', 2},  {'/', 53}, {' ', 57}};
    for (const auto& [character, scanCode] : cases)
        EXPECT_EQ(Platform::GetUsLayoutScanCode(static_cast<uint32_t>(character)), scanCode) << character;
    EXPECT_EQ(Platform::GetUsLayoutScanCode(0x00E9), Platform::kNoScanCode);
    EXPECT_EQ(ComputerKeyboard::ScanCodeOf(juce::KeyPress(juce::KeyPress::F1Key)), Platform::kNoScanCode);
    EXPECT_EQ(ComputerKeyboard::ScanCodeOf(juce::KeyPress(juce::KeyPress::pageDownKey)), Platform::kNoScanCode);
}

// Any host but the standalone application leaves the keys to the editor.
class ComputerKeyboardElsewhereTest : public ReservedParamsTest
{
};

TEST_F(ComputerKeyboardElsewhereTest, OtherHostsIgnoreTheKeys)
{
    ComputerKeyboard keyboard(&mPanel);
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.HandleKeyPress(Press('a'), kA));
    ComputerKeyboard withoutController(nullptr);
    EXPECT_FALSE(withoutController.HandleKeyPress(Press('a'), kA));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
