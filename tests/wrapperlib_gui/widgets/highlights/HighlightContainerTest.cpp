// Sound design tips built by the edit controller's UI builder: containers over a
// control and its label, whose tip is the two floats of their region parameter, the
// overlay that veils the panel around the shown tips, and the pointer that brings up
// a container's bulb button, moved and clicked through the window's peer.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/BaselineSupport.h"
#include "jucebrevonilib/InjectedMouse.h"
#include "panel_support/SignalRecorder.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/buttons/Button.h"
#include "widgets/highlights/HighlightContainer.h"
#include "widgets/highlights/HighlightOverlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Button;
using JuceBrevoniLib::HighlightContainer;
using JuceBrevoniLib::HighlightOverlay;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Bytes = std::vector<std::uint8_t>;
const Bytes kNoTipBytes{0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0xBF};
const Bytes kTipBytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};

constexpr juce::uint32 kYellow = 0xFFFFFF00u;
constexpr juce::uint32 kVeil = 0xC0102030u;
constexpr juce::uint32 kGreyText = 0xFF808080u;

Description TipsInstrument()
{
    Description description;
    description.mVst = R"(<param name="Level" defaultvalnorm="0.5"/>)";
    description.mInternal = R"(<param name="Tips On" defaultvalnorm="0" transmittedtoprocessor="0"/>)"
                            R"(<param name="Tips Edit" defaultvalnorm="0" transmittedtoprocessor="0"/>)"
                            R"(<param name="Tips Hover" defaultvalnorm="0" transmittedtoprocessor="0"/>)";
    for (const char* region : {"Region A", "Region B", "Region C", "Knob Region"})
        description.mInternal += std::string("<param name=\"") + region
                                 + R"(" datasize="8" datainitval="-1" transmittedtoprocessor="0"/>)";
    return description;
}

// The veil is translucent: painted on a transparent picture it reads back within a
// level of its colour.
bool IsVeil(juce::Colour inPixel)
{
    return TestSupport::ChannelDistance(inPixel, juce::Colour(kVeil)) <= 2;
}

std::string Roles(const std::string& inRegion)
{
    return R"(<multiple_params param="Tips On" internal="1" title="highlight-on"/>)"
           R"(<multiple_params param="Tips Edit" internal="1" title="highlight-edit"/>)"
           R"(<multiple_params param="Tips Hover" internal="1" title="highlight-hover"/>)"
           R"(<multiple_params param=")" + inRegion + R"(" internal="1" title="highlighted-region"/>)";
}

const std::string kOverlay = R"(<highlight_overlay title="Highlight Overlay" x="0" y="0" w="400" h="300" )"
                             R"(bg-color="0xC0102030" intercept-mouse="0" leds="Led"/>)";
const std::string kLed = R"(<smartcomponent title="Led" x="340" y="20" w="40" h="20" bg-color="0xFF00FF00"/>)";

// A container of 100 x 80 at (inX, 20) around a control of 80 x 50 at (10, 20) in
// it, with the control's label below.
std::string Tip(const std::string& inName, int inX, const std::string& inRegion, const std::string& inAttributes = "")
{
    const std::string x = std::to_string(inX);
    // The first of two equal attributes counts: the given ones come first.
    return "<highlightcontainer title=\"" + inName + " bg\" " + inAttributes + " x=\"" + x
           + R"(" y="20" w="100" h="80" highlight-method="border" highlight-color="0xFFFFFF00">)" + Roles(inRegion)
           + "<smartcomponent title=\"" + inName + R"(" x="10" y="20" w="80" h="50" bg-color="0xFF505050"/>)"
           + "</highlightcontainer>" + "<smartcomponent title=\"" + inName + R"( Text" x=")" + x
           + R"(" y="105" w="100" h="20" text="Tip" text-color="0xFF808080"/>)";
}

class HighlightContainerTest : public BuiltPanelTest
{
protected:
    HighlightContainerTest() : BuiltPanelTest(TipsInstrument(), "tips_gui.xml")
    {
        std::filesystem::create_directories(mResources / "bitmap/predefined");
        std::filesystem::copy_file(std::string(TARSINE_RESOURCES_DIR) + "/bitmap/predefined/Bulb.svg",
                                   mResources / "bitmap/predefined/Bulb.svg");
    }

