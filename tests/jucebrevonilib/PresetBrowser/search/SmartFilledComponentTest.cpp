// Filter lists built by the real builder beside the shipped message popup: their
// layouts, the add item, the look of unavailable values, the selection bound to a
// filter list's controller, and the banks' menu.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/database/Database.h"
#include "PresetBrowser/search/ISmartFilledOwner.h"
#include "PresetBrowser/browser/PacksController.h"
#include "PresetBrowser/search/SmartFilledBank.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/text/TextBox.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// The browser as a filter list sees it: a database of values and the refilters asked.
class CountingOwner : public ISmartFilledOwner
{
public:
    Database* GetDatabase() override { return mDatabase; }
    void Refilter(SmartFilledController&) override { ++mRefilters; }
    void UpdateSearchResultGroups() override {}
    std::vector<std::string> GetPackNames(int32_t) override { return {}; }
    void DeleteUserBank(const std::string&, int32_t) override {}
    void RemoveUnusedFilterValues(bool) override {}
    void UpdateSmartFilledControllers(bool) override {}
    void filterResultList(bool, bool) override {}
    void ClearBrowseHighlights() override { ++mHighlightClears; }

    Database* mDatabase = nullptr;
    int mRefilters = 0;
    int mHighlightClears = 0;
};

// The banks list's controller, with the deletions asked of it.
class RecordingPacks : public PacksController
{
public:
    void DeleteBank(const std::string& inName, int32_t) override { mDeleted.push_back(inName); }
    bool IsUserBank(const std::string& inName) override { return inName == "My Bank"; }

    std::vector<std::string> mDeleted;
};

// The most opaque pixel of a component's own picture, drawn over nothing.
int MostOpaquePixel(juce::Component& inComponent)
{
    const juce::Image picture = inComponent.createComponentSnapshot(inComponent.getLocalBounds());
    int alpha = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            alpha = std::max(alpha, static_cast<int>(picture.getPixelAt(x, y).getAlpha()));
    return alpha;
}

bool IsRed(juce::Colour inColour)
{
    return inColour.getRed() >= 0xC0 && inColour.getGreen() < 0x40 && inColour.getBlue() < 0x40;
}

// Runs a test from another working directory and resources folder, and comes back.
class FolderSwitch
{
public:
    explicit FolderSwitch(const std::string& inFolder) : mWorkingFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(inFolder);
        Brevoni::Resources::GetInstance()->SetResourcesFolder(inFolder);
    }
    ~FolderSwitch()
    {
        std::filesystem::current_path(mWorkingFolder);
        Brevoni::Resources::GetInstance()->SetResourcesFolder(TARSINE_RESOURCES_DIR);
    }

private:
    std::filesystem::path mWorkingFolder;
};

class SmartFilledComponentTest : public TestSupport::BuilderTest
{
protected:
    SmartFilledComponentTest() { UseResources(TARSINE_RESOURCES_DIR); }

    bool BuildList(const std::string& inList)
    {
        mRoot.setSize(1200, 760);
        return BuildText(R"(<rootnode><components x="0" y="0" w="1200" h="760">)" + inList
                         + R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/>
                         </components></rootnode>)");
    }

    SmartFilledComponent& List(const std::string& inTitle)
    {
        auto* list = Component<SmartFilledComponent>(inTitle);
        EXPECT_NE(list, nullptr) << inTitle;
        return *list;
    }

