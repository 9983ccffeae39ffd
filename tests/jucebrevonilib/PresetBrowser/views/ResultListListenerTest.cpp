#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "SoundStore/StoreResultList.h"

#include "ResultListTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
using Log = std::vector<std::string>;

using TestSupport::RowsText;

// Writes every call into the shared log, prefixed with its own tag.
class RecordingListener : public PresetBrowserResultList::IListener, public PresetBrowserResultListHeader::IListener
{
public:
    void Attach(Log* ioLog, std::string inTag)
    {
        mLog = ioLog;
        mTag = std::move(inTag);
    }

    void OnRowClicked(int32_t inRow, bool inSingle) override
    {
        Add("click " + std::to_string(inRow) + (inSingle ? " single" : " double"));
    }
    void OnDeleteKeyPressed(const std::vector<int32_t>& inRows) override { Add("delete " + RowsText(inRows)); }
    void OnSelectionChanged(const std::vector<int32_t>& inRows) override { Add("selection " + RowsText(inRows)); }
    void OnHoveredRowChanged(int32_t inRow) override { Add("hover " + std::to_string(inRow)); }
    void OnFavouriteToggled(int32_t inRow, const SBrowserRow& inRecord) override
    {
        Add("favourite " + std::to_string(inRow) + "=" + std::to_string(inRecord.mFavourite));
    }
    void OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption) override
    {
        Add("option " + std::to_string(inColumn) + "/" + std::to_string(inOption));
    }
    void OnSortRequested(uint64_t inColumn, uint64_t inOption, bool inAscending) override
    {
        Add("sort " + std::to_string(inColumn) + "/" + std::to_string(inOption) + (inAscending ? " up" : " down"));
    }
    void OnFavouritesFilterToggled(bool inOn) override { Add(std::string("favourites ") + (inOn ? "on" : "off")); }

private:
    void Add(const std::string& inText) { mLog->push_back(mTag + inText); }

    Log* mLog = nullptr;
    std::string mTag;
};

// Implements only what every result-list listener must.
class BaseOnlyListener : public ResultList::IListener, public ResultListHeader::IListener
{
public:
    explicit BaseOnlyListener(Log& ioLog) : mLog(ioLog) {}
    void OnRowClicked(int32_t inRow, bool) override { mLog.push_back("base click " + std::to_string(inRow)); }
    void OnDeleteKeyPressed(const std::vector<int32_t>&) override { mLog.push_back("base delete"); }
    void OnColumnOptionChosen(uint64_t, uint64_t) override { mLog.push_back("base option"); }
    void OnSortRequested(uint64_t, uint64_t, bool) override { mLog.push_back("base sort"); }

private:
    Log& mLog;
};

SBrowserRow Row(const std::string& inName, bool inAllowed = true)
{
    return TestSupport::BrowserRow(inName, inAllowed);
}

class ResultListTest : public testing::Test
{
protected:
    ResultListTest() : mList("PRL Body", {})
    {
        mList.SetRows({Row("Alpha"), Row("Beta"), Row(""), Row("Delta", false), Row("Echo")});
        mListener.Attach(&mLog, "");
        mList.AddListener(&mListener);
    }

    // A release at inTime (ms), then the click timer firing.
    void Click(int32_t inRow, juce::ModifierKeys inModifiers = {}, int64_t inTime = 1000)
    {
        mList.HandleRelease(inRow, inModifiers, 5.0f, inTime);
        mList.timerCallback(ResultList::kClickTimer);
    }

    PresetBrowserResultList mList;
    RecordingListener mListener;
    Log mLog;
};
} // namespace

TEST(ResultListListeners, EveryNotificationVisitsListenersInAscendingAddressOrder)
{
    Log log;
    std::array<RecordingListener, 2> listeners;
    listeners[0].Attach(&log, "low ");
    listeners[1].Attach(&log, "high ");
    PresetBrowserResultList list("PRL Body", {});
    list.SetRows({Row("Alpha")});
    PresetBrowserResultListHeader header("PRL Header", {});
    // Registered high address first: the set still calls the lower address first.
    list.AddListener(&listeners[1]);
    list.AddListener(&listeners[0]);
    header.AddListener(&listeners[1]);
    header.AddListener(&listeners[0]);

    list.NotifyRowClicked(0, true);
    list.NotifyDeleteKeyPressed({});
    list.NotifySelectionChanged({0});
    list.NotifyHoveredRowChanged(-1);
    list.ToggleFavourite(0);
    header.OnSortButtonClicked(1);
    header.OnOptionMenuResult(0, 2);
    header.OnFavouritesButtonClicked(true);

    EXPECT_EQ(log, (Log{"low click 0 single", "high click 0 single", "low delete []", "high delete []",
                        "low selection [0]", "high selection [0]", "low hover -1", "high hover -1",
                        "low favourite 0=1", "high favourite 0=1", "low sort 1/0 up", "high sort 1/0 up",
                        "low option 0/1", "high option 0/1", "low favourites on", "high favourites on"}));
}

