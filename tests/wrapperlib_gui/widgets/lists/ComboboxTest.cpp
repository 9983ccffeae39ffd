// Combo boxes over real list parameters: display orders, texts, the pop-up's
// choice delivered by the message loop, the drop-down glyph and bad descriptions.
#include "ComboboxTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/lists/Combobox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Combobox;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

std::string Combo(const std::string& inTitle, int inY, const std::string& inAttributes, const std::string& inInside = {})
{
    return "<combobox title=\"" + inTitle + "\" x=\"0\" y=\"" + std::to_string(inY)
           + "\" w=\"200\" h=\"40\" bg-color=\"0xFF202020\" " + inAttributes + ">" + inInside + "</combobox>";
}

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(Combobox& ioBox, const std::string& inName)
{
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(ioBox.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

using ComboboxTest = ComboboxPanelTest;

TEST_F(ComboboxTest, ADisplayOrderHidesValuesAndTheStepsWrapOverTheShownOnes)
{
    ASSERT_TRUE(Build(Combo("Two", 0, "param=\"Mode\" display-order=\"2_0\"")
                      + Combo("Three", 50, "param=\"Mode\" display-order=\"3_2_0\"")
                      + Combo("None", 100, "param=\"Wave\" exclude-elements=\"Sine,Saw,Square,Noise\"")
                      + Combo("One", 150, "param=\"Single\"")))
        << mBuilder->GetLastError();
    const uint32_t mode = Id("Mode");
    auto& two = Get<Combobox>("Two");
    SetFromHost("Mode", 0.3f);
    EXPECT_EQ(two.GetDisplayValue(), -1);
    EXPECT_EQ(two.GetParamIdxDisplayed(), -1);
    EXPECT_EQ(two.GetText(), "B");

    // From a hidden value both steps land on the first shown position: (-2) mod 2 = 0.
    two.SetNextItem();
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(mode, 2.0 / 3.0)));
    SetFromHost("Mode", 0.3f);
    two.SetPreviousItem();
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(mode, 2.0 / 3.0)));

    // Three shown positions: back from a hidden value is position count - 2 (value 2).
    SetFromHost("Mode", 0.3f);
    Get<Combobox>("Three").SetPreviousItem();
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(mode, 2.0 / 3.0)));
    Get<Combobox>("Three").SetNextItem();
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(mode, 0.0)));

    // Nothing shown: no step has a target.
    auto& none = Get<Combobox>("None");
    EXPECT_EQ(none.GetDisplayedCount(), 0u);
    none.SetNextItem();
    none.SetPreviousItem();
    EXPECT_TRUE(mEdits.Take().empty());

    // One item: every write is 0.
    auto& one = Get<Combobox>("One");
    one.SwitchToIdx(0);
    EXPECT_EQ(FloatOf(Id("Single")), 0.0f);
    one.SetNextItem();
    one.SetPreviousItem();
    for (const EditCallRecorder::Call& call : mEdits.Take())
        EXPECT_EQ(call.mValue, 0.0) << call.mKind;
}

TEST_F(ComboboxTest, ADefaultTextStaysWhileTheSignalsFollowTheValueAndTextsAreCutAtWholeCharacters)
{
    ASSERT_TRUE(Build(Combo("Fixed", 0, "param=\"Mode\" default-text=\"Pick\"")
                      + Combo("Empty", 50, "param=\"Mode\" nb-char-max=\"0\"")
                      + Combo("Cut1", 100, "param=\"Accent\" nb-char-max=\"1\"")
                      + Combo("Cut2", 150, "param=\"Accent\" nb-char-max=\"2\"")))
        << mBuilder->GetLastError();
    auto& fixed = Get<Combobox>("Fixed");
    std::vector<std::string> texts;
    std::vector<int> indexes;
    SignalOf<void(const std::string&)>(fixed, "TextChanged").connect([&](const std::string& inText) {
        texts.push_back(inText);
    });
    SignalOf<void(int)>(fixed, "SwitchIdx").connect([&](int inIndex) { indexes.push_back(inIndex); });

    SetFromHost("Mode", 2.0f / 3.0f);
    SetFromHost("Mode", 1.0f);
    EXPECT_EQ(fixed.GetText(), "Pick");
    EXPECT_THAT(texts, ElementsAre("C", "D"));
    EXPECT_THAT(indexes, ElementsAre(2, 3));
    EXPECT_EQ(Get<Combobox>("Empty").GetText(), "");

    // "éa": the first byte alone would be half a character.
    EXPECT_EQ(Get<Combobox>("Cut1").GetText(), "");
    EXPECT_EQ(Get<Combobox>("Cut2").GetText(), "\xC3\xA9");
}