    template <typename Signature>
    void Connect(Signals& ioOwner, const std::string& inName, std::function<Signature> inSlot)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(ioOwner.RegisterSignalByName(inName) || ioOwner.GetSignal(inName, entry)) << inName;
        ASSERT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
        boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue)->connect(inSlot);
    }

    template <typename Signature, typename... Args>
    void CallSlot(Slots& ioOwner, const std::string& inName, Args... inArgs)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(ioOwner.RegisterSlotByName(inName)) << inName;
        ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
        boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
    }

    // A types table and a controller that reads it.
    void BindTypes(SmartFilledComponent& ioList)
    {
        if (mDatabase == nullptr)
        {
            mDatabase = std::make_unique<Database>(mFolder.Folder() + "types.db");
            mDatabase->execute("CREATE TABLE Types (key_id INTEGER PRIMARY KEY, name TEXT)");
            mDatabase->execute("INSERT INTO Types (name) VALUES ('Bass'), ('Keys'), ('Pad')");
            mOwner.mDatabase = mDatabase.get();
        }
        mTypes.Init({"Types", "type", "", "", "", SmartFilledControllerConfig::kEqual, true, false}, &mOwner);
        ioList.SetController(&mTypes);
        mTypes.FillValues({"SELECT name FROM Types ORDER BY name", {}});
    }

    void ClickItem(TestSupport::InjectedMouse& ioMouse, const FilterItem& inItem, juce::ModifierKeys inKeys = {})
    {
        const juce::Point<int> centre = mRoot.getLocalPoint(&inItem, inItem.getLocalBounds().getCentre());
        const auto x = static_cast<float>(centre.x);
        const auto y = static_cast<float>(centre.y);
        juce::ModifierKeys::currentModifiers = inKeys;
        ioMouse.Send(x, y, inKeys.withFlags(TestSupport::InjectedMouse::kLeft));
        ioMouse.Send(x, y, inKeys);
        juce::ModifierKeys::currentModifiers = {};
        ioMouse.Pause();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }

    void Press(const juce::KeyPress& inKey) { TestSupport::PressKey(mRoot, inKey); }

    TestSupport::ScratchFolder mFolder;
    std::unique_ptr<Database> mDatabase;
    CountingOwner mOwner;
    SmartFilledController mTypes;
};
} // namespace

TEST_F(SmartFilledComponentTest, ColumnsShareTheWidthAndRowsSetTheHeight)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Cols" x="0" y="0" w="300" h="20" item-h="20"
                              elem-by-row="3" padding="10"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Cols");
    std::vector<int> empty;
    Connect<void(int)>(list, "IsEmpty", [&empty](int inEmpty) { empty.push_back(inEmpty); });

    list.FillWithNames({"a", "b", "c", "d"}, false, true);
    const std::vector<juce::Rectangle<int>> expected{{0, 0, 93, 20}, {103, 0, 93, 20}, {207, 0, 93, 20}, {0, 30, 93, 20}};
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(list.GetItem(index).getBounds(), expected[index]) << index;
    EXPECT_EQ(list.getHeight(), 70);

    list.FillWithNames({}, false, true);
    EXPECT_EQ(list.getHeight(), 1);
    EXPECT_THAT(empty, ElementsAre(0, 1));
    EXPECT_FALSE(list.GetItem(0).isVisible());
    EXPECT_THROW(list.RefreshItem(4), std::out_of_range);
}

TEST_F(SmartFilledComponentTest, FlowingItemsAreAsWideAsTheirTextAndAtLeastTwiceTheirHeight)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Flow" x="0" y="0" w="300" h="20" item-h="20"
                              padding="10" fontsize="15"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Flow");
    const std::string longName = "A rather long style name";
    list.FillWithNames({"i", longName}, false, true);
    EXPECT_EQ(list.GetItem(0).getWidth(), 40);
    const juce::Font font = list.GetItem(1).GetScaledFont();
    const int textWidth = static_cast<int>(std::ceil(font.getStringWidthFloat(longName)));
    ASSERT_GT(textWidth + 10, 40);
    EXPECT_EQ(list.GetItem(1).getBounds(), juce::Rectangle<int>(50, 0, textWidth + 10, 20));
}