TEST(ResultListListeners, RegistrationIsASetAndRemovingAStrangerChangesNothing)
{
    Log log;
    RecordingListener listener;
    RecordingListener stranger;
    listener.Attach(&log, "");
    PresetBrowserResultList list("PRL Body", {});
    PresetBrowserResultListHeader header("PRL Header", {});

    list.AddListener(&listener);
    list.AddListener(&listener);
    header.AddListener(&listener);
    header.AddListener(&listener);
    list.RemoveListener(&stranger);
    header.RemoveListener(&stranger);
    EXPECT_EQ(list.GetListenerCount(), 1u);
    EXPECT_EQ(header.GetListenerCount(), 1u);

    list.RemoveListener(&listener);
    header.RemoveListener(&listener);
    list.NotifyRowClicked(0, true);
    header.OnSortButtonClicked(0);
    EXPECT_TRUE(log.empty());
}

TEST(ResultListListeners, BaseOnlyListenersHearBaseNotificationsAndMissTheExtendedOnes)
{
    Log log;
    BaseOnlyListener listener(log);
    PresetBrowserResultList list("PRL Body", {});
    list.SetRows({Row("Alpha")});
    PresetBrowserResultListHeader header("PRL Header", {});
    list.AddListener(&listener);
    header.AddListener(&listener);

    list.NotifyRowClicked(0, true);
    list.NotifySelectionChanged({0});
    list.NotifyHoveredRowChanged(0);
    list.ToggleFavourite(0);
    header.OnFavouritesButtonClicked(false);
    header.OnSortButtonClicked(0);

    EXPECT_EQ(log, (Log{"base click 0", "base sort"}));
    EXPECT_EQ(list.GetRows()[0].mFavourite, 1);
}

TEST_F(ResultListTest, ClicksSelectTheRowThenReportIt)
{
    Click(1);
    mList.HandleRelease(4, {}, 5.0f, 5000);
    mList.HandleRelease(4, {}, 5.0f, 5200);
    int doubleClicks = 0;
    mList.GetListDoubleClickedSignal().connect([&doubleClicks] { ++doubleClicks; });
    mList.timerCallback(ResultList::kClickTimer);
    Click(0, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));

    EXPECT_EQ(mLog, (Log{"selection [1]", "click 1 single", "selection [4]", "click 4 double"}));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int32_t>{4}));
}

TEST_F(ResultListTest, RowsWithoutANameOrNotAllowedIgnoreClicks)
{
    Click(2);
    Click(3);
    mList.HandleRelease(3, {}, 5.0f, 100);
    mList.HandleRelease(3, {}, 5.0f, 200);
    mList.timerCallback(ResultList::kClickTimer);
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(mList.GetSelectedRows().empty());
}

