// The partial selector built by the edit controller's UI builder over an active-item
// parameter (none and four items) and four selected flags; blinking is stepped by
// calling the timer's callback, so no test waits on a clock.
#include "BuiltPanelTestSupport.h"
#include "common/SolidPicture.h"
#include "panel_support/SignalRecorder.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/selectors/PartialSelector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::PartialSelector;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

Description PartialsInstrument()
{
    Description description;
    description.mVst = R"(<param name="Active" defaultvalnorm="0.5"><item text="None"/><item text="P1"/>)"
                       R"(<item text="P2"/><item text="P3"/><item text="P4"/></param>)";
    for (const char* flag : {"Sel ", "Dim ", "Keep "})
        for (int item = 1; item <= 4; ++item)
            description.mVst += "<param name=\"" + std::string(flag) + std::to_string(item) + "\" defaultvalnorm=\"0\"/>";
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class PartialSelectorTest : public BuiltPanelTest
{
protected:
    PartialSelectorTest() : BuiltPanelTest(PartialsInstrument(), "partials_gui.xml")
    {
        for (int item = 1; item <= 4; ++item)
            for (const char* suffix : {"", "_on", "_dim", "_act"})
                EXPECT_TRUE(TestSupport::WriteSolidPng(
                    mResources / "bitmap/partials" / (std::to_string(item) + suffix + ".png"), 20, 20,
                    juce::Colours::grey));
    }

    // inItemLooks gives the attributes of item k in entry k - 1.
    bool BuildSelector(const std::string& inLooks, const std::vector<std::string>& inFlags = {},
                       const std::vector<std::string>& inItemLooks = {})
    {
        std::vector<std::string> parameters{"Active", "Sel 1", "Sel 2", "Sel 3", "Sel 4"};
        parameters.insert(parameters.end(), inFlags.begin(), inFlags.end());
        std::string items;
        for (int item = 1; item <= 4; ++item)
            items += "<smartcomponent title=\"Partials_Item_" + std::to_string(item) + "\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" "
                     + (std::size_t(item) <= inItemLooks.size() ? inItemLooks[std::size_t(item) - 1] : "") + "/>";
        return BuildAfresh(R"(<partialselector title="Partials" x="0" y="0" w="40" h="80" nb-partial="4" )" + inLooks
                           + ">" + ParamChildren(parameters) + items
                           + "</partialselector>");
    }

    // Item k of the list is the one for index k - 1.
    SmartComponent& Item(int inNumber) { return Get<SmartComponent>("Partials_Item_" + std::to_string(inNumber)); }
    PartialSelector& Selector() { return Get<PartialSelector>("Partials"); }
    float Value(const std::string& inName) { return Selector().GetParameter(Id(inName)).GetNormalizedValue(); }
    std::string Picture(int inItem) { return Item(inItem).GetBackgroundImagePath(); }

    static constexpr const char* kImages = R"(partial-img-path="bitmap/partials" partial-default-img="" )"
                                           R"(partial-selected-img="_on" partial-disabled-img="_dim" )"
                                           R"(partial-active-img="_act")";
    static constexpr const char* kColours = R"(partial-default-color="0xFF101010" partial-selected-color="0xFF00FF00" )"
                                            R"(partial-active-color="0xFFFF0000" partial-hover-color="0xFF0000FF")";
};
} // namespace

