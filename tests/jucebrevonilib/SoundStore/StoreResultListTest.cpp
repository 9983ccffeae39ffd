// The store's preset list and its header built by the real builder: the row model,
// the blank row of a new list, rows that may not be clicked, and the four columns.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "SoundStore/StoreResultList.h"
#include "SoundStore/StoreResultListHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
const std::string kLook = R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" )"
                          R"(header-color="0xFF00FF00" bar-color="0xFF00C000" font="Roboto" fontsize-title="14" )"
                          R"(fontsize="16" scrollbar-width="6" row-height="20" bg-hover-color="0xFF101010" )"
                          R"(bg-active-color="0xFF101010" text-hover-color="0xFFE0E0E0" )"
                          R"(text-active-color="0xFFE0E0E0" text-color-grey="0xFFE0E0E0" )";

class ClickLog : public ResultList::IListener
{
public:
    void OnRowClicked(int32_t inRow, bool) override { mClicks.push_back(inRow); }
    void OnDeleteKeyPressed(const std::vector<int32_t>&) override {}

    std::vector<int32_t> mClicks;
};

StoreResultListRow Row(const std::string& inName, bool inAllowed)
{
    return {inName, "Pads", "Bass", "Ann", "Tarsine", "/presets/" + inName + ".tpreset", 12, inAllowed};
}

// The brightest green channel of a row's name column.
int BrightestText(const juce::Image& inPicture, int inRow)
{
    int brightest = 0;
    for (int y = inRow * 20; y < inRow * 20 + 19; ++y)
        for (int x = 0; x < 280; ++x)
            brightest = std::max(brightest, static_cast<int>(inPicture.getPixelAt(x, y).getGreen()));
    return brightest;
}

class StorePresetListTest : public TestSupport::BuilderTest
{
protected:
    StorePresetListTest() { UseResources(TARSINE_RESOURCES_DIR); }

    void SetUp() override
    {
        mRoot.setSize(1000, 300);
        ASSERT_TRUE(BuildText(R"(<rootnode><components x="0" y="0" w="1000" h="300">)"
                              R"(<storeresultlistheader title="Store PRL Header" x="0" y="0" w="1000" h="30")"
                              + kLook + R"(/><storeresultlist title="Store PRL Body" x="0" y="30" w="1000" h="200")"
                              + kLook + "/></components></rootnode>"))
            << Failure();
        mList = Component<StoreResultList>("Store PRL Body");
        mHeader = Component<StoreResultListHeader>("Store PRL Header");
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mHeader, nullptr);
        mList->AddListener(&mLog);
    }

    // A release on the row, and the click it starts handled at once.
    void Click(TestSupport::InjectedMouse& ioMouse, int32_t inRow)
    {
        ioMouse.Click(100.0f, 30.0f + 20.0f * static_cast<float>(inRow) + 10.0f);
        ioMouse.Pause();
        mList->timerCallback(ResultList::kClickTimer);
    }

    StoreResultList* mList = nullptr;
    StoreResultListHeader* mHeader = nullptr;
    ClickLog mLog;
};
} // namespace

TEST_F(StorePresetListTest, ANewListShowsOneBlankRowThatNoClickReaches)
{
    EXPECT_EQ(mList->GetRowCount(), 1);
    for (int column = 0; column <= 5; ++column)
        EXPECT_EQ(mList->GetRowText(0, column), "") << column;
    EXPECT_FALSE(mList->IsRowSelectable(0));

    TestSupport::InjectedMouse mouse(mRoot);
    Click(mouse, 0);
    EXPECT_TRUE(mLog.mClicks.empty());
    EXPECT_TRUE(mList->GetSelectedRows().empty());
}

TEST_F(StorePresetListTest, ColumnsGiveNameDesignerInstrumentTypeAndPackAndNothingElse)
{
    mList->SetRows({Row("Glass", true)});
    struct Case
    {
        int32_t mRow;
        int mColumn;
        const char* mText;
    };
    const Case cases[] = {{0, 0, "Glass"}, {0, 1, "Ann"}, {0, 2, "Tarsine"}, {0, 3, "Bass"}, {0, 4, "Pads"},
                          {0, 5, ""},      {0, -1, ""},   {-1, 0, ""},       {1, 0, ""},     {-1, 4, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(mList->GetRowText(c.mRow, c.mColumn), c.mText) << c.mRow << "/" << c.mColumn;
    EXPECT_TRUE(mList->IsRowSelectable(0));
    for (const int32_t row : {-1, 1})
        EXPECT_FALSE(mList->IsRowSelectable(row)) << row;
}

TEST_F(StorePresetListTest, ARowThatIsNotAllowedIsDimmedAndItsClickIsNotReported)
{
    mList->SetRows({Row("Glass", true), Row("Glass", false)});
    const juce::Image picture = mList->createComponentSnapshot(mList->getLocalBounds());
    const int allowed = BrightestText(picture, 0);
    const int dimmed = BrightestText(picture, 1);
    EXPECT_GT(allowed, 0xC0);
    // Half the text's alpha over the dark background.
    EXPECT_NEAR(dimmed, (0xE0 + 0x10) / 2, 0x18) << allowed;

    TestSupport::InjectedMouse mouse(mRoot);
    Click(mouse, 1);
    EXPECT_TRUE(mLog.mClicks.empty());
    Click(mouse, 0);
    EXPECT_EQ(mLog.mClicks, (std::vector<int32_t>{0}));
    // One row at a time.
    Click(mouse, 0);
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int32_t>{0}));
}

TEST_F(StorePresetListTest, TheListAndItsHeaderShareFourColumnsUnderTheirNames)
{
    mList->UpdateChildrenBounds();
    mHeader->UpdateChildrenBounds();
    // x, width, text x for 1000 pixels without padding.
    const std::array<std::array<int, 3>, 4> expected{{{0, 280, 5}, {280, 240, 280}, {520, 240, 520}, {760, 240, 760}}};
    const std::array<const char*, 4> names{"Name", "Designer", "Instrument", "Type"};
    ASSERT_EQ(mList->GetColumns().size(), 4u);
    ASSERT_EQ(mHeader->GetColumnCount(), 4u);
    for (std::size_t column = 0; column < 4; ++column)
    {
        for (const ColumnDesc* desc : {&mList->GetColumns()[column], &mHeader->GetColumn(column)})
        {
            EXPECT_EQ(desc->mX, expected[column][0]) << column;
            EXPECT_EQ(desc->mWidth, expected[column][1]) << column;
            EXPECT_EQ(desc->mTextX, expected[column][2]) << column;
            EXPECT_EQ(desc->mJustification, 33) << column;
        }
        EXPECT_EQ(mHeader->GetColumn(column).mOptions, std::vector<std::string>{names[column]}) << column;
        EXPECT_EQ(mHeader->GetColumn(column).mCurrentOptionText, names[column]) << column;
    }
    EXPECT_EQ(mHeader->GetTitle(), "");
}
