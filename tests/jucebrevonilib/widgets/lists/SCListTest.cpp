// Stacked component lists built from descriptions by the real builder, clicked through
// the window's peer and driven by keys tapped through the X server.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "FakeKeyboard.h"
#include "InjectedMouse.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "widgets/lists/SCList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace
{
constexpr juce::uint32 kActive = 0xFF2040A0u;
constexpr juce::uint32 kIdle = 0xFF101010u;

class SCListTest : public TestSupport::BuilderTest
{
protected:
    // Items 20 px high, numbered from 1; item 2 has a clean button.
    bool BuildList(int inItems, const std::string& inAttributes)
    {
        std::string items;
        for (int number = 1; number <= inItems; ++number)
        {
            const std::string title = "L_Item_" + std::to_string(number);
            items += "<smartcomponent title=\"" + title + "\" x=\"0\" y=\"" + std::to_string(25 * (number - 1))
                     + "\" w=\"200\" h=\"20\" bg-color=\"0xFF101010\">";
            if (number == 2)
                items += "<smartcomponent title=\"" + title + "_Clean\" x=\"180\" y=\"0\" w=\"20\" h=\"20\"/>";
            items += "</smartcomponent>";
        }
        const bool built
            = BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"><sclist title=\"L\" x=\"0\" y=\"0\" "
                        "w=\"200\" h=\"290\" "
                        + inAttributes + ">" + items + "</sclist></components></rootnode>");
        mList = built ? Component<SCList>("L") : nullptr;
        if (mList != nullptr)
            Record();
        return mList != nullptr;
    }

    void Record()
    {
        Connect("SCList_LastActive", mAnnounced);
        Connect("SCList_CleanItem", mCleaned);
    }

    void Connect(const std::string& inName, std::vector<int>& outIndexes)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mList->GetSignal(inName, entry)) << inName;
        boost::any_cast<boost::signals2::signal<void(const std::string&, int)>*>(entry.mValue)
            ->connect([&outIndexes](const std::string& inList, int inIndex) {
                EXPECT_EQ(inList, "L");
                outIndexes.push_back(inIndex);
            });
    }

    // A click on item i (from 0), with the keys given held.
    void Click(TestSupport::InjectedMouse& ioMouse, int inIndex, juce::ModifierKeys inKeys = {})
    {
        const juce::Rectangle<int> bounds = mList->GetItem(static_cast<std::size_t>(inIndex))->getBounds();
        const float x = 20.0f;
        const auto y = static_cast<float>(bounds.getCentreY());
        // Keys held reach mouse events through the toolkit's current modifiers.
        juce::ModifierKeys::currentModifiers = inKeys;
        ioMouse.Send(x, y, inKeys.withFlags(TestSupport::InjectedMouse::kLeft));
        ioMouse.Send(x, y, inKeys);
        juce::ModifierKeys::currentModifiers = {};
        ioMouse.Pause();
    }

    std::vector<juce::uint32> Colours() const
    {
        std::vector<juce::uint32> colours;
        for (std::size_t index = 0; index < mList->GetItemCount(); ++index)
            colours.push_back(mList->GetItem(index)->GetBackgroundColour().getARGB());
        return colours;
    }

    std::vector<int> Tops() const
    {
        std::vector<int> tops;
        for (std::size_t index = 0; index < mList->GetItemCount(); ++index)
            tops.push_back(mList->GetItem(index)->getY());
        return tops;
    }

    SCList* mList = nullptr;
    std::vector<int> mAnnounced;
    std::vector<int> mCleaned;
};

const juce::ModifierKeys kCtrl{juce::ModifierKeys::ctrlModifier};
const juce::ModifierKeys kShift{juce::ModifierKeys::shiftModifier};
} // namespace

