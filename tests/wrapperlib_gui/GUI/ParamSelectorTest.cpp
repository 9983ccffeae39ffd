#include "EditorTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"
#include "plugincore/MappingTestSupport.h"

#include "GUI/ParamSelector.h"
#include "GUI/VozedViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
namespace fs = std::filesystem;

struct MenuEntry
{
    std::string mText;
    int mId = 0;
    bool mTicked = false;
    std::vector<MenuEntry> mSubMenu;
};

std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    juce::PopupMenu::MenuItemIterator items(inMenu);
    while (items.next())
    {
        const juce::PopupMenu::Item& item = items.getItem();
        entries.push_back({item.text.toStdString(), item.itemID, item.isTicked,
                           item.subMenu != nullptr ? Entries(*item.subMenu) : std::vector<MenuEntry>{}});
    }
    return entries;
}

std::vector<std::string> Texts(const std::vector<MenuEntry>& inEntries)
{
    std::vector<std::string> texts;
    for (const MenuEntry& entry : inEntries)
        texts.push_back(entry.mText);
    return texts;
}

int IdOf(const std::vector<MenuEntry>& inEntries, const std::string& inText)
{
    for (const MenuEntry& entry : inEntries)
    {
        if (entry.mText == inText)
            return entry.mId;
    }
    return 0;
}

// Every value an int signal of a component fires, in order.
std::shared_ptr<std::vector<int>> Record(SmartComponent& ioComponent, const std::string& inSignal)
{
    auto fired = std::make_shared<std::vector<int>>();
    SignalSlotEntry entry;
    EXPECT_TRUE(ioComponent.GetSignal(inSignal, entry)) << inSignal;
    if (auto* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(&entry.mValue))
        (*signal)->connect([fired](int inValue) { fired->push_back(inValue); });
    return fired;
}

// Selectors built by the real builder into the panel's root, over the mapping
// manager of an in-process controller.
class ParamSelectorTest : public MappingTest
{
protected:
    ParamSelectorTest() { mRoot.setSize(400, 300); }
    ~ParamSelectorTest() override { DestroyInterfaceSingletons(); }

    void TearDown() override
    {
        // Selectors leave the manager's lists before the manager goes.
        DeleteSelectors();
        MappingTest::TearDown();
    }

    bool Build(const std::string& inComponents, SmartComponent& ioRoot)
    {
        DeleteSelectors();
        mBuiltRoot = &ioRoot;
        mBuilder = std::make_unique<MappingUIBuilder>(&mPresets, &mMidi, &ioRoot, mManager.get());
        return mBuilder->BuildComponents(mFolder, inComponents);
    }
    bool Build(const std::string& inComponents) { return Build(inComponents, mRoot); }

    ParamSelector* Selector(const std::string& inTitle = "Sel") const
    {
        return dynamic_cast<ParamSelector*>(mBuilder->GetComponent(inTitle));
    }

    // A selector of the first hardware knob, its menu read as the user would see it.
    ParamSelector& KnobSelector(const std::string& inExtra = {})
    {
        EXPECT_TRUE(Build("<param-selector title=\"Sel\" param=\"Knob1\" mapping-index=\"0\" x=\"0\" y=\"0\" "
                          "w=\"200\" h=\"30\" " + inExtra + "/>"))
            << mBuilder->GetLastError();
        return *Selector();
    }

    void DeleteSelectors()
    {
        mBuilder.reset();
        if (mBuiltRoot == nullptr)
            return;
        std::vector<std::string> names;
        for (const auto& entry : mBuiltRoot->GetChildren())
            names.push_back(entry.mName);
        for (const std::string& name : names)
            delete mBuiltRoot->RemoveChild(name);
    }

    TestSupport::MidiTableStub mMidi;
    VozedViewComp mRoot{VozedViewComp::kComponentName};
    SmartComponent mPlainRoot{"View Component"};
    SmartComponent* mBuiltRoot = nullptr;
    std::unique_ptr<MappingUIBuilder> mBuilder;
};

TEST_F(ParamSelectorTest, BuildsFromItsAttributesAndFollowsTheMappingOfItsSource)
{
    Start();
    ASSERT_TRUE(Build("<param-selector title=\"Sel\" param=\"Knob1\" show-popup=\"0\" mapping-index=\"2-2\" "
                      "indirection=\"1+1\" show-prefix=\"1\" arrow-color=\"FFFF0000\" x=\"0\" y=\"0\" w=\"200\" "
                      "h=\"30\"/>"))
        << mBuilder->GetLastError();
    ParamSelector* selector = Selector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetSourceId(), Id("Knob1"));
    const ParamSelector::Config& config = selector->GetConfig();
    EXPECT_EQ(config.mSourceName, "Knob1");
    EXPECT_FALSE(config.mShowPopup);
    EXPECT_EQ(config.mMappingIndex, 0);
    EXPECT_EQ(config.mIndirection, 2);
    EXPECT_TRUE(config.mShowPrefix);
    EXPECT_EQ(config.mArrowColour, juce::Colour(0xFFFF0000u));

    // In the manager's list: a change of the knob's mapping reaches the selector.
    const auto defined = Record(*selector, "SetParamDefined");
    Assign("Knob1", 0, "Drive");
    EXPECT_EQ(selector->GetText(), "Drive");
    Assign("Knob1", 0, "Res");
    EXPECT_EQ(selector->GetText(), "Res");
    ASSERT_FALSE(defined->empty());
    EXPECT_EQ(defined->back(), 1);

    // The description's "Reset" clears the mapping.
    SignalSlotEntry reset;
    ASSERT_TRUE(selector->GetSlot("Reset", reset));
    boost::any_cast<std::function<void()>>(reset.mValue)();
    EXPECT_EQ(selector->GetText(), "-");
    EXPECT_EQ(TargetOf("Knob1"), -1);

    // Gone from the list with the selector: the next change must not reach it.
    DeleteSelectors();
    Assign("Knob1", 0, "Cutoff");
    EXPECT_EQ(TargetOf("Knob1"), Id("Cutoff"));
}

