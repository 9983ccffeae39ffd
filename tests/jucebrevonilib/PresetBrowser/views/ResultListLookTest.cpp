// Result lists and their headers built from descriptions by the real builder: the
// look record, the rows' geometry, selection, scrolling and what they paint.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "ResultListTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "SoundStore/StoreResultList.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ResultListAttributes.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;

namespace
{
using Log = std::vector<std::string>;

const juce::Colour kBackground{0xFF101010};
const juce::Colour kText{0xFFE0E0E0};
const juce::Colour kActiveBackground{0xFF0000C0};
const juce::Colour kBar{0xFF00C000};
const juce::Colour kHeaderLabel{0xFF00FF00};

// Everything but the keys a test leaves out or overrides.
std::string LookAttributes()
{
    return R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" header-color="0xFF00FF00" )"
           R"(bar-color="0xFF00C000" font="Roboto" fontsize-title="14" fontsize="16" scrollbar-width="6" )"
           R"(row-height="20" bg-hover-color="0xFF303030" bg-active-color="0xFF0000C0" )"
           R"(text-hover-color="0xFFFFFF00" text-active-color="0xFFFFFFFF" text-color-grey="0xFF808080" )";
}

// Builds the result lists and headers from elements of their own, so that the preset
// views come without a browser controller.
class ResultListBuilder : public TestSupport::WiredBuilder
{
public:
    using WiredBuilder::WiredBuilder;

    SmartComponent* CreateCustomComponent(Brevoni::XMLNode* inElement, const std::string& inTitle) override
    {
        const std::string name = inElement->name();
        if (name != "plainpresetlist" && name != "plainpresetlistheader")
            return WiredBuilder::CreateCustomComponent(inElement, inTitle);
        const ResultListAttributes look = ReadResultListAttributes(*inElement, inTitle, GetContext());
        if (name == "plainpresetlist")
            return new PresetBrowserResultList(inTitle, look);
        return new PresetBrowserResultListHeader(inTitle, look);
    }
};

class RecordingListener : public ResultList::IListener, public ResultListHeader::IListener
{
public:
    void OnRowClicked(int32_t inRow, bool inSingle) override
    {
        mLog.push_back("click " + std::to_string(inRow) + (inSingle ? " single" : " double"));
    }
    void OnDeleteKeyPressed(const std::vector<int32_t>&) override { mLog.push_back("delete"); }
    void OnSelectionChanged(const std::vector<int32_t>& inRows) override
    {
        mLog.push_back("selection " + TestSupport::RowsText(inRows));
    }
    void OnHoveredRowChanged(int32_t inRow) override { mLog.push_back("hover " + std::to_string(inRow)); }
    void OnColumnOptionChosen(uint64_t inColumn, uint64_t inOption) override
    {
        mLog.push_back("option " + std::to_string(inColumn) + "/" + std::to_string(inOption));
    }
    void OnSortRequested(uint64_t inColumn, uint64_t, bool inUp) override
    {
        mLog.push_back("sort " + std::to_string(inColumn) + (inUp ? " up" : " down"));
    }

    Log mLog;
};

SBrowserRow Row(const std::string& inName, bool inAllowed = true)
{
    return TestSupport::BrowserRow(inName, inAllowed);
}

bool Near(juce::Colour inActual, juce::Colour inExpected)
{
    return std::abs(inActual.getRed() - inExpected.getRed()) <= 2
           && std::abs(inActual.getGreen() - inExpected.getGreen()) <= 2
           && std::abs(inActual.getBlue() - inExpected.getBlue()) <= 2;
}

// The brightest red channel inside an area of a picture.
int BrightestRed(const juce::Image& inImage, juce::Rectangle<int> inArea)
{
    int brightest = 0;
    for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
        for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            brightest = std::max(brightest, static_cast<int>(inImage.getPixelAt(x, y).getRed()));
    return brightest;
}

void CallTextSlot(Slots& ioOwner, const std::string& inName, const std::string& inText)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(inText);
}

class ResultListLookTest : public TestSupport::BuilderTest
{
protected:
    ResultListLookTest() { UseResources(TARSINE_RESOURCES_DIR); }