TEST_F(ResultListTest, CtrlTogglesAndShiftSelectsARangeWithoutARowClick)
{
    Click(1);
    mLog.clear();
    Click(4, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    Click(1, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    Click(2, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(mLog, (Log{"selection [1,4]", "selection [4]", "selection [2,3,4]"}));
}

TEST_F(ResultListTest, DeleteKeyReportsTheSelectionEvenWhenEmpty)
{
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    mList.SetSelectedRows({4, 0});
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(mLog, (Log{"delete []", "delete [4,0]"}));
}

TEST(StoreResultListTest, OneRowAtATimeAndTheDeleteKeyIsNotTaken)
{
    Log log;
    RecordingListener listener;
    listener.Attach(&log, "");
    StoreResultList list("Store PRL Body", {});
    list.SetRows(std::vector<StoreResultListRow>(3, StoreResultListRow{"Pad", "", "", "", "", "", 0, true}));
    list.AddListener(&listener);

    EXPECT_FALSE(list.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    list.HandleRelease(0, {}, 5.0f, 1000);
    list.timerCallback(ResultList::kClickTimer);
    list.HandleRelease(2, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier), 5.0f, 3000);
    list.timerCallback(ResultList::kClickTimer);
    EXPECT_EQ(log, (Log{"selection [0]", "click 0 single", "selection [2]", "click 2 single"}));
}

TEST_F(ResultListTest, ArrowKeysWrapAndActLikeASingleClickWhenTheTimerFires)
{
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(mList.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mList.GetSelectedRows(), (std::vector<int32_t>{4}));
    mList.timerCallback(ResultList::kClickTimer);
    EXPECT_EQ(mLog, (Log{"selection [4]", "click 4 single"}));
}

TEST_F(ResultListTest, HoverReportsMovesAndOneLeaveAfterAMove)
{
    mList.HandlePointerLeft();
    mList.HandlePointerAt(1);
    mList.HandlePointerAt(1);
    mList.HandlePointerAt(4);
    mList.HandlePointerAt(ResultList::kNoRow);
    mList.HandlePointerLeft();
    mList.HandlePointerLeft();
    EXPECT_EQ(mLog, (Log{"hover 1", "hover 4", "hover -1", "hover -1"}));
}

TEST(ResultListHeaderTest, SortKeepsTheFlagOfANewColumnAndInvertsItOnTheActiveOne)
{
    Log log;
    RecordingListener listener;
    listener.Attach(&log, "");
    PresetBrowserResultListHeader header("PRL Header", {});
    header.AddListener(&listener);
    header.GetColumn(1).mUp = false;

    header.OnSortButtonClicked(1);
    EXPECT_EQ(header.GetActiveColumn(), 1u);
    header.OnSortButtonClicked(1);
    EXPECT_TRUE(header.GetColumn(1).mUp);
    EXPECT_EQ(log, (Log{"sort 1/0 down", "sort 1/0 up"}));
}

TEST(ResultListHeaderTest, ChosenOptionIsStoredBeforeListenersHearAndDismissingSaysNothing)
{
    Log log;
    RecordingListener listener;
    listener.Attach(&log, "");
    PresetBrowserResultListHeader header("PRL Header", {});
    header.AddListener(&listener);

    header.OnOptionMenuResult(1, 0);
    header.OnOptionMenuResult(1, 2);
    header.OnSortButtonClicked(1);

    EXPECT_EQ(header.GetColumn(1).mSelectedOption, 1u);
    EXPECT_EQ(header.GetColumn(1).mCurrentOptionText, "Designer");
    EXPECT_EQ(log, (Log{"option 1/1", "sort 1/1 up"}));
}

TEST(ResultListHeaderTest, SetOptionsSelectsTheFirstNameAndAnEmptyListKeepsTheSelection)
{
    PresetBrowserResultListHeader header("PRL Header", {});
    ColumnDesc& column = header.GetColumn(1);
    header.SetColumnOption(1, 1);
    column.SetOptions({"Bank", "Instrument"});
    EXPECT_EQ(column.mSelectedOption, 0u);
    EXPECT_EQ(column.mCurrentOptionText, "Bank");

    header.SetColumnOption(1, 1);
    column.SetOptions(column.mOptions);
    EXPECT_EQ(column.mCurrentOptionText, "Bank");

    header.SetColumnOption(1, 1);
    column.SetOptions({});
    EXPECT_TRUE(column.mOptions.empty());
    EXPECT_EQ(column.mSelectedOption, 1u);
    EXPECT_EQ(column.mCurrentOptionText, "Instrument");
    header.SetColumnOption(7, 0);
}

TEST(PresetBrowserResultListTest, ClearDragInfoLeavesAnEmptyAllowedRow)
{
    SBrowserRow row = Row("Alpha", false);
    row.mFavourite = 1;
    row.mFeatured = 1;
    row.mPlayerMulti = 1;
    PresetBrowserResultList::ClearDragInfo(row);
    EXPECT_EQ(row, SBrowserRow{});
    EXPECT_TRUE(row.mFirstColumnText.empty() && row.mSecondColumnText.empty());
    EXPECT_EQ(row.mAllowed, 1);
    EXPECT_EQ(row.mFavourite + row.mFeatured + row.mPlayerMulti, 0);
}