    bool BuildTips(const std::string& inTips, const std::string& inBackground = "")
    {
        return BuildAfresh(inBackground + kOverlay + inTips + kLed);
    }

    HighlightContainer& Container(const std::string& inName = "A") { return Get<HighlightContainer>(inName + " bg"); }
    Button& EditButton(const std::string& inName = "A") { return Container(inName).GetEditButton(); }
    HighlightOverlay& Overlay() { return Get<HighlightOverlay>("Highlight Overlay"); }

    Bytes RegionBytes(const std::string& inRegion)
    {
        const auto data = Container().GetParameter(Id(inRegion)).GetDataValue();
        return Bytes(data.mData, data.mData + data.mSize);
    }
    void SetRegion(const std::string& inContainer, const std::string& inRegion, const Bytes& inBytes)
    {
        Container(inContainer).SetDataValue(Id(inRegion), inBytes.data(), inBytes.size(), true);
    }
    void SetRoles(float inOn, float inEdit, float inHover)
    {
        SetFromHost("Tips On", inOn);
        SetFromHost("Tips Edit", inEdit);
        SetFromHost("Tips Hover", inHover);
    }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mView.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        mMouse.Pause();
        mMouse.Click(float(centre.x), float(centre.y));
    }

    // The overlay alone, as it would cover the panel.
    juce::Image PaintOverlay() { return Paint(Overlay()); }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(HighlightContainerTest, ATipShowsOnlyWithARegionAndAHoverOnlyTipOnlyWhilePreviewed)
{
    ASSERT_TRUE(BuildTips(Tip("A", 20, "Region A") + Tip("B", 130, "Region B", R"(hover-only="1")")))
        << mBuilder->GetLastError();
    for (int roles = 0; roles < 8; ++roles)
    {
        SetRoles(float(roles & 1), float(roles >> 1 & 1), float(roles >> 2 & 1));
        EXPECT_FALSE(Container("A").IsTipShown()) << roles;
        EXPECT_FALSE(Container("B").IsTipShown()) << roles;
    }
    SetRegion("A", "Region A", kTipBytes);
    SetRegion("B", "Region B", kTipBytes);
    struct Case
    {
        float mOn, mEdit, mHover;
        bool mShown, mHoverOnlyShown;
    };
    const Case cases[] = {{0, 0, 0, false, false}, {1, 0, 0, true, false}, {0, 0, 1, true, true},
                          {1, 1, 0, true, true},   {0, 1, 0, false, false}, {1, 0, 1, true, true}};
    for (const Case& c : cases)
    {
        SetRoles(c.mOn, c.mEdit, c.mHover);
        const std::string where = std::to_string(c.mOn) + " " + std::to_string(c.mEdit) + " " + std::to_string(c.mHover);
        EXPECT_EQ(Container("A").IsTipShown(), c.mShown) << where;
        EXPECT_EQ(Container("B").IsTipShown(), c.mHoverOnlyShown) << where;
        // The border and the label follow what is shown.
        EXPECT_EQ(Get<SmartComponent>("B").GetBorderColour(),
                  c.mHoverOnlyShown ? juce::Colour(kYellow) : juce::Colour(JuceBrevoniLib::kUnsetColour))
            << where;
        EXPECT_EQ(Get<SmartComponent>("B Text").GetTextColour(),
                  c.mHoverOnlyShown ? juce::Colour(kYellow).interpolatedWith(juce::Colour(kGreyText), 0.2f)
                                    : juce::Colour(kGreyText))
            << where;
    }
}