    bool BuildElements(const std::string& inElements)
    {
        const std::filesystem::path path = TestSupport::UniqueTempPath("description-").string() + "_gui.xml";
        // The preset views look up the search bar and the message popup of the panel.
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" << inElements
                            << R"(<smartcomponent title="searchbar" x="398" y="298" w="1" h="1"/>)"
                            << R"(<smartcomponent title="MessagePopup" x="399" y="299" w="1" h="1"/>)"
                            << "</components></rootnode>";
        Reset();
        auto builder = std::make_unique<ResultListBuilder>(&mPresets, &mMidi, &mRoot, 0);
        mBuilder = std::move(builder);
        const bool built = mBuilder->BuildUI(path.string(), "", false);
        std::filesystem::remove(path);
        return built;
    }

    PresetBrowserResultList& BuildList(const std::string& inExtra = "padding-x=\"0.05\"")
    {
        EXPECT_TRUE(BuildElements(R"(<plainpresetlist title="Results" x="0" y="0" w="200" h="100")"
                                  + LookAttributes() + inExtra + "/>"))
            << mBuilder->GetLastError();
        auto* list = Component<PresetBrowserResultList>("Results");
        EXPECT_NE(list, nullptr);
        list->AddListener(&mListener);
        return *list;
    }

    static void TwoColumns(std::vector<ColumnDesc>& ioColumns)
    {
        ioColumns.resize(2);
        ioColumns[0].mWidthFraction = 0.5f;
        ioColumns[1].mWidthFraction = 0.5f;
    }

    RecordingListener mListener;
};
} // namespace

TEST(ResultListAttributesTest, KeysAreReadInOrderWithTheirDefaults)
{
    struct Case
    {
        std::vector<std::string> mLeftOut;
        std::string mFailure;
    };
    const Case cases[] = {
        {{"bar-color"}, "Results: Attribute (bar-color) required not defined"},
        // The first missing key stops the reading.
        {{"bar-color", "header-color"}, "Results: Attribute (header-color) required not defined"},
        {{"row-height"}, "Results: Attribute (row-height) required not defined"},
        {{"font"}, "Results: Attribute (font) required not defined"},
        {{}, ""},
    };
    for (const Case& entry : cases)
    {
        std::string element = "<list" + LookAttributes() + "/>";
        for (const std::string& key : entry.mLeftOut)
        {
            const std::size_t at = element.find(" " + key + "=") + 1;
            element.erase(at, element.find('"', element.find('"', at) + 1) - at + 1);
        }
        Brevoni::XMLDocument document;
        std::string text = element;
        document.parse<0>(text.data());
        Brevoni::UIBuildContext context;
        try
        {
            const ResultListAttributes look = ReadResultListAttributes(*document.first_node(), "Results", context);
            EXPECT_EQ(entry.mFailure, "") << element;
            EXPECT_EQ(look.mTitleFontName, "Roboto");
            EXPECT_EQ(look.mPaddingX, 0.0f);
            EXPECT_EQ(look.mRowHeight, 20.0f);
            EXPECT_EQ(look.mBarColour, kBar);
            EXPECT_TRUE(look.mNonClickableIcon.empty());
        }
        catch (const Brevoni::CException& error)
        {
            EXPECT_EQ(TestSupport::MessageOf(error), entry.mFailure);
        }
    }
}

TEST(ResultListAttributesTest, TitleFontPaddingAndIconWithConstants)
{
    std::string text = "<list" + LookAttributes() + R"(font-title="Roboto Condensed" padding-x="0.6" )"
                       + R"(non-clickable-icon="LOCK!"/>)";
    Brevoni::XMLDocument document;
    document.parse<0>(text.data());
    Brevoni::UIBuildContext context;
    context.mStringConstants["LOCK"] = "\xEF\x80\xA3";
    const ResultListAttributes look = ReadResultListAttributes(*document.first_node(), "Results", context);
    EXPECT_EQ(look.mTitleFontName, "Roboto Condensed");
    EXPECT_FLOAT_EQ(look.mPaddingX, 0.6f);
    EXPECT_EQ(look.mNonClickableIcon, "\xEF\x80\xA3!");
}

