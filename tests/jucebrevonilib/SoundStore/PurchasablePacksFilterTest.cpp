// The store's three grids of pack cards built by the real builder over a real store
// controller and its preset database: cards and their children, their states through
// an installation, progress, the play symbol, the name filter, the selection that
// limits the store's preset list, and a picture of the cards.
#include "BaselineSupport.h"
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"
#include "SoundStoreTestSupport.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "look/DrawableImage.h"
#include "SoundStore/PurchasablePacksFilter.h"
#include "widgets/status/IStatusBar.h"
#include "widgets/windows/ZoomableComponent.h"

#include <gmock/gmock.h>

using namespace SoundStoreTesting;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr juce::uint32 kGridText = 0xFFD0D0D0u;
constexpr juce::uint32 kActiveText = 0xFFFF8000u;
constexpr juce::uint32 kBaseline = 0xFF80C0FFu;

// One grid of four cards a row, each card 152 x 100. With inTemplates the grid has
// its card style and the five templates.
std::string Grid(const std::string& inTitle, int inY, bool inTemplates)
{
    std::string text = R"(<purchasablepacksfilter title=")" + inTitle + R"(" x="0" y=")" + std::to_string(inY)
                       + R"(" w="640" h="100" item-h="100" elem-by-row="4" padding="10" font="Roboto" fontsize="12" )"
                         R"(text-color="0xFFD0D0D0" text-color-active="0xFFFF8000" item-bg-color="0xFF202020" )"
                         R"(item-active-color="0xFF203048">)";
    if (!inTemplates)
        return text + "</purchasablepacksfilter>";
    text += R"(<graphics>
        <drawable-image title="Sound Bank Icon" x="5" y="5" w="50" h="50"/>
        <drawable title="Sound Bank Play" x="20" y="20" w="20" h="20" text="P" font="Roboto" fontsize="14"
         border="1" border-color="0x00FFFFFF" text-color="0x00FFFFFF"/>
        <drawable title="Sound Bank Name" x="60" y="5" w="90" h="16" font="Roboto" fontsize="12" text-justify="l"/>
        <drawable title="Sound Bank Count" x="60" y="22" w="90" h="14" font="Roboto" fontsize="10" text-justify="l"/>
        <drawable title="Sound Bank Baseline" x="60" y="38" w="90" h="14" font="Roboto" fontsize="10"
         text-color="0xFF80C0FF" text-justify="l"/>
      </graphics>)";
    const std::string prefix = R"(<button title=")" + inTitle;
    text += prefix + R"( Action Template" x="5" y="70" w="70" h="22" text="Get" font="Roboto" fontsize="11" )"
                     R"(text-color="0xFFFFFFFF" bg-color="0xFF406080" disable-color="0x40202020" )"
                     R"(text-disable-color="0xFFA0A0A0"/>)";
    text += R"(<spinner title=")" + inTitle
            + R"( Busy Template" x="30" y="70" w="22" h="22" period="1" bg-color="0xFFFFC000"/>)";
    text += prefix + R"( Download Template" x="110" y="70" w="40" h="22" bg-color="0xFF40A040" text="+" )"
                     R"(font="Roboto" fontsize="14" text-color="0xFFFFFFFF"/>)";
    text += R"(<smartcomponent title=")" + inTitle
            + R"( Downloaded Template" x="110" y="70" w="40" h="22" bg-color="0xFF00C0C0"/>)";
    text += R"(<circularstatusbar title=")" + inTitle
            + R"( Status Bar Template" x="80" y="66" w="28" h="28" radius="10" thickness="3" fg-color="0xFFFF00FF"/>)";
    return text + "</purchasablepacksfilter>";
}

// The library in a viewport a card row high; the full list without templates or drawables.
std::string Description()
{
    return R"(<rootnode><components x="0" y="0" w="1000" h="700">)"
           R"(<zoomablecomponent title="Sound Banks Viewport" x="0" y="0" w="640" h="120" )"
           R"(attached_comp="My Library List" show-scrollbar="0">)"
           + Grid(SoundStoreController::kLibraryListName, 0, true) + "</zoomablecomponent>"
           + Grid(SoundStoreController::kLatestListName, 200, true) + Grid(SoundStoreController::kAllListName, 450, false)
           + R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/></components></rootnode>)";
}