TEST_F(HighlightContainerTest, TheBulbWritesTheTipAnnouncesItOnceAndOpensTheOverlaysHole)
{
    ASSERT_TRUE(BuildTips(Tip("A", 20, "Region A"))) << mBuilder->GetLastError();
    SignalRecorder<void(int)> announced(Container(), "HasHighlight");
    SetRoles(1, 1, 0);
    EXPECT_FALSE(EditButton().isVisible());
    EXPECT_TRUE(IsVeil(PaintOverlay().getPixelAt(70, 60)));

    // The bulb shows over the hovered control; a click on it marks the control.
    mMouse.Move(250.0f, 250.0f);
    mMouse.Move(70.0f, 60.0f);
    ASSERT_TRUE(EditButton().isVisible());
    ClickOn(EditButton());
    EXPECT_EQ(RegionBytes("Region A"), kTipBytes);
    EXPECT_TRUE(EditButton().GetToggleState());
    EXPECT_EQ(Get<SmartComponent>("A").GetBorderColour(), juce::Colour(kYellow));
    juce::Image shown = PaintOverlay();
    EXPECT_EQ(shown.getPixelAt(20, 20).getAlpha(), 0);
    EXPECT_EQ(shown.getPixelAt(119, 99).getAlpha(), 0);
    EXPECT_TRUE(IsVeil(shown.getPixelAt(19, 60)));
    EXPECT_TRUE(IsVeil(shown.getPixelAt(120, 60)));
    EXPECT_TRUE(IsVeil(shown.getPixelAt(70, 100)));

    // Switching the tips off and on again announces each change once.
    SetFromHost("Tips Edit", 0.0f);
    SetFromHost("Tips On", 0.0f);
    SetFromHost("Tips On", 1.0f);
    SetFromHost("Tips Edit", 1.0f);
    SetFromHost("Tips Edit", 1.0f);
    EXPECT_THAT(announced.Take(), ElementsAre("1", "0", "1"));

    mMouse.Move(70.0f, 60.0f);
    ClickOn(EditButton());
    EXPECT_EQ(RegionBytes("Region A"), kNoTipBytes);
    EXPECT_THAT(announced.Take(), ElementsAre("0"));
    EXPECT_EQ(Get<SmartComponent>("A").GetBorderColour(), juce::Colour(JuceBrevoniLib::kUnsetColour));
    EXPECT_TRUE(IsVeil(PaintOverlay().getPixelAt(70, 60)));

    // The slot takes a tip away as the tips menu's "Remove All" does.
    SetRegion("A", "Region A", kTipBytes);
    ASSERT_TRUE(CallSlot<void()>(Container(), "RemoveHighlight"));
    EXPECT_EQ(RegionBytes("Region A"), kNoTipBytes);
    EXPECT_FALSE(EditButton().GetToggleState());
}

TEST_F(HighlightContainerTest, TheVeilHasHolesOverShownTipsAndLedsOnly)
{
    // A tip, a control without one, and a tip whose tab is hidden, while editing: the
    // tip's bulb shows in the highlight colour.
    ASSERT_TRUE(BuildTips(Tip("A", 20, "Region A") + Tip("B", 130, "Region B")
                          + R"(<smartcomponent title="Tab" x="240" y="0" w="100" h="140" hide="1">)"
                          + Tip("C", 0, "Region C") + "</smartcomponent>",
                          R"(<smartcomponent title="Panel" x="0" y="0" w="400" h="300" bg-color="0xFFB0B8C0"/>)"))
        << mBuilder->GetLastError();
    SetRoles(1, 1, 0);
    SetRegion("A", "Region A", kTipBytes);
    SetRegion("C", "Region C", kTipBytes);
    Overlay().SwitchToVisible("");
    const juce::Image panel = Paint(mView);
    TestSupport::ExpectLikeBaseline(panel, "highlight-overlay", "baselines");

    const juce::Image veil = PaintOverlay();
    EXPECT_EQ(veil.getPixelAt(20, 20).getAlpha(), 0);
    EXPECT_EQ(veil.getPixelAt(119, 99).getAlpha(), 0);
    EXPECT_TRUE(IsVeil(veil.getPixelAt(120, 99)));
    EXPECT_TRUE(IsVeil(veil.getPixelAt(180, 60)));
    EXPECT_TRUE(IsVeil(veil.getPixelAt(280, 60)));
    EXPECT_EQ(veil.getPixelAt(340, 20).getAlpha(), 0);
    EXPECT_EQ(veil.getPixelAt(379, 39).getAlpha(), 0);
    EXPECT_TRUE(IsVeil(veil.getPixelAt(380, 39)));

    Get<SmartComponent>("Tab").setVisible(true);
    EXPECT_EQ(PaintOverlay().getPixelAt(280, 60).getAlpha(), 0);
}