TEST(ColumnLayoutTest, FractionsOfTheAvailableWidthFromTheStart)
{
    std::vector<ColumnDesc> columns(3);
    const float widths[] = {0.5f, 0.38f, 0.3f};
    for (std::size_t index = 0; index < columns.size(); ++index)
    {
        columns[index].mWidthFraction = widths[index];
        columns[index].mPaddingFraction = 0.02f;
    }
    LayoutColumns(columns, 100, 10);
    const int expected[][4] = {{10, 50, 12, 48}, {60, 38, 62, 36}, {98, 30, 100, 28}};
    for (std::size_t index = 0; index < columns.size(); ++index)
    {
        EXPECT_EQ(columns[index].mX, expected[index][0]) << index;
        EXPECT_EQ(columns[index].mWidth, expected[index][1]) << index;
        EXPECT_EQ(columns[index].mTextX, expected[index][2]) << index;
        EXPECT_EQ(columns[index].mTextWidth, expected[index][3]) << index;
    }
}

TEST_F(ResultListLookTest, AnEmptyListIsOneRowHighPaintsOnlyItsBackgroundAndTakesNoArrows)
{
    ASSERT_TRUE(BuildElements(R"(<storeresultlist title="Packs" x="0" y="0" w="200" h="100")" + LookAttributes()
                              + "/>"))
        << mBuilder->GetLastError();
    auto* list = Component<StoreResultList>("Packs");
    ASSERT_NE(list, nullptr);
    list->AddListener(&mListener);
    TwoColumns(list->GetColumns());
    list->SetRows({});

    EXPECT_EQ(list->getHeight(), 20);
    const juce::Image picture = list->createComponentSnapshot(list->getLocalBounds());
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ(picture.getPixelAt(x, y), kBackground) << x << "," << y;
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(list->GetRowAt(5), 0);
    EXPECT_EQ(list->GetRowAt(20), ResultList::kNoRow);

    int changes = 0;
    list->GetListChangedSignal().connect([&changes] { ++changes; });
    list->SetRows(std::vector<StoreResultListRow>(3, StoreResultListRow{"Pad", "", "", "", "", "", 0, true}));
    EXPECT_EQ(list->getHeight(), 80);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->GetRowY(3), 60);
    EXPECT_EQ(list->GetRowY(4), 0);

    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Move(50, 10);
    mouse.Move(50, 70);
    EXPECT_THAT(mListener.mLog, ElementsAre("hover 0", "hover -1"));
}

TEST_F(ResultListLookTest, ADoubleClickSelectsTheFirstRowAndAReleaseBelowTheRowsClicksNothing)
{
    PresetBrowserResultList& list = BuildList();
    list.SetRows({Row("A"), Row("B"), Row("C"), Row("D"), Row("E"), Row("F")});
    int doubleClicks = 0;
    list.GetListDoubleClickedSignal().connect([&doubleClicks] { ++doubleClicks; });
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Click(50, 2 * 20 + 5);
    mouse.Click(50, 5 * 20 + 5);
    list.timerCallback(ResultList::kClickTimer);
    mouse.Pause();
    mouse.Click(50, 6 * 20 + 5);
    list.timerCallback(ResultList::kClickTimer);

    std::erase_if(mListener.mLog, [](const std::string& inEntry) { return inEntry.rfind("hover", 0) == 0; });
    EXPECT_THAT(mListener.mLog, ElementsAre("selection [2]", "click 2 double"));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ResultListLookTest, SelectNextRowStartsWithoutAClickAndStopsAtTheLastRow)
{
    PresetBrowserResultList& list = BuildList();
    list.SetRows({Row("A"), Row("B"), Row("C")});

    list.SelectNextRow();
    EXPECT_THAT(list.GetSelectedRows(), ElementsAre(0));
    EXPECT_TRUE(mListener.mLog.empty());
    list.SelectNextRow();
    list.SelectNextRow();
    list.SelectNextRow();
    EXPECT_THAT(list.GetSelectedRows(), ElementsAre(2));
    EXPECT_EQ(list.GetActiveRow(), ResultList::kNoRow);
    EXPECT_THAT(mListener.mLog, ElementsAre("selection [1]", "click 1 single", "selection [2]", "click 2 single"));

    // Stale rows from outside are neither drawn nor clicked.
    list.SetSelectedRows({40});
    list.SetActiveRow(41);
    list.SelectNextRow();
    list.HandleRelease(40, {}, 5.0f, 100000);
    list.timerCallback(ResultList::kClickTimer);
    EXPECT_EQ(mListener.mLog.size(), 4u);
}