TEST_F(SmartFilledComponentTest, TheAddItemTakesATypedNameAndGoesBackWhenLeftEmpty)
{
    TestSupport::DisplayFocusLock focusLock;
    ASSERT_TRUE(BuildList(R"(<editablesmartfilledcomponent title="Edit" x="0" y="0" w="300" h="20" item-h="20"
                              padding="10" last-element="1" last-element-name=" + " edit-width="120"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Edit");
    int addClicks = 0;
    Connect<void()>(list, "LastAdditionalElementClicked", [&addClicks] { ++addClicks; });
    list.FillWithNames({"Bright", "Soft", "Warm"}, false, true);
    ASSERT_EQ(list.GetShownCount(), 4u);
    FilterItem& add = list.GetItem(3);
    EXPECT_EQ(add.GetText(), " + ");
    EXPECT_TRUE(add.IsEditable());
    EXPECT_FALSE(list.GetItem(0).IsEditable());

    TestSupport::InjectedMouse mouse(mRoot);
    struct Case
    {
        std::string mTyped;
        std::vector<std::string> mTexts;
    };
    for (const Case& entry : {Case{"", {"Bright", "Soft", "Warm", " + "}},
                              Case{"Dark", {"Bright", "Soft", "Warm", "Dark", " + "}}})
    {
        ClickItem(mouse, list.GetItem(list.GetShownCount() - 1));
        EXPECT_THAT(list.GetSelectedNames(), IsEmpty()) << entry.mTyped;
        ASSERT_NE(list.GetItem(list.GetShownCount() - 1).GetTextBox(), nullptr);
        EXPECT_EQ(list.GetItem(list.GetShownCount() - 1).getWidth(), 120) << entry.mTyped;
        for (const char character : entry.mTyped)
            Press(juce::KeyPress(character, {}, character));
        Press(juce::KeyPress(juce::KeyPress::returnKey));
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < list.GetShownCount(); ++index)
            texts.push_back(list.GetItem(index).GetText());
        EXPECT_EQ(texts, entry.mTexts) << entry.mTyped;
    }
    EXPECT_EQ(addClicks, 2);
}

TEST_F(SmartFilledComponentTest, ClicksOnABoundListReplaceTheSelectionOrAddWithCtrl)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Types" x="0" y="0" w="300" h="20" item-h="20"
                              elem-by-row="3" title-text-color="0xFF102030" title-text-selected-color="0xFFA0B0C0"/>
                             <editablesmartfilledcomponent title="Styles" x="0" y="100" w="300" h="20" item-h="20"
                              elem-by-row="3"/>)"))
        << Failure();
    struct Case
    {
        const char* mList;
        std::vector<std::string> mAfterCtrl;
    };
    for (const Case& entry : {Case{"Types", {"Bass", "Keys"}}, Case{"Styles", {"Bass"}}})
    {
        SmartFilledComponent& list = List(entry.mList);
        std::vector<std::string> colours;
        Connect<void(const std::string&)>(list, "UpdateListenersColor",
                                          [&colours](const std::string& inColour) { colours.push_back(inColour); });
        mTypes.ClearSelection(false);
        mOwner.mRefilters = 0;
        mOwner.mHighlightClears = 0;
        BindTypes(list);
        TestSupport::InjectedMouse mouse(mRoot);
        ClickItem(mouse, list.GetItem(0));
        ClickItem(mouse, list.GetItem(1));
        EXPECT_THAT(mTypes.GetSelection(), ElementsAre("Keys")) << entry.mList;
        EXPECT_EQ(mOwner.mRefilters, 2) << entry.mList;
        EXPECT_TRUE(list.GetItem(1).GetToggleState());
        EXPECT_FALSE(list.GetItem(0).GetToggleState());
        ClickItem(mouse, list.GetItem(0), juce::ModifierKeys::ctrlModifier);
        EXPECT_EQ(list.GetSelectedNames(), entry.mAfterCtrl) << entry.mList;
        EXPECT_EQ(mOwner.mHighlightClears, 3) << "every click ends the browsing highlights";
        if (std::string(entry.mList) == "Types")
        {
            ASSERT_FALSE(colours.empty());
            EXPECT_EQ(colours.back(), "ffa0b0c0");
            mTypes.ClearSelection(false);
            list.UpdateListenersColor();
            EXPECT_EQ(colours.back(), "ff102030");
        }
        list.SetController(nullptr);
    }
}