// The store's view as far as it finds the built grids.
class GridStoreView : public RecordingStoreView
{
public:
    IPackGridView* FindPackGrid(const std::string& inName) override
    {
        return mBuilder != nullptr ? dynamic_cast<IPackGridView*>(mBuilder->GetComponent(inName)) : nullptr;
    }

    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

juce::MouseEvent ClickOn(juce::Component& inComponent)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &inComponent, &inComponent, now, {}, now, 1, false);
}

class PurchasablePacksFilterTest : public SoundStoreFixture
{
protected:
    void SetUp() override
    {
        SoundStoreFixture::SetUp();
        Brevoni::Resources::GetInstance()->SetResourcesFolder(TARSINE_RESOURCES_DIR);
        mIcons = mFolder / "icons";
        MakeStore(false);
    }

    void TearDown() override
    {
        mGridView.mBuilder = nullptr;
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        ALookAndFeel::DestroyInstance();
        AColour::DestroyInstance();
        AFont::DestroyInstance();
        BrevoniImageManager::DestroyInstance();
        SoundStoreFixture::TearDown();
    }

    // Packs of this instrument with inIds, named "Pack <id>", with a baseline and a
    // preset count of their own, and their icons in one folder.
    void AddPacks(const std::vector<int>& inIds)
    {
        for (const int id : inIds)
        {
            PurchasablePackInfo pack = Pack(id, "Pack " + std::to_string(id), "Line " + std::to_string(id));
            pack.mPresetCount = id - 90;
            pack.mIconsFolder = mIcons.string();
            mStore->AddPackRecord(pack);
        }
    }

    void BuildAndOpen()
    {
        mRoot.setSize(1000, 700);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(mManager.get(), &mMidi, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI(WriteDescription(), "", false))
            << TestSupport::FailureText(mBuilder->GetLastError());
        mGridView.mBuilder = mBuilder.get();
        mStore->AttachStoreViews(&mGridView);
        mStore->SetStoreOpened(true);
    }

    std::string WriteDescription() const
    {
        const fs::path path = mFolder / "store_gui.xml";
        WriteFile(path, Description());
        return path.string();
    }

    PurchasablePacksFilter& Grid(const std::string& inName) const
    {
        auto* grid = dynamic_cast<PurchasablePacksFilter*>(mBuilder->GetComponent(inName));
        EXPECT_NE(grid, nullptr) << inName;
        return *grid;
    }

    static std::vector<std::string> CardNames(const PurchasablePacksFilter& inGrid)
    {
        std::vector<std::string> names;
        for (std::size_t index = 0; index < inGrid.GetShownCount(); ++index)
            names.push_back(inGrid.GetItem(index).GetText());
        return names;
    }

    static FilterItem& Card(const PurchasablePacksFilter& inGrid, const std::string& inPack)
    {
        FilterItem* card = inGrid.FindCard(inPack);
        EXPECT_NE(card, nullptr) << inPack;
        return *card;
    }

    template <typename Type = SmartComponent>
    static Type* Child(const FilterItem& inCard, const char* inSuffix)
    {
        return dynamic_cast<Type*>(inCard.GetChild(inCard.getName().toStdString() + inSuffix, false));
    }

    template <typename Type = ADrawable>
    static Type* Drawable(const SmartComponent& inCard, const std::string& inName)
    {
        for (const auto& drawable : inCard.GetExtraDrawables())
            if (drawable->GetName() == inName)
                return dynamic_cast<Type*>(drawable.get());
        return nullptr;
    }