TEST_F(SCListTest, StacksTheNumberedItemsAndClosesTheGapOfAHiddenOne)
{
    ASSERT_TRUE(BuildList(4, "fit-on-child-resize=\"1\"")) << Failure();
    EXPECT_EQ(mList->GetItemCount(), 4u);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 25, 50, 75}));

    mList->ReorganizeToFit(0);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 20, 40, 60}));
    EXPECT_EQ(mList->getHeight(), 80);
    EXPECT_EQ(mList->GetItem(0)->getWidth(), 200);

    mList->GetItem(1)->setVisible(false);
    EXPECT_EQ(mList->GetVisibleCount(), 3u);
    mList->ReorganizeToFit(0);
    EXPECT_EQ(mList->GetItem(2)->getY(), 20);
    EXPECT_EQ(mList->GetItem(3)->getY(), 40);
    EXPECT_EQ(mList->getHeight(), 60);

    // A taller item pushes the ones below it down.
    mList->GetItem(0)->setSize(200, 35);
    EXPECT_EQ(mList->GetItem(2)->getY(), 35);
    EXPECT_EQ(mList->getHeight(), 75);

    TestSupport::LogCapture log;
    mList->ReorganizeToFit(6);
    EXPECT_EQ(mList->getHeight(), 75);
    EXPECT_EQ(mList->GetItem(3)->getY(), 55);
    std::string logged;
    for (const auto& line : log.mEntries)
        logged += line.mMessage;
    EXPECT_THAT(logged, HasSubstr("SCList: ReorganizeToFit called with invalid index 6 (size = 4)"));
}

TEST_F(SCListTest, AddedItemsStackBelowAndANullOneIsRefused)
{
    ASSERT_TRUE(BuildList(2, "fit-on-child-resize=\"1\"")) << Failure();
    mList->ReorganizeToFit(0);
    auto* added = new SmartComponent("Added");
    added->setSize(50, 25);
    mList->AddItem(added);
    EXPECT_EQ(added->getBounds(), juce::Rectangle<int>(0, 40, 200, 25));
    EXPECT_EQ(added->getParentComponent(), mList);
    EXPECT_EQ(mList->getHeight(), 65);

    TestSupport::LogCapture log;
    mList->AddItem(nullptr);
    EXPECT_EQ(mList->GetItemCount(), 3u);
    std::string logged;
    for (const auto& line : log.mEntries)
        logged += line.mMessage;
    EXPECT_THAT(logged, HasSubstr("Attemp to insert a nullptr in SCList L_Listener"));
}

TEST_F(SCListTest, ClicksSelectOneOrARangeHighlightTheSelectionAndCleanButtonsReportTheirItem)
{
    ASSERT_TRUE(BuildList(6, "active-color=\"0xFF2040A0\"")) << Failure();
    TestSupport::InjectedMouse mouse(mRoot);

    Click(mouse, 2);
    EXPECT_THAT(mList->GetHistory(), ElementsAre(2));
    EXPECT_THAT(mAnnounced, ElementsAre(2));

    // A Shift-click selects the range and keeps announcing its anchor.
    Click(mouse, 5, kShift);
    EXPECT_THAT(mList->GetHistory(), UnorderedElementsAre(2, 3, 4, 5));
    EXPECT_EQ(mList->GetLastActiveIndex(), 2);
    EXPECT_THAT(mAnnounced, ElementsAre(2, 2));
    EXPECT_EQ(Colours(), (std::vector<juce::uint32>{kIdle, kIdle, kActive, kActive, kActive, kActive}));

    // A Ctrl-click on the anchor hands the last active role to the newest remaining.
    Click(mouse, 2, kCtrl);
    EXPECT_THAT(mList->GetHistory(), ElementsAre(3, 4, 5));
    EXPECT_EQ(mList->GetLastActiveIndex(), 5);
    EXPECT_THAT(mAnnounced, ElementsAre(2, 2, 5));

    Click(mouse, 0);
    EXPECT_THAT(mList->GetHistory(), ElementsAre(0));
    EXPECT_EQ(Colours(), (std::vector<juce::uint32>{kActive, kIdle, kIdle, kIdle, kIdle, kIdle}));

    mouse.Click(190, 35);
    EXPECT_THAT(mCleaned, ElementsAre(1));
    EXPECT_THAT(mList->GetHistory(), ElementsAre(0));
}

TEST_F(SCListTest, CtrlClickOnTheOnlySelectionEmptiesItSilentlyOnlyWhenAllowed)
{
    struct Case
    {
        const char* mAllowEmpty;
        std::vector<int> mHistory;
        int mLastActive;
    };
    for (const Case& entry : {Case{"0", {1}, 1}, Case{"1", {}, -1}})
    {
        ASSERT_TRUE(BuildList(3, std::string("allow-empty-selection=\"") + entry.mAllowEmpty + "\"")) << Failure();
        mAnnounced.clear();
        TestSupport::InjectedMouse mouse(mRoot);
        Click(mouse, 1);
        Click(mouse, 1, kCtrl);
        EXPECT_EQ(mList->GetHistory(), entry.mHistory) << entry.mAllowEmpty;
        EXPECT_EQ(mList->GetLastActiveIndex(), entry.mLastActive) << entry.mAllowEmpty;
        EXPECT_THAT(mAnnounced, ElementsAre(1)) << entry.mAllowEmpty;
    }
}