TEST_F(ResultListLookTest, PaintsSelectionSeparatorsAndHalfTonedRowsThatCannotBeClicked)
{
    PresetBrowserResultList& list = BuildList("padding-x=\"0.05\" non-clickable-icon=\"\xEF\x80\xA3\"");
    TwoColumns(list.GetColumns());
    list.SetRows({Row("HH"), Row("HH"), Row("HH", false)});
    list.SetSelectedRows({1});
    const int h = list.GetRowHeight();
    const juce::Image picture = list.createComponentSnapshot(list.getLocalBounds());
    const int right = list.getWidth() - 3;
    const juce::Colour separator = kBackground.overlaidWith(kText.withAlpha(static_cast<juce::uint8>(26)));

    EXPECT_TRUE(Near(picture.getPixelAt(right, h + h / 2), kActiveBackground));
    EXPECT_TRUE(Near(picture.getPixelAt(right, h / 2), kBackground));
    EXPECT_TRUE(Near(picture.getPixelAt(right, h - 1), separator)) << picture.getPixelAt(right, h - 1).toString();
    EXPECT_EQ(picture.getPixelAt(5, h), kBackground);
    const ColumnDesc& first = list.GetColumns()[0];
    const juce::Rectangle<int> firstText(first.mTextX, 0, first.mTextWidth / 3, h - 1);
    EXPECT_GE(BrightestRed(picture, firstText), 0xD0);
    const int halfTone = BrightestRed(picture, firstText.translated(0, 2 * h));
    EXPECT_GE(halfTone, 0x68);
    EXPECT_LE(halfTone, 0x80);
    // The icon sits at the right of the first column, on the half-toned row only.
    const juce::Rectangle<int> icon(first.mTextX + first.mTextWidth / 2, 0, first.mTextWidth / 2 - h, h - 1);
    EXPECT_LE(BrightestRed(picture, icon), kBackground.getRed() + 2);
    EXPECT_GT(BrightestRed(picture, icon.translated(0, 2 * h)), kBackground.getRed() + 0x20);
}

TEST_F(ResultListLookTest, ColourSlotsTakeHexTextAndAnythingElseDrawsNothing)
{
    PresetBrowserResultList& list = BuildList();
    CallTextSlot(list, "SetBgActiveColor", "FF123456");
    CallTextSlot(list, "SetTextHoverColor", "not a colour");
    EXPECT_EQ(list.GetAttributes().mBgActiveColour, juce::Colour(0xFF123456));
    EXPECT_EQ(list.GetAttributes().mTextHoverColour, juce::Colour());
}

TEST_F(ResultListLookTest, RowHeightFollowsTheWidthAndNeverFallsToZero)
{
    PresetBrowserResultList& list = BuildList();
    list.SetRows({Row("A"), Row("B")});
    list.setSize(400, list.getHeight());
    EXPECT_EQ(list.GetRowHeight(), 40);
    EXPECT_EQ(list.getHeight(), 120);
    list.setSize(5, list.getHeight());
    EXPECT_EQ(list.GetRowHeight(), 1);
    EXPECT_EQ(list.GetRowAt(2), 2);
    EXPECT_EQ(list.GetRowAt(3), ResultList::kNoRow);
}