// A name typed into a bound list becomes one of its model's values: the model's next
// refresh of the view keeps it.
TEST_F(SmartFilledComponentTest, ANameAddedToABoundListOutlivesTheNextRefresh)
{
    ASSERT_TRUE(BuildList(R"(<editablesmartfilledcomponent title="Styles" x="0" y="0" w="300" h="20" item-h="20"
                              elem-by-row="3"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Styles");
    BindTypes(list);
    list.AddName("Dark");
    EXPECT_THAT(mTypes.GetValues(), ElementsAre("Bass", "Keys", "Pad", "Dark"));
    EXPECT_THAT(mTypes.GetSelection(), ElementsAre("Dark"));
    mTypes.ClearSelection(false);
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < list.GetShownCount(); ++index)
        texts.push_back(list.GetItem(index).GetText());
    EXPECT_THAT(texts, testing::Contains("Dark"));
    list.SetController(nullptr);
}

TEST_F(SmartFilledComponentTest, AnUnavailableValueIsDimmedAndDeafUntilSelected)
{
    // "obscure" is the default, and what an unknown word keeps.
    for (const std::string notMatching : {"", R"(not-matching="blur")"})
    {
        SCOPED_TRACE(notMatching);
        ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Types" x="0" y="0" w="300" h="20" item-h="20"
                                  elem-by-row="3" text-color="0xFFE0E0E0" fontsize="15" )"
                              + notMatching + "/>"))
            << Failure();
        SmartFilledComponent& list = List("Types");
        BindTypes(list);
        mTypes.SetAvailableValues({"Bass", "Keys"});
        for (std::size_t index = 0; index < 3; ++index)
            list.RefreshItem(static_cast<std::int32_t>(index));
        FilterItem& pad = list.GetItem(2);
        EXPECT_FALSE(pad.isEnabled());
        EXPECT_TRUE(pad.isVisible());
        EXPECT_EQ(pad.GetInactiveTextColour().getAlpha(), 0x66);
        EXPECT_EQ(pad.GetTextColour().getAlpha(), 0x66);
        EXPECT_EQ(list.GetItem(0).GetTextColour().getAlpha(), 0xFF);
        // Nothing is laid over the dimmed label: its most opaque pixels are the text's.
        const int padAlpha = MostOpaquePixel(pad);
        EXPECT_LE(padAlpha, 0x66);
        EXPECT_GE(padAlpha, 0x50);
        EXPECT_EQ(MostOpaquePixel(list.GetItem(1)), 0xFF);

        TestSupport::InjectedMouse mouse(mRoot);
        ClickItem(mouse, pad);
        EXPECT_THAT(mTypes.GetSelection(), IsEmpty());

        mTypes.SetSelection({"Pad"}, false);
        EXPECT_TRUE(pad.isEnabled());
        EXPECT_TRUE(pad.GetToggleState());
        list.SetController(nullptr);
        mTypes.ClearSelection(false);
    }
}

TEST_F(SmartFilledComponentTest, TheFillSlotShowsAndSelectsItsNames)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Info" x="0" y="0" w="300" h="20" item-h="20"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Info");
    CallSlot<void(const std::string&)>(list, "FillWithNames", std::string("a,b"));
    ASSERT_EQ(list.GetShownCount(), 2u);
    EXPECT_TRUE(list.GetItem(0).GetToggleState());
    EXPECT_TRUE(list.GetItem(1).GetToggleState());
    EXPECT_EQ(list.GetSelectedNames(), (std::vector<std::string>{"a", "b"}));
    CallSlot<void()>(list, "ClearSelection");
    EXPECT_THAT(list.GetSelectedNames(), IsEmpty());
}