TEST_F(ParamSelectorTest, TheTargetTellsWhetherItIsDefinedTwoStepOrBipolar)
{
    Start("<rootnode><param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/>"
          "<dest name=\"Res\"/><dest name=\"Sync\"/><dest name=\"Waveform\"/><bipolar name=\"Res\"/></param>"
          "</rootnode>",
          Vst() + "<param name=\"Sync\"><item text=\"Off\"/><item text=\"On\"/></param>", Internals());
    ParamSelector& selector = KnobSelector();
    const auto defined = Record(selector, "SetParamDefined");
    const auto steps = Record(selector, "SetNbDiscretizationSteps");
    const auto bipolar = Record(selector, "SetBipolar");
    struct Case
    {
        std::string mTarget;
        int mDefined;
        int mSteps;
        int mBipolar;
    };
    for (const Case& test : {Case{"Sync", 1, 2, 0}, Case{"Res", 1, 0, 1}, Case{"Waveform", 1, 0, 0}, Case{"", 0, 0, 0}})
    {
        Assign("Knob1", 0, test.mTarget);
        ASSERT_FALSE(defined->empty() || steps->empty() || bipolar->empty()) << test.mTarget;
        EXPECT_EQ(defined->back(), test.mDefined) << test.mTarget;
        EXPECT_EQ(steps->back(), test.mSteps) << test.mTarget;
        EXPECT_EQ(bipolar->back(), test.mBipolar) << test.mTarget;
        defined->clear();
        steps->clear();
        bipolar->clear();
    }
}

