// Custom combo boxes: a panel of buttons placed beside the combo box, item clicks
// written at once, the closing delay, and panels that go before the combo box.
#include "ComboboxTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/buttons/Button.h"
#include "widgets/lists/ComboboxCustom.h"

#include "basictools/StringTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Button;
using JuceBrevoniLib::ComboboxCustom;
using testing::HasSubstr;

// A 100 x 50 panel at the top left with one toggle button per value of "Mode" and
// a close button below the first. Titles are new for every build of a test: the
// components of earlier builds stay in the view.
std::string Panel(const std::string& inTitle, int inItems = 4)
{
    std::string panel = "<smartcomponent title=\"" + inTitle + "\" x=\"0\" y=\"0\" w=\"100\" h=\"50\">";
    const auto button = [&inTitle](const std::string& inSuffix, int inX, int inY) {
        return "<button title=\"" + inTitle + inSuffix + "\" x=\"" + std::to_string(inX) + "\" y=\""
               + std::to_string(inY) + "\" w=\"25\" h=\"25\" bg-color=\"0xFF303030\"/>";
    };
    for (int item = 1; item <= inItems; ++item)
        panel += button("_Item" + std::to_string(item), 25 * (item - 1), 0);
    return panel + button("_Close", 0, 25) + "</smartcomponent>";
}

std::string Custom(const std::string& inTitle, const std::string& inPanel, int inX, int inWidth,
                   const std::string& inAttributes)
{
    return "<combobox-custom title=\"" + inTitle + "\" param=\"Mode\" custom-comp=\"" + inPanel + "\" x=\""
           + std::to_string(inX) + "\" y=\"200\" w=\"" + std::to_string(inWidth) + "\" h=\"20\" " + inAttributes
           + "/>";
}

using ComboboxCustomTest = ComboboxPanelTest;

