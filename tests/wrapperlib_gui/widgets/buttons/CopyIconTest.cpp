// Copy icons built by the UI builder and driven with the calls the copy selector
// makes: status updates through the "UpdateStatus" slot, the copy mode, and the
// flash timer stepped tick by tick.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/buttons/CopyIcon.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CopyIcon;

const juce::Colour kDefault(0xFF111111u);
const juce::Colour kSelected(0xFF222222u);
const juce::Colour kActive(0xFFFFFFFFu);
const juce::Colour kDefaultCircle(0xFF333333u);
// 0xC8 x 0.7692308, truncated.
const juce::Colour kDarkCircle(0xFF999999u);

const std::string kColours = R"(default-color="0xFF111111" selected-color="0xFF222222" active-color="0xFFFFFFFF" )"
                             R"(default-circle-color="0xFF333333" )";

class CopyIconTest : public BuiltPanelTest
{
protected:
    CopyIconTest() : BuiltPanelTest(Description(), "copy_icon_gui.xml") {}

    CopyIcon& BuildIcon(const std::string& inAttributes)
    {
        if (!BuildAfresh(R"(<copyicon title="C" x="10" y="10" w="20" h="20" text="x" )" + inAttributes + "/>"))
            throw std::runtime_error(mBuilder->GetLastError());
        return Get<CopyIcon>("C");
    }

    static void UpdateStatus(CopyIcon& ioIcon, int inSection, int inStatus)
    {
        JuceBrevoniLib::DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(ioIcon.GetSlot("UpdateStatus", slot));
        boost::any_cast<std::function<void(int, int)>>(slot.mValue)(inSection, inStatus);
    }

    static void ExpectColours(const CopyIcon& inIcon, juce::Colour inSymbol, juce::Colour inCircle)
    {
        EXPECT_EQ(inIcon.GetTextColour(), inSymbol);
        EXPECT_EQ(inIcon.GetBackgroundColour(), inCircle);
    }
};
} // namespace

TEST_F(CopyIconTest, StatusesReachOnlyTheIconOfTheirSection)
{
    CopyIcon& icon = BuildIcon(kColours + R"(active-circle-color="0xFFC8C8C8" index="3-2")");
    ASSERT_EQ(icon.GetIndex(), 1);
    ExpectColours(icon, kDefault, kDefaultCircle);
    UpdateStatus(icon, 1, 3);
    EXPECT_EQ(icon.GetStatus(), 0);
    UpdateStatus(icon, 0, 3);
    EXPECT_EQ(icon.GetStatus(), 3);
    ExpectColours(icon, kActive, kDarkCircle);
    UpdateStatus(icon, 0, 1);
    ExpectColours(icon, kSelected, kDarkCircle);
    UpdateStatus(icon, 0, 2);
    ExpectColours(icon, kDefault, kDefaultCircle);
    UpdateStatus(icon, 0, 7);
    ExpectColours(icon, juce::Colour(0u), juce::Colour(0u));

    // The circle is drawn in the status colour, inside an eighth of each side.
    UpdateStatus(icon, 0, 3);
    const juce::Image shown = Paint(icon);
    EXPECT_EQ(shown.getPixelAt(4, 10), kDarkCircle);
    EXPECT_EQ(shown.getPixelAt(1, 10).getAlpha(), 0);
}

TEST_F(CopyIconTest, WithoutAnActiveCircleColourTheCircleIsClearInStatusesOneAndThree)
{
    CopyIcon& icon = BuildIcon(kColours);
    for (const int status : {1, 3})
    {
        UpdateStatus(icon, 0, status);
        EXPECT_EQ(icon.GetBackgroundColour().getAlpha(), 0) << status;
    }
}

TEST_F(CopyIconTest, ShownOnCopyTheIconHidesWhenItsCopyEndsUnlessACopyIsUnderWay)
{
    CopyIcon& icon = BuildIcon(kColours + R"(show-on-copy="1")");
    icon.setVisible(false);
    UpdateStatus(icon, 0, 3);
    EXPECT_TRUE(icon.isVisible());
    UpdateStatus(icon, 0, 0);
    EXPECT_FALSE(icon.isVisible());

    icon.SetCopyMode(1);
    UpdateStatus(icon, 0, 3);
    UpdateStatus(icon, 0, 0);
    EXPECT_TRUE(icon.isVisible()) << "a copy is under way";

    CopyIcon& plain = BuildIcon(kColours);
    UpdateStatus(plain, 0, 3);
    UpdateStatus(plain, 0, 0);
    EXPECT_TRUE(plain.isVisible());
}

TEST_F(CopyIconTest, TheFlashRunsThreeCyclesOfTwentySixTicksAndRestoresTheStatusColours)
{
    CopyIcon& icon = BuildIcon(kColours + R"(active-circle-color="0xFFC8C8C8")");
    UpdateStatus(icon, 0, 1);
    icon.SetFlashing(true);
    icon.StartFlashTimer();
    for (int tick = 0; tick < 13; ++tick)
        icon.FlashTick();
    // Tick 12: x = 0.48 from the selected colour towards the active one.
    EXPECT_EQ(icon.GetTextColour().getRed(), 0x22 + static_cast<int>((0xFF - 0x22) * 0.48));
    EXPECT_EQ(icon.GetBackgroundColour(), kDarkCircle);
    for (int tick = 13; tick < 26; ++tick)
        icon.FlashTick();
    EXPECT_EQ(icon.GetTextColour(), kActive) << "the end of a cycle";
    for (int tick = 26; tick < 77; ++tick)
        icon.FlashTick();
    EXPECT_TRUE(icon.IsFlashRunning());
    icon.FlashTick();
    EXPECT_FALSE(icon.IsFlashRunning());
    ExpectColours(icon, kSelected, kDarkCircle);

    // A flash that the selector called off stops at the next tick.
    icon.StartFlashTimer();
    icon.SetFlashing(false);
    icon.FlashTick();
    EXPECT_FALSE(icon.IsFlashRunning());
}

TEST_F(CopyIconTest, HoverTakesTheHoverColourOnlyWhenAsked)
{
    for (const bool hover : {false, true})
    {
        CopyIcon& icon = BuildIcon(kColours + R"(hover-color="0xFF00FF00" hover=")" + (hover ? "1" : "0") + "\"");
        TestSupport::InjectedMouse mouse(mView);
        mouse.Move(20.0f, 20.0f);
        EXPECT_EQ(icon.GetBackgroundColour(), hover ? juce::Colour(0xFF00FF00u) : kDefaultCircle) << hover;
        mouse.Move(200.0f, 200.0f);
        ExpectColours(icon, kDefault, kDefaultCircle);
    }
}
} // namespace Brevoni::WrapperLib::Testing