TEST_F(ComboboxTest, APressOpensTheMenuAndAChoiceWritesInOneGestureWhileADismissedMenuOrTheSameChoiceWritesNothing)
{
    ASSERT_TRUE(Build(Combo("Pick", 0, "param=\"Mode\" display-order=\"2_0_1\" disable-elements=\"C\"")))
        << mBuilder->GetLastError();
    auto& box = Get<Combobox>("Pick");
    const uint32_t mode = Id("Mode");
    std::vector<int> clicked;
    SignalOf<void(int)>(box, "ClickOnItem").connect([&](int inPosition) { clicked.push_back(inPosition); });

    // Disabled flags follow the value, whatever its position: "C" is value 2, shown first.
    const juce::PopupMenu built = box.CreateMenu();
    juce::PopupMenu::MenuItemIterator items(built);
    std::vector<std::pair<std::string, bool>> entries;
    while (items.next())
        entries.emplace_back(items.getItem().text.toStdString(), items.getItem().isEnabled);
    EXPECT_THAT(entries, ElementsAre(std::pair<std::string, bool>("Mode", true), std::pair<std::string, bool>("C", false),
                                     std::pair<std::string, bool>("A", true), std::pair<std::string, bool>("B", true)));

    // A press opens the menu as a window of its own and returns at once, before any
    // choice: nothing is written while the menu is up.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    TestSupport::InjectedMouse mouse(mView);
    const int windows = desktop.getNumComponents();
    mouse.Down(50, 20);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    mouse.Up(50, 20);
    EXPECT_TRUE(mEdits.Take().empty());

    // What the menu's callback hands over: entry 3 is position 2, "B", written in one
    // gesture; a dismissed menu (0) writes and tells nothing.
    box.ApplyMenuChoice(0);
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_TRUE(clicked.empty());
    box.ApplyMenuChoice(3);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(mode, 1.0 / 3.0)));
    EXPECT_THAT(clicked, ElementsAre(2));
    EXPECT_EQ(box.GetText(), "B");

    // Choosing "B" again changes nothing, so the host gets no empty gesture; the click
    // is still told.
    box.ApplyMenuChoice(3);
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_THAT(clicked, ElementsAre(2, 2));
}

TEST_F(ComboboxTest, TheDropDownGlyphSitsInTheRightSquareAndTheTextStopsShortOfIt)
{
    std::filesystem::create_directories(mResources / "fonts");
    std::filesystem::copy_file(std::string(TARSINE_RESOURCES_DIR) + "/fonts/Brevoni.ttf",
                               mResources / "fonts" / "Brevoni.ttf");
    ASSERT_TRUE(Build(Combo("Drop", 0, "param=\"Mode\" display-drop-down=\"1\" drop-down-color=\"0xFF00FF00\"")))
        << mBuilder->GetLastError();
    auto& box = Get<Combobox>("Drop");
    EXPECT_EQ(box.GetTextArea().getRight(), 200 - 20);
    const juce::Image picture = box.createComponentSnapshot(box.getLocalBounds(), true, 1.0f);
    int inSquare = 0;
    int outside = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, y).getGreen() > 200 && picture.getPixelAt(x, y).getRed() < 60)
                ++(x >= 160 ? inSquare : outside);
    EXPECT_GT(inSquare, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(ComboboxTest, BadDescriptionsStopTheBuildWithTheirMessage)
{
    struct Case
    {
        std::string mAttributes;
        std::string mInside;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {"param=\"Wave\" display-order=\"0_1\" exclude-elements=\"Saw\"", "",
         "C: display-order and exclude-elements are not compatible"},
        {"param=\"Wave\" display-order=\"0_1_2_3_4\"", "",
         "display-order 0_1_2_3_4 attribute on component C not well formed (idxVstX_idxVstY_...)"},
        {"param=\"Mode\" exclude-elements=\"Saw\"", "", "C: exclude-elements: 'Saw' not found in text array."},
        {"param=\"Mode\" disable-elements=\"A,Saw\"", "", "C: disable-elements: 'Saw' not found in text array."},
        {"param=\"Wave\" display-drop-down=\"1\"", "", "Attribute (drop-down-color) required not defined"},
        {"param=\"Wave\" display-order=\"0_x\"", "", "stoi"},
        {"param=\"Wave\" display-order=\"0_4\"", "",
         "display-order attribute on component C out of order for indexParam 4"},
        // Without positions left over, a sub-menu has no room.
        {"param=\"Wave\"", "<submenu title=\"More\" display-order=\"1\"/>",
         "display-order 1 attribute on component C out of order for indexParam 4"},
        // A value outside the items is refused rather than written past the maps.
        {"param=\"Wave\" display-order=\"0\"", "<submenu title=\"More\" display-order=\"1_7\"/>",
         "display-order 1_7 attribute on component C out of order for indexParam 7"},
        {"param=\"Wave\" display-order=\"0\"", "<submenu title=\"More\" display-order=\"-1\"/>",
         "out of order for indexParam -1"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(Build(Combo("C", 0, test.mAttributes, test.mInside))) << test.mAttributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mMessage)) << test.mAttributes << test.mInside;
    }
}

TEST_F(ComboboxTest, SubMenusTakeTheLaterPositionsAndTheirChoiceWritesTheirValue)
{
    ASSERT_TRUE(Build(Combo("Sub", 0, "param=\"Wave\" display-order=\"3_0\" header=\"0\"",
                            "<submenu title=\"More\" display-order=\"2_1\"/>")))
        << mBuilder->GetLastError();
    auto& box = Get<Combobox>("Sub");
    EXPECT_EQ(box.GetMainListCount(), 2u);
    EXPECT_EQ(box.GetDisplayedCount(), 4u);
    ASSERT_EQ(box.GetSubMenus().size(), 1u);
    EXPECT_THAT(box.GetSubMenus()[0].mPositions, ElementsAre(2, 3));
    // Menu results are positions + 1: position 3 holds "Saw".
    box.ApplyMenuChoice(4);
    EXPECT_THAT(mEdits.Take(), ElementsAreArray(EditCallRecorder::Gesture(Id("Wave"), 1.0 / 3.0)));
    EXPECT_EQ(box.GetText(), "Saw");
    box.ApplyMenuChoice(0);
    EXPECT_TRUE(mEdits.Take().empty());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