TEST_F(SmartFilledComponentTest, BadDescriptionsStopTheBuild)
{
    struct Case
    {
        std::string mDescription;
        bool mWithPopup;
        std::string mError;
    };
    const std::vector<Case> cases{
        {R"(<smartfilledcomponent title="L" x="0" y="0" w="300" h="20"/>)", true,
         "Attribute (item-h) required not defined"},
        {R"(<smartfilledcomponent title="L" x="0" y="0" w="300" h="20" item-h="20"/>)", false,
         "Mandatory component MessagePopup not found"},
    };
    for (const Case& entry : cases)
    {
        const bool built = entry.mWithPopup ? BuildList(entry.mDescription)
                                            : BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
                                                        + entry.mDescription + "</components></rootnode>");
        EXPECT_FALSE(built) << entry.mError;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
    }
}

TEST_F(SmartFilledComponentTest, OnlyAUserBankOffersDeletionAndExport)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledbank title="Banks" x="0" y="0" w="300" h="20" item-h="20"
                              elem-by-row="3" not-matching="show"/>)"))
        << Failure();
    auto* banks = Component<SmartFilledBank>("Banks");
    ASSERT_NE(banks, nullptr);
    RecordingPacks packs;
    banks->SetController(&packs);
    banks->FillWithNames({"Factory", "Strings", "My Bank"}, false, true);

    EXPECT_EQ(banks->BuildBankMenu("Factory").getNumItems(), 0);
    EXPECT_EQ(banks->BuildBankMenu("Strings").getNumItems(), 0);
    juce::PopupMenu menu = banks->BuildBankMenu("My Bank");
    std::vector<std::string> entries;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        entries.push_back(item.getItem().text.toStdString());
    EXPECT_THAT(entries, ElementsAre("Delete bank My Bank", "Export bank My Bank"));

    TestSupport::InjectedMouse mouse(mRoot);
    const juce::Point<int> factory = banks->GetItem(0).getBounds().getCentre();
    mouse.RightClick(static_cast<float>(factory.x), static_cast<float>(factory.y));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_FALSE(banks->GetItem(0).GetToggleState());

    std::vector<std::string> exported;
    Connect<void(const std::string&)>(*banks, "ExportPack",
                                      [&exported](const std::string& inBank) { exported.push_back(inBank); });
    banks->OnBankMenuChoice(SmartFilledBank::kExportBank, "My Bank", "Banks filters button 2");
    EXPECT_THAT(exported, ElementsAre("My Bank"));

    banks->OnBankMenuChoice(SmartFilledBank::kDeleteBank, "My Bank", "Banks filters button 2");
    MessagePopup* popup = banks->GetMessagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessage()->GetText(), "Are you sure you want to delete bank My Bank ? This will delete any "
                                              "presets it contains. This process cannot be undone.");
    EXPECT_THAT(packs.mDeleted, IsEmpty());
    const juce::Point<int> ok = mRoot.getLocalPoint(popup->GetButton(0), popup->GetButton(0)->getLocalBounds().getCentre());
    mouse.Click(static_cast<float>(ok.x), static_cast<float>(ok.y));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_THAT(packs.mDeleted, ElementsAre("My Bank"));
    banks->SetController(nullptr);
}