TEST_F(HighlightContainerTest, AKnobsOwnRangeIsItsTip)
{
    const std::string knob
        = R"(<highlightcontainer title="Level bg" x="20" y="20" w="100" h="120">)" + Roles("Region A")
          + R"(<softbar title="Level" type="highlight" x="10" y="10" w="80" h="100" param="Level" )"
            R"(bg-color="0xFF000000" fg-color="0xFF000000" highlight-color="0xFFFFFF00">)"
            R"(<multiple_params param="Level" title="main"/>)"
            R"(<multiple_params param="Knob Region" internal="1" title="highlighted-region"/>)"
            R"(<multiple_params param="Tips On" internal="1" title="highlight-on"/>)"
            R"(<multiple_params param="Tips Edit" internal="1" title="highlight-edit"/>)"
            R"(<multiple_params param="Tips Hover" internal="1" title="highlight-hover"/>)"
            "</softbar></highlightcontainer>";
    ASSERT_TRUE(BuildTips(knob)) << mBuilder->GetLastError();
    auto& container = Get<HighlightContainer>("Level bg");
    EXPECT_EQ(container.RoleIds()[HighlightContainer::kRegion], Id("Knob Region"));
    SignalRecorder<void(int)> announced(container, "HasHighlight");
    SetRoles(1, 1, 0);
    mMouse.Move(250.0f, 250.0f);
    mMouse.Move(70.0f, 100.0f);
    ClickOn(container.GetEditButton());

    // A quarter of the travel up from the value, as the knob puts it.
    const auto data = container.GetParameter(Id("Knob Region")).GetDataValue();
    ASSERT_EQ(data.mSize, 8);
    float range[2];
    std::memcpy(range, data.mData, sizeof(range));
    EXPECT_FLOAT_EQ(range[0], 0.5f);
    EXPECT_FLOAT_EQ(range[1], 0.75f);
    EXPECT_THAT(announced.Take(), ElementsAre("1"));
    EXPECT_TRUE(container.GetEditButton().GetToggleState());

    ASSERT_TRUE(CallSlot<void()>(container, "RemoveHighlight"));
    EXPECT_FALSE(container.HasRegion());
    EXPECT_THAT(announced.Take(), ElementsAre("0"));
}

TEST_F(HighlightContainerTest, TheLabelShowsTheTipByItsMethod)
{
    const std::string buttonLabel = R"(<button title="B Text" x="130" y="105" w="100" h="20" text="Tip" )"
                                    R"(text-color="0xFF808080"/>)";
    std::string tipB = Tip("B", 130, "Region B", R"(label-highlight-method="toggle")");
    tipB.erase(tipB.find("<smartcomponent title=\"B Text\""));
    ASSERT_TRUE(BuildTips(Tip("A", 20, "Region A", R"(label-highlight-method="open-close")") + tipB + buttonLabel
                          + Tip("C", 240, "Region C", R"(label="B Text")")))
        << mBuilder->GetLastError();
    auto& button = Get<Button>("B Text");
    const juce::Colour recorded = button.GetInactiveTextColour();
    EXPECT_FALSE(Get<SmartComponent>("A Text").isVisible());
    EXPECT_FALSE(button.GetToggleState());

    SetRoles(1, 0, 0);
    SetRegion("A", "Region A", kTipBytes);
    SetRegion("B", "Region B", kTipBytes);
    EXPECT_TRUE(Get<SmartComponent>("A Text").isVisible());
    EXPECT_TRUE(button.GetToggleState());
    // A button label in the text-colour method takes the colour while it is off.
    SetRegion("C", "Region C", kTipBytes);
    EXPECT_EQ(button.GetInactiveTextColour(), juce::Colour(kYellow).interpolatedWith(recorded, 0.2f));

    SetFromHost("Tips On", 0.0f);
    EXPECT_FALSE(Get<SmartComponent>("A Text").isVisible());
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_EQ(button.GetInactiveTextColour(), recorded);
}