    // "action:Installed:off busy:hidden download:shown/on/off downloaded:hidden" style
    // summary of a card's children, "-" for a child that is not there.
    static std::string CardState(const FilterItem& inCard)
    {
        const auto shown = [](const juce::Component* inChild) {
            return inChild == nullptr ? std::string("-") : inChild->isVisible() ? "shown" : "hidden";
        };
        std::string text = "action:" + shown(Child(inCard, PurchasablePacksFilter::kActionSuffix));
        if (const auto* action = Child<Button>(inCard, PurchasablePacksFilter::kActionSuffix))
            text += "/" + action->GetText() + (action->isEnabled() ? "/on" : "/off");
        text += " busy:" + shown(Child(inCard, PurchasablePacksFilter::kBusySuffix));
        text += " download:" + shown(Child(inCard, PurchasablePacksFilter::kInstallSuffix));
        if (const auto* install = Child<Button>(inCard, PurchasablePacksFilter::kInstallSuffix))
            text += std::string(install->GetToggleState() ? "/toggled" : "") + (install->isEnabled() ? "/on" : "/off");
        return text + " downloaded:" + shown(Child(inCard, PurchasablePacksFilter::kInstalledSuffix));
    }

    void ClickCentre(TestSupport::InjectedMouse& ioMouse, juce::Component& inComponent, juce::ModifierKeys inKeys = {})
    {
        const juce::Point<int> centre = mRoot.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        juce::ModifierKeys::currentModifiers = inKeys;
        ioMouse.Send(static_cast<float>(centre.x), static_cast<float>(centre.y),
                     inKeys.withFlags(TestSupport::InjectedMouse::kLeft));
        ioMouse.Send(static_cast<float>(centre.x), static_cast<float>(centre.y), inKeys);
        juce::ModifierKeys::currentModifiers = {};
        ioMouse.Pause();
    }

    void CallFilterBanks(PurchasablePacksFilter& ioGrid, const std::string& inText)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(ioGrid.GetSlot("FilterBanks", entry));
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(inText);
    }

    void WriteIcon(const std::string& inName, juce::Colour inColour) const
    {
        ASSERT_TRUE(TestSupport::WriteSolidPng(mIcons / inName, 16, 16, inColour));
    }

    fs::path mIcons;
    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    GridStoreView mGridView;
};
} // namespace