TEST_F(ParamSelectorTest, ARootThatIsNoPanelRootAbortsTheBuild)
{
    Start();
    mPlainRoot.setSize(400, 300);
    EXPECT_FALSE(Build("<param-selector title=\"Sel\" param=\"Knob1\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>", mPlainRoot));
    EXPECT_NE(mBuilder->GetLastError().find("[ParamSelector] RootComponent should be a VozedViewComp"),
              std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(ParamSelectorTest, ABuilderThatServesNoControllerCannotMakeASelector)
{
    Start();
    DeleteSelectors();
    mBuiltRoot = &mRoot;
    JuceBrevoniLib::DeclarativeUI::UIBuilder builder(&mPresets, &mMidi, &mRoot, 0);
    const fs::path path = mFolder / "plain_gui.xml";
    std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"><param-selector title=\"Sel\" "
                           "param=\"Knob1\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></components></rootnode>";
    EXPECT_FALSE(builder.BuildUI(path.string(), "", false));
    EXPECT_NE(builder.GetLastError().find("[ParamSelector] Sel is built without a parameter mapping manager"),
              std::string::npos)
        << builder.GetLastError();
}

TEST_F(ParamSelectorTest, AnUnknownSourceOffersOnlyTheEmptyChoiceAndTheAssignItem)
{
    Start();
    ASSERT_TRUE(Build("<param-selector title=\"Sel\" param=\"Nothing\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(Selector()->GetSourceId(), -1);
    EXPECT_EQ(Texts(Entries(Selector()->CreateMenu())), (std::vector<std::string>{"-", "Assign"}));
}

TEST_F(ParamSelectorTest, ChoosingATargetAssignsItAndTheEmptyChoiceResetsTheMapping)
{
    Start();
    ParamSelector& selector = KnobSelector();
    const std::vector<MenuEntry> entries = Entries(selector.CreateMenu());
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"Cutoff", "Res", "-", "Assign"}));

    selector.ApplyMenuChoice(IdOf(entries, "Res"));
    EXPECT_EQ(TargetOf("Knob1"), Id("Res"));
    EXPECT_EQ(selector.GetText(), "Res");
    const std::vector<MenuEntry> again = Entries(selector.CreateMenu());
    EXPECT_TRUE(again[1].mTicked);
    EXPECT_FALSE(again[0].mTicked);

    selector.ApplyMenuChoice(IdOf(again, "-"));
    EXPECT_EQ(TargetOf("Knob1"), -1);
    EXPECT_EQ(selector.GetText(), "-");
    EXPECT_TRUE(Entries(selector.CreateMenu())[2].mTicked);
}

TEST_F(ParamSelectorTest, TheAssignItemSwitchesTheAssignModeAndAsksForTheSlotView)
{
    Start();
    ParamSelector& selector = KnobSelector();
    const auto openedSlots = Record(mRoot, "OpenGuiSlot");
    const int assign = IdOf(Entries(selector.CreateMenu()), "Assign");
    ASSERT_NE(assign, 0);

    selector.ApplyMenuChoice(assign);
    EXPECT_EQ(Value("MapAssignModeOn"), 1.0f);
    const std::vector<PostedChange> switchedOn = mController->PostsOf("MapAssignModeOn");
    ASSERT_FALSE(switchedOn.empty());
    EXPECT_EQ(switchedOn.back().mSource, 2);
    EXPECT_EQ(*openedSlots, (std::vector<int>{0}));

    const int quit = IdOf(Entries(selector.CreateMenu()), "Quit Assign");
    ASSERT_EQ(quit, assign);
    selector.ApplyMenuChoice(quit);
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_EQ(openedSlots->size(), 1u);
}

TEST_F(ParamSelectorTest, FortyChoicesAreSplitIntoPartAndLiveSubMenus)
{
    std::string vst;
    std::string dests;
    for (int index = 1; index <= 40; ++index)
    {
        vst += "<param name=\"P" + std::to_string(index) + "\"/>";
        dests += "<dest name=\"P" + std::to_string(index) + "\"/>";
    }
    vst += "<param name=\"Knob1\" mappable=\"1\" mapping_param=\"__HW_Mapped__0\"/>";
    Start("<rootnode><param name=\"__HW_Mapped__\" dest_slot=\"current\">" + dests + "</param></rootnode>", vst,
          Internals());
    ParamSelector& selector = KnobSelector();
    const std::vector<MenuEntry> entries = Entries(selector.CreateMenu());
    ASSERT_EQ(Texts(entries), (std::vector<std::string>{"Part 1", "Part 2", "Live"}));
    ASSERT_EQ(entries[0].mSubMenu.size(), 20u);
    ASSERT_EQ(entries[1].mSubMenu.size(), 20u);
    EXPECT_TRUE(entries[2].mSubMenu.empty());
    EXPECT_EQ(entries[1].mSubMenu.front().mText, "P21");
    EXPECT_EQ(entries[1].mSubMenu.front().mId, 21);

    selector.ApplyMenuChoice(40);
    EXPECT_EQ(TargetOf("Knob1"), Id("P40"));
    EXPECT_EQ(selector.GetText(), "P40");
}

TEST_F(ParamSelectorTest, AClickOnAMacroSelectorSwitchesTheEditedMacro)
{
    Start();
    ASSERT_TRUE(Build("<param-selector title=\"Sel\" param=\"Macro1\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"/>"))
        << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Click(10, 10);
    EXPECT_FLOAT_EQ(Value("Macro Edited"), 0.125f);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    mouse.Pause();
    mouse.Click(10, 10);
    EXPECT_FLOAT_EQ(Value("Macro Edited"), 0.0f);
}

TEST_F(ParamSelectorTest, AClickOpensTheMenuUnlessPopupsAreOff)
{
    Start();
    ASSERT_TRUE(Build("<param-selector title=\"Quiet\" param=\"Knob1\" mapping-index=\"0\" show-popup=\"0\" "
                      "x=\"0\" y=\"0\" w=\"200\" h=\"30\"/>"
                      "<param-selector title=\"Sel\" param=\"Knob1\" mapping-index=\"0\" x=\"0\" y=\"100\" "
                      "w=\"200\" h=\"30\"/>"))
        << mBuilder->GetLastError();
    // The menu is a window of its own.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    TestSupport::InjectedMouse mouse(mRoot);
    const int windows = desktop.getNumComponents();
    mouse.Click(10, 10);
    EXPECT_EQ(desktop.getNumComponents(), windows);
    mouse.Pause();
    mouse.Down(10, 110);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    juce::PopupMenu::dismissAllActiveMenus();
    // It goes once the message loop has run.
    for (int turn = 0; turn < 100 && desktop.getNumComponents() > windows; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(desktop.getNumComponents(), windows);
}

TEST_F(ParamSelectorTest, TheArrowIsDrawnAtTheRightEdgeOnlyWithAnArrowColour)
{
    Start();
    ParamSelector& plain = KnobSelector();
    EXPECT_TRUE(plain.GetArrowPath().isEmpty());

    ParamSelector& arrowed = KnobSelector("arrow-color=\"FF00FF00\"");
    // 200 x 30: the arrow's base spans 182 ... 198 at y 13, its tip at (190, 18).
    const juce::Rectangle<float> bounds = arrowed.GetArrowPath().getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<float>(182.0f, 13.0f, 16.0f, 5.0f));
    const juce::Image picture = arrowed.createComponentSnapshot(arrowed.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(picture.getPixelAt(190, 14), juce::Colour(0xFF00FF00u));
    EXPECT_NE(picture.getPixelAt(150, 14), juce::Colour(0xFF00FF00u));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