TEST_F(HighlightContainerTest, AContainerLeavesTheDesktopAndTheOverlayWhenItIsNoLongerHovered)
{
    ASSERT_TRUE(BuildTips(Tip("A", 20, "Region A") + Tip("B", 130, "Region B"))) << mBuilder->GetLastError();
    SetRoles(1, 1, 0);
    mMouse.Move(250.0f, 250.0f);
    mMouse.Move(70.0f, 60.0f);
    ASSERT_TRUE(Container().IsPointerOver());
    ASSERT_TRUE(EditButton().isVisible());
    // Leaving through the other control ends the hover.
    mMouse.Move(180.0f, 60.0f);
    EXPECT_FALSE(Container().IsPointerOver());
    EXPECT_FALSE(EditButton().isVisible());
    EXPECT_TRUE(Container("B").IsPointerOver());

    // A parameter change clears the hover: entering a component far away later must
    // not bring the bulb back.
    SetFromHost("Tips Hover", 1.0f);
    SetFromHost("Tips Hover", 0.0f);
    EXPECT_FALSE(Container("B").IsPointerOver());
    mMouse.Move(360.0f, 30.0f);
    mMouse.Move(250.0f, 250.0f);
    EXPECT_FALSE(Container("B").IsPointerOver());
    EXPECT_FALSE(EditButton("B").isVisible());

    // A hovered container that goes leaves nothing behind in the desktop or the overlay.
    mMouse.Move(180.0f, 60.0f);
    ASSERT_TRUE(Container("B").IsPointerOver());
    SmartComponent* gone = mView.RemoveChild("B bg");
    ASSERT_NE(gone, nullptr);
    delete gone;
    EXPECT_EQ(Overlay().GetContainers().size(), 1u);
    SetRegion("A", "Region A", kTipBytes);
    EXPECT_TRUE(IsVeil(PaintOverlay().getPixelAt(180, 60)));
    mMouse.Move(300.0f, 200.0f);
    mMouse.Move(70.0f, 60.0f);
    EXPECT_TRUE(Container().IsPointerOver());
}

TEST_F(HighlightContainerTest, BadDescriptionsAreRefused)
{
    std::string noRegion = Tip("A", 20, "Region A");
    const std::string regionRole = R"(<multiple_params param="Region A" internal="1" title="highlighted-region"/>)";
    noRegion.erase(noRegion.find(regionRole), regionRole.size());
    std::string plainOverlay = kOverlay;
    plainOverlay.replace(0, std::string("<highlight_overlay").size(), "<smartcomponent");
    struct Case
    {
        std::string mDescription;
        std::string mError;
    };
    const Case cases[] = {
        {kOverlay + Tip("A", 20, "Region A", R"(highlight-method="Knob")"), "A bg: highlight-method unknown: Knob"},
        {kOverlay + noRegion, "A bg: Missing required parameter ."},
        {Tip("A", 20, "Region A"), R"(highlightcontainer: can't find component "Highlight Overlay")"},
        {plainOverlay + Tip("A", 20, "Region A"),
         R"(highlightcontainer: component "Highlight Overlay" doesn't have the right type.)"},
        {R"(<highlight_overlay title="Tips Veil" x="0" y="0" w="400" h="300"/>)",
         "highlight_overlay: must be named Highlight Overlay"},
        {kOverlay + Tip("A", 20, "Region A", R"(comp="Nothing")"), "HighlightContainer: can't find component 'Nothing'"},
        {kOverlay + Tip("A", 20, "Region A", R"(highlight-method="knob")"),
         "HighlightContainer: comp 'A' is not highlightable."},
        {kOverlay, "highlight_overlay: component Led not found."},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildAfresh(c.mDescription)) << c.mError;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }
}
} // namespace Brevoni::WrapperLib::Testing