TEST_F(SCListTest, SelectionOptionsAndTheSlotSteerTheLastActiveItem)
{
    // Without multiple selection a Ctrl-click is a plain click; with the older order
    // the first Ctrl-clicked item stays the last active one.
    ASSERT_TRUE(BuildList(4, "allow-multiple-selection=\"0\"")) << Failure();
    {
        TestSupport::InjectedMouse mouse(mRoot);
        Click(mouse, 0);
        Click(mouse, 2, kCtrl);
        EXPECT_THAT(mList->GetHistory(), ElementsAre(2));
    }
    ASSERT_TRUE(BuildList(4, "multi-select-order=\"1\"")) << Failure();
    {
        TestSupport::InjectedMouse mouse(mRoot);
        Click(mouse, 0);
        Click(mouse, 2, kCtrl);
        EXPECT_THAT(mList->GetHistory(), ElementsAre(0, 2));
        EXPECT_EQ(mList->GetLastActiveIndex(), 0);
    }
    mAnnounced.clear();
    SignalSlotEntry slot;
    ASSERT_TRUE(mList->GetSlot("SCList_UpdateLastActive", slot));
    boost::any_cast<std::function<void(int)>>(slot.mValue)(3);
    EXPECT_THAT(mList->GetHistory(), ElementsAre(3));
    EXPECT_THAT(mAnnounced, ElementsAre(3));

    mList->SetLastActive(10, false);
    EXPECT_EQ(mList->GetLastActiveIndex(), 4);
    EXPECT_EQ(mList->GetLastActiveItem(), nullptr);
}

TEST_F(SCListTest, ArrowAndPageKeysMoveTheSelectionWithinTheCountedItems)
{
    TestSupport::DisplayFocusLock focusLock;
    TestSupport::FakeKeyboard keyboard;
    if (!keyboard.IsAvailable())
        GTEST_SKIP() << "the display offers no XTest extension";
    struct Case
    {
        int mItems;
        int mStart;
        const char* mKey;
        int mExpected;
    };
    const std::vector<Case> cases{
        {5, 0, "Next", 1}, {11, 0, "Next", 2}, {11, 5, "Prior", 3}, {5, 0, "Up", 0},
        {5, 4, "Down", 4}, {5, 2, "Down", 3}, {11, 1, "Prior", 0},
    };
    for (const Case& entry : cases)
    {
        ASSERT_TRUE(BuildList(entry.mItems, "")) << Failure();
        TestSupport::InjectedMouse mouse(mRoot);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        mList->grabKeyboardFocus();
        Click(mouse, entry.mStart);
        mAnnounced.clear();
        ASSERT_TRUE(keyboard.Tap(entry.mKey));
        for (int wait = 0; wait < 50 && mAnnounced.empty(); ++wait)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        EXPECT_THAT(mAnnounced, ElementsAre(entry.mExpected)) << entry.mItems << " " << entry.mKey;
        EXPECT_THAT(mList->GetHistory(), ElementsAre(entry.mExpected)) << entry.mItems << " " << entry.mKey;
    }
}

TEST_F(SCListTest, ADeletedItemLeavesNoSurvivorCallingBackIntoTheList)
{
    ASSERT_TRUE(BuildList(3, "fit-on-child-resize=\"1\"")) << Failure();
    auto* added = new SmartComponent("Added");
    added->setSize(200, 20);
    mList->AddItem(added);
    // One item leaves the list's tree and outlives it.
    std::unique_ptr<SmartComponent> survivor(mList->RemoveChild("L_Item_1"));
    mList->removeChildComponent(survivor.get());

    delete mList->RemoveChild("L_Item_2");
    EXPECT_EQ(mList->GetItemCount(), 0u);
    EXPECT_THAT(mList->GetHistory(), IsEmpty());

    Reset();
    mList = nullptr;
    survivor->setSize(200, 40);
    survivor->setVisible(false);
    survivor.reset();
}