TEST_F(SmartFilledComponentTest, ADecorationDrawnOverTheFirstColumnIsDrawnByEveryItem)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledcomponent title="Cols" x="0" y="0" w="300" h="20" item-h="20"
                              elem-by-row="3" padding="10"><graphics>
                              <line title="Rule" x1="0" x2="93" y1="10" y2="10" line-color="0xFFFF0000"
                               straight-line="1"/></graphics></smartfilledcomponent>)"))
        << Failure();
    SmartFilledComponent& list = List("Cols");
    EXPECT_TRUE(list.GetExtraDrawables().empty()) << "the list no longer draws it";
    ASSERT_EQ(list.GetItemDecorations().size(), 1u);
    list.FillWithNames({"a", "b", "c", "d"}, false, true);
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_EQ(list.GetItem(index).GetExtraDrawables().size(), 1u) << index;

    // Each item is one column wide: the rule spans it, and never the gaps.
    const juce::Image picture = list.createComponentSnapshot(list.getLocalBounds());
    for (const int x : {2, 90, 106, 193, 210, 297})
        EXPECT_TRUE(IsRed(picture.getPixelAt(x, 10))) << x;
    for (const int x : {98, 201})
        EXPECT_FALSE(IsRed(picture.getPixelAt(x, 10))) << x;
    EXPECT_TRUE(IsRed(picture.getPixelAt(90, 40))) << "the second row's item";
}

TEST_F(SmartFilledComponentTest, ScrollingToAnItemBringsItIntoTheZoomablesView)
{
    ASSERT_TRUE(BuildList(R"(<zoomablecomponent title="Zoom" x="0" y="0" w="300" h="100" attached_comp="Long"
                              show-scrollbar="0"><smartfilledcomponent title="Long" x="0" y="0" w="300" h="20"
                              item-h="20" elem-by-row="1" padding="10"/></zoomablecomponent>
                             <smartfilledcomponent title="Plain" x="0" y="200" w="300" h="20" item-h="20"
                              elem-by-row="1" padding="10"/>)"))
        << Failure();
    auto* zoomable = Component<ZoomableComponent>("Zoom");
    ASSERT_NE(zoomable, nullptr);
    juce::Viewport& viewport = zoomable->GetViewport();
    SmartFilledComponent& list = List("Long");
    std::vector<std::string> names;
    for (int index = 0; index < 20; ++index)
        names.push_back("Name " + std::to_string(index));
    list.FillWithNames(names, false, true);
    ASSERT_EQ(list.getHeight(), 610);

    list.ScrollToItem(15);
    EXPECT_TRUE(viewport.getViewArea().contains(list.GetItem(15).getBounds())) << viewport.getViewPositionY();
    EXPECT_GT(viewport.getViewPositionY(), 0);
    list.ScrollToItem(0);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    // An index past the items in use, or a list in no zoomable, moves nothing.
    for (const std::int32_t index : {-1, 20, 25})
        list.ScrollToItem(index);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
    SmartFilledComponent& plain = List("Plain");
    plain.FillWithNames(names, false, true);
    plain.ScrollToItem(15);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
}

TEST_F(SmartFilledComponentTest, AnIconItemLosesThePictureOfAValueWhoseFileIsGone)
{
    ASSERT_TRUE(BuildList(R"(<smartfilledicon title="Icons" x="0" y="0" w="300" h="40" item-h="40"
                              elem-by-row="2"/>)"))
        << Failure();
    SmartFilledComponent& list = List("Icons");
    juce::Image picture(juce::Image::ARGB, 8, 8, true);
    picture.clear(picture.getBounds(), juce::Colours::red);
    {
        juce::FileOutputStream out(juce::File(mFolder.Folder() + "pack.png"));
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    // The items are made with the shipped resources; then value names are paths both
    // as they are and in the resources.
    list.FillWithNames({"a", "b"}, false, true);
    FolderSwitch switched(mFolder.Folder());
    list.FillWithNames({"pack.png", "gone.png"}, false, true);
    EXPECT_EQ(list.GetItem(0).GetBackgroundImagePath(), mFolder.Folder() + "pack.png");
    EXPECT_EQ(list.GetItem(1).GetBackgroundImagePath(), "");

    list.FillWithNames({"gone.png", "pack.png"}, false, true);
    EXPECT_EQ(list.GetItem(0).GetBackgroundImagePath(), "") << "the picture left with its value";
    EXPECT_EQ(list.GetItem(1).GetBackgroundImagePath(), mFolder.Folder() + "pack.png");
}