TEST_F(ResultListLookTest, TheActiveRowIsBroughtWellInsideTheEnclosingViewport)
{
    PresetBrowserResultList& list = BuildList();
    std::vector<SBrowserRow> rows(100, Row("Row"));
    list.SetRows(rows);
    juce::Viewport viewport;
    viewport.setBounds(0, 0, 200, 200);
    mRoot.removeChildComponent(&list);
    EXPECT_EQ(list.GetEnclosingViewport(), nullptr);
    viewport.setViewedComponent(&list, false);
    EXPECT_EQ(list.GetEnclosingViewport(), &viewport);

    list.SetActiveRow(40);
    const int h = list.GetRowHeight();
    const juce::Rectangle<int> visible = viewport.getViewArea();
    const int inside = list.GetRowY(40) - visible.getY();
    EXPECT_GE(inside, 3 * h);
    EXPECT_LE(inside, visible.getHeight() - 3 * h);
    EXPECT_EQ(list.GetFirstVisibleRow(), visible.getY() / h - 1);
    EXPECT_EQ(list.GetLastVisibleRow(), (visible.getBottom() - 1) / h + 1);

    list.SetSelectedRows({}, true);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    viewport.setViewedComponent(nullptr, false);
    mRoot.addChildComponent(&list);
}

TEST_F(ResultListLookTest, AListAttachedToAZoomableScrollsThroughItsViewport)
{
    ASSERT_TRUE(BuildElements(R"(<zoomablecomponent title="Zoom" x="0" y="0" w="200" h="200" )"
                              R"(attached_comp="Results" show-scrollbar="0">)"
                              R"(<plainpresetlist title="Results" x="0" y="0" w="200" h="100")"
                              + LookAttributes() + R"(padding-x="0.05"/></zoomablecomponent>)"))
        << mBuilder->GetLastError();
    auto& zoomable = *Component<ZoomableComponent>("Zoom");
    auto& list = *Component<PresetBrowserResultList>("Results");
    EXPECT_EQ(list.GetEnclosingViewport(), &zoomable.GetViewport());

    list.SetRows(std::vector<SBrowserRow>(100, Row("Row")));
    list.SetActiveRow(40);
    const int h = list.GetRowHeight();
    const int inside = list.GetRowY(40) - zoomable.GetViewport().getViewPositionY();
    EXPECT_GE(inside, 3 * h);
    EXPECT_LE(inside, zoomable.GetViewport().getViewHeight() - 3 * h);
}

namespace
{
std::string HeaderElement(const std::string& inTitle, const std::string& inExtra, int inButtonPairs)
{
    std::string element = R"(<plainpresetlistheader title=")" + inTitle
                          + R"(" x="0" y="0" w="200" h="40")" + LookAttributes() + inExtra + ">"
                          + R"(<button title=")" + inTitle + R"( Fav Button" x="190" y="30" w="4" h="4"/>)";
    for (int column = 1; column <= inButtonPairs; ++column)
    {
        const std::string x = std::to_string(column * 60);
        for (const char* kind : {" Sort Button ", " Sel Button "})
            element += R"(<icon-button title=")" + inTitle + kind + std::to_string(column) + R"(" x=")"
                       + (kind[1] == 'S' && kind[2] == 'o' ? x : std::to_string(column * 60 + 20))
                       + R"(" y="0" w="15" h="15" bg-color="0xFF202020" icon-text=")" "\xEF\x83\x98" R"("/>)";
    }
    return element + "</plainpresetlistheader>";
}
} // namespace

TEST_F(ResultListLookTest, HeaderSortButtonsActivateAColumnThenFlipItsDirection)
{
    ASSERT_TRUE(BuildElements(HeaderElement("Head", R"(padding-x="0.1")", 2))) << mBuilder->GetLastError();
    auto* header = Component<PresetBrowserResultListHeader>("Head");
    ASSERT_NE(header, nullptr);
    header->AddListener(&mListener);
    header->GetColumn(1).mUp = false;
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Click(125, 7);
    EXPECT_EQ(header->GetActiveColumn(), 1u);
    EXPECT_EQ(header->GetColumn(1).mSortButton->GetIcon().mIconText, "\xEF\x83\x97");
    mouse.Pause();
    mouse.Click(125, 7);
    EXPECT_EQ(header->GetColumn(1).mSortButton->GetIcon().mIconText, "\xEF\x83\x98");
    // The ticked option chosen again is still news.
    header->OnOptionMenuResult(1, 1);
    header->OnOptionMenuResult(1, 1);
    header->OnOptionMenuResult(5, 1);
    header->SetActiveColumn(9);
    EXPECT_EQ(header->GetActiveColumn(), 1u);
    EXPECT_THAT(mListener.mLog, ElementsAre("sort 1 down", "sort 1 up", "option 1/0", "option 1/0"));
}