TEST_F(PurchasablePacksFilterTest, EightPacksFillTheThreeGridsNewestFirstAndCardsKeepOneChildOfEachKind)
{
    AddPacks({101, 102, 103, 104, 105, 106, 107, 108});
    BuildAndOpen();
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    PurchasablePacksFilter& all = Grid(SoundStoreController::kAllListName);
    PurchasablePacksFilter& library = Grid(SoundStoreController::kLibraryListName);
    EXPECT_THAT(CardNames(latest), ElementsAre("Pack 108", "Pack 107", "Pack 106", "Pack 105", "Pack 104"));
    EXPECT_THAT(CardNames(all), ElementsAre("Pack 103", "Pack 102", "Pack 101"));
    EXPECT_EQ(CardNames(library).size(), 8u);
    EXPECT_THAT(mStore->GetLatestPacks().GetValuesQuery("", {}, "pp", {}).mSql,
                testing::EndsWith(" ORDER BY pp.product_id DESC LIMIT 5 "));
    EXPECT_THAT(mStore->GetAllPacks().GetValuesQuery("", {}, "pp", {}).mSql,
                testing::EndsWith(" ORDER BY pp.product_id DESC LIMIT -1 OFFSET 5 "));

    // A second layout and a refill build nothing more.
    library.UpdateChildrenBounds();
    mStore->RefreshPackLists();
    const char* const suffixes[] = {PurchasablePacksFilter::kActionSuffix, PurchasablePacksFilter::kBusySuffix,
                                    PurchasablePacksFilter::kInstallSuffix, PurchasablePacksFilter::kInstalledSuffix,
                                    PurchasablePacksFilter::kProgressSuffix};
    for (std::size_t index = 0; index < library.GetShownCount(); ++index)
    {
        const FilterItem& card = library.GetItem(index);
        for (const char* suffix : suffixes)
        {
            const std::string name = card.getName().toStdString() + suffix;
            const auto count = std::count_if(card.GetChildren().begin(), card.GetChildren().end(),
                                              [&](const SmartComponent::ChildEntry& inChild) {
                                                  return inChild.mName == name;
                                              });
            EXPECT_EQ(count, 1) << name;
        }
    }
    // Without templates and drawables the cards are plain values.
    for (std::size_t index = 0; index < all.GetShownCount(); ++index)
        EXPECT_TRUE(all.GetItem(index).GetChildren().empty()) << index;
    mStore->ShowPackProgress(101, 0.5f);
    mStore->SetPackState(101, SoundStoreController::kPackInstalled);

    // The card's drawables, in the selection's colours once selected.
    const FilterItem& card = Card(library, "Pack 105");
    EXPECT_EQ(Drawable(card, PurchasablePacksFilter::kNameDrawable)->GetText(), "Pack 105");
    EXPECT_EQ(Drawable(card, PurchasablePacksFilter::kCountDrawable)->GetText(), "15 presets");
    EXPECT_EQ(Drawable(card, PurchasablePacksFilter::kBaselineDrawable)->GetText(), "Line 105");
    EXPECT_EQ(Drawable(card, PurchasablePacksFilter::kNameDrawable)->GetTextColour().getARGB(), kGridText);
    EXPECT_EQ(Drawable(card, PurchasablePacksFilter::kBaselineDrawable)->GetTextColour().getARGB(), kBaseline);
    mStore->GetLibraryPacks().SetSelection({"Pack 105"}, false);
    for (const char* name : {PurchasablePacksFilter::kNameDrawable, PurchasablePacksFilter::kCountDrawable,
                             PurchasablePacksFilter::kBaselineDrawable})
        EXPECT_EQ(Drawable(card, name)->GetTextColour().getARGB(), kActiveText) << name;

    // The current card of the library scrolls into the store's viewport.
    auto* viewport = mBuilder->GetComponent("Sound Banks Viewport");
    ASSERT_NE(dynamic_cast<ZoomableComponent*>(viewport), nullptr);
    juce::Viewport& view = dynamic_cast<ZoomableComponent*>(viewport)->GetViewport();
    mStore->GetLibraryPacks().SetHighlightedIndex(7);
    EXPECT_GT(view.getViewPositionY(), 0);
    EXPECT_TRUE(view.getViewArea().contains(library.GetItem(7).getBounds()));
    mStore->GetLibraryPacks().SetHighlightedIndex(0);
    EXPECT_EQ(view.getViewPositionY(), 0);
}

TEST_F(PurchasablePacksFilterTest, ACardShowsInstalledInstallingAndInstallsFromItsButton)
{
    mStore->AddPackRecord(Pack(701, "Pads"));
    mStore->AddPackRecord(Pack(702, "Keys"));
    StagePack("Pads", 701, {"Pad One"}, false, false);
    std::ofstream(mFolder / "Keys.json") << "{}";
    BuildAndOpen();
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    PurchasablePacksFilter& library = Grid(SoundStoreController::kLibraryListName);

    mStore->UpdatePackState(702);
    mStore->UpdatePackState(701);
    EXPECT_EQ(CardState(Card(latest, "Keys")),
              "action:shown/Installed/off busy:hidden download:hidden/on downloaded:shown");
    EXPECT_EQ(CardState(Card(latest, "Pads")), "action:shown/Get/off busy:hidden download:shown/on downloaded:hidden");

    // While the pack's parts are copied.
    mStore->SetPackBusy(701, true);
    mStore->SetPackState(701, SoundStoreController::kPackInstalling);
    EXPECT_EQ(CardState(Card(latest, "Pads")),
              "action:hidden/Get/off busy:shown download:shown/toggled/off downloaded:hidden");
    mStore->SetPackBusy(701, false);
    mStore->UpdatePackState(701);

    TestSupport::InjectedMouse mouse(mRoot);
    ClickCentre(mouse, *Child(Card(latest, "Pads"), PurchasablePacksFilter::kInstallSuffix));
    EXPECT_TRUE(fs::exists(mFolder / "Pads.json"));
    for (const PurchasablePacksFilter* grid : {&latest, &library})
        EXPECT_EQ(CardState(Card(*grid, "Pads")),
                  "action:shown/Installed/off busy:hidden download:hidden/on downloaded:shown")
            << grid->getName();
}