TEST_F(ComboboxCustomTest, ThePanelIsPlacedBesideTheComboBoxAndKeptInsideItsParent)
{
    struct Case
    {
        std::string mName;
        int mX;
        int mWidth;
        std::string mAttributes;
        juce::Point<int> mPlace;
    };
    // The combo box is 20 high at y 200; the parent is 400 x 300.
    const std::vector<Case> cases{
        {"above, left edges aligned", 150, 80, "", {150, 150}},
        {"below, touching", 150, 80, "custom-comp-placement=\"BO\"", {140, 220}},
        {"below, overlapping by the padding", 150, 80, "custom-comp-placement=\"BO\" padding-around-comp=\"5\"",
         {140, 215}},
        {"below, right edges aligned", 150, 80, "custom-comp-placement=\"BOLI\"", {130, 220}},
        {"right, clamped to the parent", 350, 40, "custom-comp-placement=\"RO\"", {300, 185}},
        {"relative offsets", 150, 80, "custom-comp-x-rel=\"10\" custom-comp-y-rel=\"-60\"", {160, 140}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
    {
        const Case& test = cases[index];
        const std::string suffix = std::to_string(index);
        ASSERT_TRUE(Build(Panel("Pan" + suffix) + Custom("C" + suffix, "Pan" + suffix, test.mX, test.mWidth,
                                                         test.mAttributes)))
            << test.mName << ": " << mBuilder->GetLastError();
        auto& box = Get<ComboboxCustom>("C" + suffix);
        box.OpenPanel();
        EXPECT_TRUE(box.GetPanel()->isVisible()) << test.mName;
        EXPECT_EQ(box.GetPanel()->getPosition(), test.mPlace) << test.mName;
    }
}

TEST_F(ComboboxCustomTest, AnItemClickWritesAtOnceAndThePanelGoesAfterTheDelay)
{
    ASSERT_TRUE(Build(Panel("Pan") + Custom("C", "Pan", 150, 80, ""))) << mBuilder->GetLastError();
    auto& box = Get<ComboboxCustom>("C");
    std::vector<int> clicked;
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(box.GetSignal("ClickOnItem", entry));
    boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect([&](int inIndex) {
        clicked.push_back(inIndex);
    });
    TestSupport::InjectedMouse mouse(mView);
    mouse.Click(160, 210);
    ASSERT_TRUE(box.IsOpen());
    EXPECT_TRUE(box.GetItemButton(0)->GetToggleState());

    // Item 3 sits at x 50 of the panel, which is at (150, 150).
    mouse.Pause();
    mouse.Click(212, 162);
    EXPECT_NEAR(FloatOf(Id("Mode")), 2.0f / 3.0f, 1e-6f);
    EXPECT_THAT(clicked, testing::ElementsAre(2));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_TRUE(box.GetPanel()->isVisible());
    ASSERT_TRUE(box.isTimerRunning());
    EXPECT_EQ(box.getTimerInterval(), 300);
    box.timerCallback();
    EXPECT_FALSE(box.GetPanel()->isVisible());
}

TEST_F(ComboboxCustomTest, WithCloseOnDoubleClickASingleClickWritesAndKeepsThePanelOpen)
{
    ASSERT_TRUE(Build(Panel("Pan") + Custom("C", "Pan", 150, 80, "close-on-double-click=\"1\" display-order=\"0_1_3\"")))
        << mBuilder->GetLastError();
    auto& box = Get<ComboboxCustom>("C");
    TestSupport::InjectedMouse mouse(mView);
    mouse.Click(160, 210);
    // A hidden value's button is hidden.
    EXPECT_FALSE(box.GetItemButton(2)->isVisible());
    mouse.Pause();
    mouse.Click(187, 162);
    EXPECT_NEAR(FloatOf(Id("Mode")), 1.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_FALSE(box.isTimerRunning());
    EXPECT_TRUE(box.GetPanel()->isVisible());
    EXPECT_FALSE(box.GetItemButton(0)->GetToggleState());
    EXPECT_TRUE(box.GetItemButton(1)->GetToggleState());

    // The close button closes at once.
    mouse.Pause();
    mouse.Click(160, 187);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(box.GetPanel()->isVisible());
}

TEST_F(ComboboxCustomTest, BadDescriptionsStopTheBuildWithTheirMessage)
{
    struct Case
    {
        std::string mAttributes;
        int mItems;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {"custom-comp-placement=\"X1\"", 4, "bad placement for custom comp: \"X1\""},
        {"custom-comp-placement=\"B\"", 4, "bad placement for custom comp: \"B\""},
        {"custom-comp-x=\"350\" custom-comp-y=\"0\"", 4,
         "Custom Component too large - x:350.000000 w:100 pw:400 for component C@"},
        {"custom-comp-x=\"0\" custom-comp-y=\"280\"", 4,
         "Custom Component too high - y:280.000000 h:50 ph:300 for component C@"},
        {"custom-comp-placement=\"BO\" custom-comp-x=\"3\"", 4,
         "C@ : custom-comp-placement is not compatible with custom-comp-{x|y}[-rel]"},
        {"", 2, "The item has not been defined Pan@_Item3 for component C@"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
    {
        const Case& test = cases[index];
        const std::string suffix = std::to_string(index);
        const std::string message = ReplaceAllOccurrences(test.mMessage, "@", suffix);
        EXPECT_FALSE(Build(Panel("Pan" + suffix, test.mItems)
                           + Custom("C" + suffix, "Pan" + suffix, 150, 80, test.mAttributes)))
            << message;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message));
    }
    EXPECT_FALSE(Build(Custom("C", "Nowhere", 150, 80, "")));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The custom component Nowhere has not been found."));
    // A value hidden by the display order needs no button.
    EXPECT_TRUE(Build(Panel("Two", 2) + Custom("Shown", "Two", 150, 80, "display-order=\"1_0\"")))
        << mBuilder->GetLastError();
}

TEST_F(ComboboxCustomTest, ButtonsThatOutliveTheComboBoxNoLongerCallIt)
{
    ASSERT_TRUE(Build(Panel("Pan") + Custom("C", "Pan", 150, 80, ""))) << mBuilder->GetLastError();
    auto& panel = Get<JuceBrevoniLib::DeclarativeUI::SmartComponent>("Pan");
    // One button goes first: the combo box forgets the panel and every button...
    std::unique_ptr<JuceBrevoniLib::DeclarativeUI::SmartComponent> first(panel.RemoveChild("Pan_Item1"));
    panel.removeChildComponent(first.get());
    first.reset();
    // ...then the combo box itself goes, while the other buttons stay.
    JuceBrevoniLib::DeclarativeUI::SmartComponent* root = Get<ComboboxCustom>("C").GetParentSmartComponent();
    ASSERT_NE(root, nullptr);
    std::unique_ptr<JuceBrevoniLib::DeclarativeUI::SmartComponent> box(root->RemoveChild("C"));
    root->removeChildComponent(box.get());
    box.reset();

    TestSupport::InjectedMouse mouse(mView);
    mouse.Click(37, 12);
    mouse.Pause();
    mouse.Click(62, 12);
    EXPECT_EQ(FloatOf(Id("Mode")), 0.0f);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