TEST_F(ResultListLookTest, AColumnWithoutItsButtonsHasNoSortAndNoError)
{
    ASSERT_TRUE(BuildElements(HeaderElement("Head", "", 1))) << mBuilder->GetLastError();
    auto* header = Component<PresetBrowserResultListHeader>("Head");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->GetColumn(0).mSortButton, nullptr);
    EXPECT_EQ(header->GetColumn(1).mSortButton, nullptr);
    EXPECT_EQ(header->GetColumn(1).mSelectionButton, nullptr);
    header->AddListener(&mListener);
    header->OnSortButtonClicked(1);
    header->ShowOptionMenu(1);
    EXPECT_THAT(mListener.mLog, ElementsAre("sort 1 up"));
}

TEST_F(ResultListLookTest, HeaderPaintsLabelsUnderTheTitleAndTheBarUnlessPaddingTakesHalf)
{
    struct Case
    {
        std::string mTitle;
        std::string mPadding;
        bool mBar;
    };
    const Case cases[] = {{"Head", "0.1", true}, {"", "0.1", true}, {"Head", "0.5", false}};
    for (const Case& entry : cases)
    {
        ASSERT_TRUE(BuildElements(HeaderElement("Head", "padding-x=\"" + entry.mPadding + "\"", 0)))
            << mBuilder->GetLastError();
        auto* header = Component<PresetBrowserResultListHeader>("Head");
        ASSERT_NE(header, nullptr);
        header->SetTitle(entry.mTitle);
        TwoColumns(header->GetColumns());
        header->GetColumn(0).mJustification = juce::Justification::topLeft;
        header->UpdateChildrenBounds();
        const juce::Image picture = header->createComponentSnapshot(header->getLocalBounds());

        int labelTop = picture.getHeight();
        for (int y = 0; y < picture.getHeight() && labelTop == picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth() / 2; ++x)
                if (picture.getPixelAt(x, y).getGreen() > 0x80 && picture.getPixelAt(x, y).getRed() < 0x40)
                    labelTop = y;
        const int quarter = header->getHeight() / 4;
        if (entry.mPadding == "0.1")
        {
            EXPECT_GE(labelTop, entry.mTitle.empty() ? quarter : 2 * quarter) << entry.mTitle;
            EXPECT_LT(labelTop, entry.mTitle.empty() ? 2 * quarter : 3 * quarter) << entry.mTitle;
        }
        const int barY = header->getHeight() - 4;
        EXPECT_EQ(picture.getPixelAt(header->getWidth() / 2, barY) == kBar, entry.mBar) << entry.mPadding;
    }
}

TEST_F(ResultListLookTest, HoveredTextsTooLongForTheirColumnSlideLeftOnlyWhenSwitchedOn)
{
    PresetBrowserResultList& list = BuildList();
    TwoColumns(list.GetColumns());
    list.SetRows({Row("A name far too long to fit in half of a list two hundred pixels wide"), Row("Short")});

    EXPECT_FALSE(list.ScrollRowText(0, 1.0f));
    list.SetTextScrolling(true);
    EXPECT_FALSE(list.ScrollRowText(1, 1.0f));
    EXPECT_FALSE(list.ScrollRowText(2, 1.0f));
    EXPECT_TRUE(list.ScrollRowText(0, 0.5f));
    const int halfWay = list.GetTextOffset(0);
    EXPECT_LT(halfWay, 0);
    EXPECT_EQ(list.GetTextOffset(1), 0);
    EXPECT_TRUE(list.ScrollRowText(0, 1.0f));
    EXPECT_LT(list.GetTextOffset(0), halfWay);
    EXPECT_TRUE(list.ScrollRowText(0, 0.0f));
    EXPECT_EQ(list.GetTextOffset(0), 0);
}