TEST_F(PurchasablePacksFilterTest, ProgressAndThePlaySymbolShowOnTheCardTheyBelongTo)
{
    AddPacks({101, 102});
    BuildAndOpen();
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    FilterItem& card = Card(latest, "Pack 101");
    auto* bar = Child<IStatusBar>(card, PurchasablePacksFilter::kProgressSuffix);
    ASSERT_NE(bar, nullptr);

    mStore->ShowPackProgress(101, 0.5f);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.5);
    EXPECT_FALSE(Child(Card(latest, "Pack 102"), PurchasablePacksFilter::kProgressSuffix)->isVisible());
    mStore->ShowPackProgress(101, 0.0f);
    EXPECT_FALSE(bar->isVisible());

    const auto playColour = [&card] {
        return Drawable(card, PurchasablePacksFilter::kPlayDrawable)->GetTextColour().getARGB();
    };
    TestSupport::InjectedMouse mouse(mRoot);
    const juce::Point<int> centre = mRoot.getLocalPoint(&card, juce::Point<int>(76, 40));
    mouse.Move(static_cast<float>(centre.x), static_cast<float>(centre.y));
    EXPECT_EQ(playColour(), PurchasablePacksFilter::kPlayShownColour);
    auto* action = Child(card, PurchasablePacksFilter::kActionSuffix);
    const juce::Point<int> button = mRoot.getLocalPoint(action, action->getLocalBounds().getCentre());
    mouse.Move(static_cast<float>(button.x), static_cast<float>(button.y));
    EXPECT_EQ(playColour(), PurchasablePacksFilter::kPlayShownColour) << "over the card's own button";
    mouse.Move(900.0f, 650.0f);
    EXPECT_EQ(playColour(), PurchasablePacksFilter::kPlayHiddenColour);
}