TEST_F(PartialSelectorTest, ItemsShowTheirStatusFromTheActiveAndSelectedParameters)
{
    ASSERT_TRUE(BuildSelector(kColours)) << mBuilder->GetLastError();
    // The active parameter at step 2 of 5 makes item 1 the active one.
    SignalRecorder<void(int, int)> statuses(Selector(), "PartialSelect_ItemStatus");
    ASSERT_TRUE(CallSlot<void()>(Selector(), "PartialSelect_SendAllStatus"));
    EXPECT_THAT(statuses.Take(), ElementsAre("0,0", "1,3", "2,0", "3,0"));
    EXPECT_EQ(Item(2).GetBackgroundColour(), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(Item(1).GetBackgroundColour(), juce::Colour(0xFF101010u));

    SetFromHost("Sel 3", 1.0f);
    EXPECT_THAT(statuses.Take(), ElementsAre("2,1"));
    EXPECT_EQ(Item(3).GetBackgroundColour(), juce::Colour(0xFF00FF00u));

    // Activating item 3 writes the active step and every selected flag from the list.
    SignalRecorder<void(int)> activated(Selector(), "PartialSelect_LastActiveSignal");
    Selector().ResetSelection();
    Selector().SetLastActive(3, false);
    Selector().SetLastActive(0, false);
    ASSERT_TRUE(CallSlot<void(const std::string&, int)>(Selector(), "PartialSelect_LastActive", std::string("x"), 3));
    EXPECT_THAT(activated.Take(), ElementsAre("3"));
    EXPECT_EQ(Value("Active"), 1.0f);
    EXPECT_EQ(Value("Sel 1"), 1.0f);
    EXPECT_EQ(Value("Sel 3"), 0.0f);
    EXPECT_EQ(Value("Sel 4"), 1.0f);
    // An index past the items is ignored.
    ASSERT_TRUE(CallSlot<void(const std::string&, int)>(Selector(), "PartialSelect_LastActive", std::string("x"), 4));
    EXPECT_TRUE(activated.Take().empty());
    EXPECT_EQ(Value("Active"), 1.0f);
}

TEST_F(PartialSelectorTest, ImageItemsShowTheirSuffixedPicturesAndBlinkBetweenDimmedAndActive)
{
    ASSERT_TRUE(BuildSelector(kImages)) << mBuilder->GetLastError();
    EXPECT_THAT(Picture(2), EndsWith("bitmap/partials/2_act.png"));
    SetFromHost("Sel 3", 1.0f);
    EXPECT_THAT(Picture(3), EndsWith("bitmap/partials/3_on.png"));
    EXPECT_THAT(Picture(1), EndsWith("bitmap/partials/1.png"));

    ASSERT_TRUE(CallSlot<void(int)>(Selector(), "PartialSelect_Blink", 2));
    EXPECT_TRUE(Selector().IsBlinking());
    EXPECT_EQ(Selector().GetBlinkPeriod(), 200);
    std::vector<std::string> shown;
    for (int tick = 0; tick < 5; ++tick)
    {
        Selector().timerCallback();
        const std::string path = Picture(3);
        shown.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_THAT(shown, ElementsAre("3_dim.png", "3_act.png", "3_dim.png", "3_act.png", "3_on.png"));
    Selector().timerCallback();
    EXPECT_FALSE(Selector().IsBlinking());

    // Items outside the blink slots or the list do not blink.
    for (int index : {-1, 4, 12})
        ASSERT_TRUE(CallSlot<void(int)>(Selector(), "PartialSelect_Blink", index));
    EXPECT_FALSE(Selector().IsBlinking());
}

TEST_F(PartialSelectorTest, ADimmingFlagDimsItsItemUnlessItIsActiveOrSelected)
{
    ASSERT_TRUE(BuildSelector(kImages, {"Dim 1", "Dim 2", "Dim 3", "Dim 4"})) << mBuilder->GetLastError();
    SetFromHost("Dim 1", 1.0f);
    SetFromHost("Dim 2", 1.0f);
    SetFromHost("Dim 3", 1.0f);
    SetFromHost("Sel 3", 1.0f);
    ASSERT_TRUE(CallSlot<void()>(Selector(), "PartialSelect_SendAllStatus"));
    EXPECT_THAT(Picture(1), EndsWith("bitmap/partials/1_dim.png"));
    EXPECT_THAT(Picture(2), EndsWith("bitmap/partials/2_act.png"));
    EXPECT_THAT(Picture(3), EndsWith("bitmap/partials/3_on.png"));
    EXPECT_THAT(Picture(4), EndsWith("bitmap/partials/4.png"));
    SetFromHost("Dim 1", 0.0f);
    ASSERT_TRUE(CallSlot<void()>(Selector(), "PartialSelect_SendAllStatus"));
    EXPECT_THAT(Picture(1), EndsWith("bitmap/partials/1.png"));
}

TEST_F(PartialSelectorTest, AKeptItemDimsEveryItemNotKeptUnlessItIsActiveOrSelected)
{
    ASSERT_TRUE(BuildSelector(kImages, {"Dim 1", "Dim 2", "Dim 3", "Dim 4", "Keep 1", "Keep 2", "Keep 3", "Keep 4"}))
        << mBuilder->GetLastError();
    SetFromHost("Sel 4", 1.0f);
    SetFromHost("Keep 3", 1.0f);
    EXPECT_THAT(Picture(1), EndsWith("bitmap/partials/1_dim.png"));
    EXPECT_THAT(Picture(2), EndsWith("bitmap/partials/2_act.png"));
    EXPECT_THAT(Picture(3), EndsWith("bitmap/partials/3.png"));
    EXPECT_THAT(Picture(4), EndsWith("bitmap/partials/4_on.png"));
    SetFromHost("Keep 3", 0.0f);
    EXPECT_THAT(Picture(1), EndsWith("bitmap/partials/1.png"));
    EXPECT_THAT(Picture(3), EndsWith("bitmap/partials/3.png"));
}

TEST_F(PartialSelectorTest, WithAlphasTheActiveItemShowsAGradientOfItsOwnColourAndTheOthersTheirSavedColours)
{
    const std::vector<std::string> own{
        R"(bg-color="0xFF800000" fg-color="0xFF00FF00")", R"(bg-color="0xFF000080" fg-color="0xFF00FF00")",
        R"(bg-color="0xFF808000" fg-color="0xFF00FF00")", R"(bg-color="0xFF008080" fg-color="0xFFFFFFFF")"};
    ASSERT_TRUE(BuildSelector(std::string(kColours) + R"( uses-alphas="1")", {}, own)) << mBuilder->GetLastError();
    SetFromHost("Sel 3", 1.0f);
    // Green at three quarters of its alpha at the bottom over the plain colour, fading to
    // that plain colour at the top.
    const auto expectActiveGradient = [this](int inItem) {
        const juce::Image active = Paint(Item(inItem));
        const juce::Colour bottom = active.getPixelAt(20, 19);
        EXPECT_NEAR(bottom.getGreen(), 0.75 * 255 + 0.25 * 0x10, 8) << "item " << inItem;
        EXPECT_LT(bottom.getRed(), 0x10) << "item " << inItem;
        EXPECT_NEAR(active.getPixelAt(20, 0).getGreen(), 0x10, 8) << "item " << inItem;
    };
    expectActiveGradient(2);
    // A selected item shows its own background, a plain one the plain colour, and
    // neither its foreground colour.
    EXPECT_EQ(Paint(Item(3)).getPixelAt(20, 10).getARGB(), 0xFF808000u);
    EXPECT_EQ(Paint(Item(1)).getPixelAt(20, 10).getARGB(), 0xFF101010u);

    // The mark moves with the active item. The item left behind, highlighted in the
    // list since the start, shows its own background without the gradient.
    SetFromHost("Active", 0.25f);
    ASSERT_TRUE(CallSlot<void()>(Selector(), "PartialSelect_SendAllStatus"));
    expectActiveGradient(1);
    EXPECT_EQ(Value("Sel 2"), 1.0f);
    EXPECT_EQ(Paint(Item(2)).getPixelAt(20, 19).getARGB(), 0xFF000080u);
}

TEST_F(PartialSelectorTest, ImageModeNeedsItsDefaultSuffix)
{
    EXPECT_FALSE(BuildSelector(R"(partial-img-path="bitmap/partials")"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Partial Editor - Missing default image suffix"));
}
} // namespace Brevoni::WrapperLib::Testing