TEST_F(PurchasablePacksFilterTest, TheNameFilterMatchesTextAsWrittenAndTheSelectionLimitsThePresetList)
{
    const std::vector<std::pair<int, std::string>> packs{
        {101, "Ten o'clock"}, {102, "100% Pads"}, {103, "Pad_One"}, {104, "PadXOne"}, {105, "100X Pads"}};
    for (const auto& [id, name] : packs)
        mStore->AddPackRecord(Pack(id, name));
    BuildAndOpen();
    PurchasablePacksFilter& library = Grid(SoundStoreController::kLibraryListName);
    struct Case
    {
        const char* mText;
        std::vector<std::string> mCards;
    };
    const Case cases[] = {{"o'clock", {"Ten o'clock"}},
                          {"%", {"100% Pads"}},
                          {"_", {"Pad_One"}},
                          {"'; DROP TABLE Purchasable_Packs; --", {}},
                          {"", {"100X Pads", "PadXOne", "Pad_One", "100% Pads", "Ten o'clock"}}};
    for (const Case& c : cases)
    {
        CallFilterBanks(library, c.mText);
        EXPECT_EQ(CardNames(library), c.mCards) << c.mText;
    }

    // A click on one card and a ctrl-click on another select both packs.
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    TestSupport::InjectedMouse mouse(mRoot);
    ClickCentre(mouse, Card(latest, "Ten o'clock"));
    ClickCentre(mouse, Card(latest, "100% Pads"), juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    EXPECT_THAT(mStore->GetLatestPacks().GetSelection(), ElementsAre("100% Pads", "Ten o'clock"));
    SqlFragment clause;
    std::string joins;
    mStore->GetLatestPacks().GetFilterClause(" OR ", clause, joins);
    EXPECT_EQ(clause.mSql, "(prod_ids.product_id=101 OR prod_ids.product_id=102)");
    EXPECT_THAT(joins, testing::HasSubstr("Preset_ProductIds prod_ids"));

    mStore->GetLatestPacks().ClearSelection(true);
    mStore->GetLatestPacks().GetFilterClause(" OR ", clause, joins);
    EXPECT_EQ(clause.mSql, "1=0");
    EXPECT_THAT(mStore->GetStorePresetRows(), IsEmpty());
}

TEST_F(PurchasablePacksFilterTest, IconsFallBackToTheDefaultThenToNone)
{
    AddPacks({101, 102});
    PurchasablePackInfo elsewhere = Pack(103, "Pack 103");
    elsewhere.mIconsFolder = (mFolder / "no icons").string();
    mStore->AddPackRecord(elsewhere);
    WriteIcon("101.png", juce::Colours::red);
    WriteIcon("default.png", juce::Colours::blue);
    BuildAndOpen();
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    const auto icon = [&latest](const std::string& inPack) {
        return Drawable<DrawableImage>(Card(latest, inPack), PurchasablePacksFilter::kIconDrawable)->GetImagePath();
    };
    EXPECT_EQ(icon("Pack 101"), (mIcons / "101.png").string());
    EXPECT_EQ(icon("Pack 102"), (mIcons / "default.png").string());
    EXPECT_EQ(icon("Pack 103"), "");
}

TEST_F(PurchasablePacksFilterTest, AButtonOfACardWhoseValueIsGoneDoesNothing)
{
    mStore->AddPackRecord(Pack(701, "Pads"));
    mStore->AddPackRecord(Pack(702, "Keys"));
    StagePack("Pads", 701, {"Pad One"}, false, false);
    BuildAndOpen();
    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    ASSERT_THAT(CardNames(latest), ElementsAre("Keys", "Pads"));
    Button* action = Child<Button>(latest.GetItem(1), PurchasablePacksFilter::kActionSuffix);
    ASSERT_NE(action, nullptr);

    CallFilterBanks(latest, "Keys");
    ASSERT_THAT(CardNames(latest), ElementsAre("Keys"));
    latest.onSmartComponentClicked(action, ClickOn(*action));
    EXPECT_FALSE(fs::exists(mFolder / "Pads.json"));
    EXPECT_FALSE(mStore->IsPackBusy(701));
}

TEST_F(PurchasablePacksFilterTest, TheStoreOutlivesItsGridsAndNeedsItsControllerToBuildThem)
{
    AddPacks({101});
    BuildAndOpen();
    mGridView.mBuilder = nullptr;
    mBuilder.reset();
    TestSupport::DeleteChildren(mRoot);
    for (PurchasablePacksController* list :
         {&mStore->GetLatestPacks(), &mStore->GetAllPacks(), &mStore->GetLibraryPacks()})
    {
        EXPECT_EQ(list->GetGrid(), nullptr);
        EXPECT_EQ(list->GetView(), nullptr);
    }
    EXPECT_NO_THROW(mStore->ShowPackProgress(101, 0.5f));
    EXPECT_NO_THROW(mStore->UpdatePackState(101));

    TestSupport::NoPresetManager noStore;
    TestSupport::WiredBuilder builder(&noStore, &mMidi, &mRoot, 0);
    EXPECT_FALSE(builder.BuildUI(WriteDescription(), "", false));
    EXPECT_EQ(TestSupport::FailureText(builder.GetLastError()),
              "Can't use PurchasablePacksFilter if there's no SoundStoreController !");
}

TEST_F(PurchasablePacksFilterTest, CardsInTheirThreeStatesLookAsBefore)
{
    AddPacks({101, 102, 103});
    WriteIcon("101.png", juce::Colour(0xFFC04040u));
    WriteIcon("102.png", juce::Colour(0xFF40C040u));
    WriteIcon("default.png", juce::Colour(0xFF4040C0u));
    std::ofstream(mFolder / "Pack 101.json") << "{}";
    BuildAndOpen();
    mStore->UpdatePackState(101);
    mStore->UpdatePackState(102);
    mStore->SetPackBusy(103, true);
    mStore->SetPackState(103, SoundStoreController::kPackInstalling);
    mStore->ShowPackProgress(103, 0.5f);

    PurchasablePacksFilter& latest = Grid(SoundStoreController::kLatestListName);
    TestSupport::ExpectLikeBaseline(latest.createComponentSnapshot(latest.getLocalBounds(), true, 1.0f),
                                    "pack-grid");
}
