#include "ParameterStub.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/SmartComponentMouseGroup.h"
#include "DeclarativeUI/smart/SmartComponentOver.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "common/RecordingPresetBrowser.h"

#include "common/DescriptionTestSupport.h"
#include "common/TempFolder.h"

#include "MidiAssignment/IMidiAssignmentManager.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;
using TestSupport::MessageOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
using Events = std::vector<std::string>;

class TableOnlyMidiManager : public Brevoni::WrapperLib::IMidiAssignmentManager
{
public:
    TableOnlyMidiManager(int inChannels, int inControllers) : mChannels(inChannels), mControllers(inControllers) {}
    bool IsAftertouchController(int32_t) const override { return false; }
    bool IsPitchBendController(int32_t) const override { return false; }
    bool HasTableDimensions(int32_t inChannels, int32_t inControllers) const override
    {
        return inChannels == mChannels && inControllers == mControllers;
    }
    bool IsMidiAssignModeOn() const override { return false; }
    uint32_t GetMidiAssignParamId() const override { return 0x80000001u; }
    uint32_t GetMidiAssignmentChangedParamId() const override { return 0x80000004u; }
    std::string GetParameterName(int32_t) const override { return {}; }
    std::string GetParameterDisplayName(int32_t) const override { return {}; }

private:
    int mChannels;
    int mControllers;
};

// The browser's instrument counts come from the instrument table's own counting, over
// a variation table of the test's.
class InstrumentBrowser : public TestSupport::RecordingPresetBrowser
{
public:
    const std::vector<std::string>& GetInstrumentList() const override { return mInstrumentList; }
    int GetNumberOfVariations(const std::vector<std::string>& inInstruments) const override
    {
        return CountInstrumentVariations(inInstruments, mVariations);
    }

    std::vector<std::string> mInstrumentList;
    InstrumentVariationTable mVariations;
};

class FakePresetManager : public IPresetManager
{
public:
    bool IsSoundDesignMode() const override { return mSoundDesign; }

    bool mSoundDesign = false;
};

// Records its after-loading calls in a log the test shares.
class RecordingComponent : public SmartComponent
{
public:
    RecordingComponent(const std::string& inTitle, Events& ioEvents) : SmartComponent(inTitle), mEvents(ioEvents) {}
    void UpdateAfterChildrenLoading() override { mEvents.push_back("children " + getName().toStdString()); }
    void InitAfterAllGUILoaded(SmartComponent*) override { mEvents.push_back("all " + getName().toStdString()); }
    void InitAsynchronouslyAtTheEnd() override { mEvents.push_back("end " + getName().toStdString()); }

private:
    Events& mEvents;
};

class RecordingRoot : public RecordingComponent
{
public:
    explicit RecordingRoot(Events& ioEvents) : RecordingComponent("View Component", ioEvents) {}
};

class RecordingAction : public ISmartComponentListener
{
public:
    RecordingAction(const std::string& inTitle, Events& ioEvents) : ISmartComponentListener(inTitle), mEvents(ioEvents)
    {
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void InitAfterAllGUILoaded() override { mEvents.push_back("action " + GetListenerName()); }

private:
    Events& mEvents;
};

class ThirdOfFourController : public TestSupport::QuietParameterController
{
public:
    float GetValue() const override { return 2.0f; }
    bool IsDiscrete() const override { return true; }
    std::int32_t GetItemCount() const override { return 4; }
    float GetNormalizedValue() const override { return 0.6f; }
    std::int32_t GetEngineParamIndex() const override { return -1; }
    std::string GetDescriptorName() const override { return "Size"; }
    std::string GetParamName() const override { return "Size"; }
    std::string GetValueText() const override { return "Large"; }
    std::string GetDescriptionText() const override { return {}; }
    std::vector<std::string> GetItemNames() const override { return {"50%", "75%", "100%", "150%"}; }
    bool IsMidiAssignable() const override { return false; }
    void BeginGesture() override {}
    void EndGesture() override {}
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetNormalizedValue(float, bool) override {}
    void SetDataValue(const void*, std::size_t, bool) override {}
    std::uint32_t GetParamId() const override { return 10; }
};

// The factories of the widget and action subsystems stand behind these hooks; the
// test knows "label", "panel" and "recorder".
class TestBuilder : public UIBuilder
{
public:
    TestBuilder(IPresetManager* inPresetManager, Brevoni::WrapperLib::IMidiAssignmentManager* inMidi,
                SmartComponent* inRoot, std::int32_t inSlot, Events& ioEvents)
        : UIBuilder(inPresetManager, inMidi, inRoot, inSlot), mEvents(ioEvents)
    {
    }

    SmartComponent* CreateCustomComponent(Brevoni::XMLNode* inElement, const std::string& inTitle) override
    {
        const std::string name = inElement->name();
        return name == "label" || name == "panel" ? new RecordingComponent(inTitle, mEvents) : nullptr;
    }

    ISmartComponentListener* CreateCustomAction(Brevoni::XMLNode* inElement, const std::string& inTitle) override
    {
        return std::string(inElement->name()) == "recorder" ? new RecordingAction(inTitle, mEvents) : nullptr;
    }

    // Parameter 10 has four items and stands on the third; the base builder knows no
    // parameters at all.
    IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent*, IViewControlled*) override
    {
        return inId == 10 ? new ThirdOfFourController : nullptr;
    }

protected:
    // The factory makes "label" a plain component; these tests record its calls.
    SmartComponent* CreateComponent(Brevoni::XMLNode* inElement, const std::string& inElementName,
                                    const std::string& inTitle, bool& ioBuildChildren) override
    {
        if (inElementName == "label")
            return new RecordingComponent(inTitle, mEvents);
        return UIBuilder::CreateComponent(inElement, inElementName, inTitle, ioBuildChildren);
    }

private:
    Events& mEvents;
};

std::string Fixture(const std::string& inName)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/uibuilder/" + inName;
}

class UIBuilderTest : public TestSupport::InterfaceTest
{
protected:
    UIBuilderTest()
    {
        UseResources(Fixture(""));
        mRoot.setSize(400, 300);
    }

    TestBuilder& Builder(std::int32_t inSlot = 0)
    {
        mBuilder = std::make_unique<TestBuilder>(&mPresets, &mMidi, &mRoot, inSlot, mEvents);
        return *mBuilder;
    }

    bool Build(const std::string& inFixture) { return Builder().BuildUI(Fixture(inFixture), "", false); }

    // Lets the next build use the same titles.
    void RemoveBuiltComponents()
    {
        std::vector<std::string> children;
        for (const SmartComponent::ChildEntry& entry : mRoot.GetChildren())
            children.push_back(entry.mName);
        for (const std::string& name : children)
            delete mRoot.RemoveChild(name);
        mBuilder->GetContext().mNamedComponents = {{"View Component", &mRoot}};
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const auto& [title, component] : mBuilder->GetContext().mNamedComponents)
            titles.push_back(title);
        return titles;
    }

    Events mEvents;
    RecordingRoot mRoot{mEvents};
    TableOnlyMidiManager mMidi{16, 130};
    FakePresetManager mPresets;
    std::unique_ptr<TestBuilder> mBuilder;
};
} // namespace

TEST_F(UIBuilderTest, AMissingFileIsReportedWithoutBuilding)
{
    LogCapture log;
    const std::string path = Fixture("absent_gui.xml");
    EXPECT_FALSE(Builder().BuildUI(path, "", false));
    EXPECT_EQ(mBuilder->GetLastError(), "[XML] File not existing " + path);
    EXPECT_TRUE(log.Has("gui", "error", "[XML] File not existing " + path,
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildUI"));
    EXPECT_THAT(Titles(), ElementsAre("View Component"));
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(UIBuilderTest, AFileWithoutRootnodeFailsAsAParseError)
{
    LogCapture log;
    const std::string path = Fixture("no_rootnode_gui.xml");
    EXPECT_FALSE(Build("no_rootnode_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(),
                StartsWith("[XML] Error on parse file " + path + " : Node (rootnode) required not defined "));
    EXPECT_TRUE(log.Has("gui", "error", " Error on opening XML document " + path,
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildUI"));
}

TEST_F(UIBuilderTest, WithoutComponentsTheEarlierElementsAreBuiltAndTheResultIsFalse)
{
    EXPECT_FALSE(Build("no_components_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Node (components) required not defined "));
    const Brevoni::UIBuildContext& context = mBuilder->GetContext();
    EXPECT_EQ(context.mNumericConstants.at("BUILT"), 1.0);
    EXPECT_TRUE(context.mDebugToolbar);
    // No after-loading call after a failure.
    EXPECT_TRUE(mEvents.empty());
    // The styles pointed into the freed document: none is left behind.
    EXPECT_TRUE(context.mPredefinedStyles.empty());
}

TEST_F(UIBuilderTest, ATreeOfNamedComponentsIsBuiltAndEveryoneGetsTheAfterLoadingCalls)
{
    LogCapture log;
    ASSERT_TRUE(Build("full_gui.xml")) << mBuilder->GetLastError();
    EXPECT_THAT(Titles(), ElementsAre("View Component", "a", "b", "b1", "c", "included", "inner"));

    // A nested "components" only groups: "a" lies directly under the root.
    EXPECT_EQ(mBuilder->GetComponent("a")->getParentComponent(), &mRoot);
    EXPECT_EQ(mBuilder->GetComponent("b1")->getParentComponent(), mBuilder->GetComponent("b"));
    EXPECT_EQ(mBuilder->GetComponent("c")->getX(), 4);
    // The included file's components carry a position: they get a container.
    EXPECT_EQ(mBuilder->GetComponent("inner")->getParentComponent(), mBuilder->GetComponent("included"));
    EXPECT_EQ(mBuilder->GetComponent("inner")->getWidth(), 7);
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.at("INNER"), 7.0);
    EXPECT_TRUE(mBuilder->GetContext().mPredefinedStyles.empty());

    // Children are done before their parent; then every component and action hears
    // that the interface is complete, in title order, before any last call.
    const Events expected{"children c", "children a", "children b1", "children b", "children inner",
                          "all View Component", "all a", "all b", "all b1", "all c", "all inner",
                          "action alpha", "action zeta",
                          "end View Component", "end a", "end b", "end b1", "end c", "end inner"};
    EXPECT_EQ(mEvents, expected);
    EXPECT_TRUE(log.Has("gui", "notice", "[XML] Parse file OK. (7 Components)",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::ReportTimes"));
}

// The record is written beside the description, so the description is copied to a
// folder of the test's own first.
TEST_F(UIBuilderTest, UsedElementNamesAreRecordedExceptParams)
{
    const std::filesystem::path folder = TestSupport::UniqueTempPath("used-names-");
    std::filesystem::create_directories(folder);
    const std::filesystem::path description = folder / "panel_gui.xml";
    std::filesystem::copy_file(Fixture("full_gui.xml"), description);
    Builder().SetFlags(4);
    ASSERT_TRUE(mBuilder->BuildUI(description.string(), "", false)) << mBuilder->GetLastError();
    const std::set<std::string>& used = mBuilder->GetContext().mUsedNames;
    EXPECT_EQ(used.count("graphics"), 1u);
    EXPECT_EQ(used.count("label"), 1u);
    EXPECT_EQ(used.count("params"), 0u);

    std::ifstream record(folder / "usedcomponents_panel_gui.csv");
    const std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
    std::string expected;
    for (const std::string& name : used)
        expected += name + ",";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("graphics,label,"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(UIBuilderTest, WithoutRecordingNoUsedNameFileIsWritten)
{
    const std::filesystem::path folder = TestSupport::UniqueTempPath("used-names-");
    std::filesystem::create_directories(folder);
    const std::filesystem::path description = folder / "panel_gui.xml";
    std::filesystem::copy_file(Fixture("full_gui.xml"), description);
    ASSERT_TRUE(Builder().BuildUI(description.string(), "", false)) << mBuilder->GetLastError();
    EXPECT_FALSE(std::filesystem::exists(folder / "usedcomponents_panel_gui.csv"));
    std::filesystem::remove_all(folder);
}

TEST_F(UIBuilderTest, ComponentFailuresNameTheElement)
{
    struct Case
    {
        const char* mFixture;
        std::string mMessage;
    };
    const Case cases[] = {
        {"deep_unknown_gui.xml", "[XML] " + std::string(8, ' ') + "(2) Node not existing mystery title = deep"},
        {"duplicate_gui.xml", "Component same already found."},
        {"untitled_gui.xml", "label: Attribute (title) required not defined. Parent: View Component"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mFixture);
        mEvents.clear();
        EXPECT_FALSE(Build(testCase.mFixture));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(" : " + testCase.mMessage + "("));
        EXPECT_TRUE(mEvents.empty() || mEvents.front().rfind("children", 0) == 0);
        RemoveBuiltComponents();
    }
}

TEST_F(UIBuilderTest, IncludedFilesThatRecurseOrLackComponentsAreRefused)
{
    EXPECT_FALSE(Build("self_include_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("gui_xml/loop_a.xml includes itself"));

    EXPECT_FALSE(Build("include_without_components_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Node (components in file "));
    // Refused before any of the file was built.
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.count("NEVER"), 0u);
}

TEST_F(UIBuilderTest, ASecondBuildReadsNoStyleOfTheFirst)
{
    ASSERT_TRUE(Build("styles_gui.xml")) << mBuilder->GetLastError();
    RemoveBuiltComponents();
    // The style "box" of the first build would be found again (and read from freed
    // memory) if it had outlived its document; defining it again is fine.
    EXPECT_TRUE(mBuilder->BuildUI(Fixture("styles_gui.xml"), "", false)) << mBuilder->GetLastError();
    EXPECT_EQ(mBuilder->GetComponent("styled")->getWidth(), 20);
}

TEST_F(UIBuilderTest, OnlyTheMidiTableOf16By130IsAccepted)
{
    for (const auto& [channels, controllers] : std::vector<std::pair<int, int>>{{16, 128}, {15, 130}})
    {
        TableOnlyMidiManager other(channels, controllers);
        try
        {
            TestBuilder builder(&mPresets, &other, &mRoot, 0, mEvents);
            ADD_FAILURE() << "accepted " << channels << " x " << controllers;
        }
        catch (const Brevoni::CException& inError)
        {
            EXPECT_EQ(MessageOf(inError),
                      "MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
        }
    }
    EXPECT_NO_THROW(Builder());
}

TEST_F(UIBuilderTest, MacrosComeFromTheBrowserTheHostAndTheSoundDesignMode)
{
    auto browser = std::make_unique<InstrumentBrowser>();
    browser->mInstrumentList = {"3", "5", "3"};
    browser->mVariations[5] = {"Variation", {"a", "b", "c"}, true};
    mPresets.SetPresetBrowserController(std::move(browser));
    mPresets.mSoundDesign = true;

    Builder().GetContext().mHosted = true;
    ASSERT_TRUE(mBuilder->BuildConstantsAndMacrosNode(nullptr, true));
    const auto& numbers = mBuilder->GetContext().mNumericConstants;
    EXPECT_EQ(numbers.at("INSTRUMENTS_NB"), 4.0);
    // Ids 0, 3 and 5: one, one and three variations.
    EXPECT_EQ(numbers.at("VARIATIONS_NB"), 5.0);
    EXPECT_EQ(numbers.at("__HOSTED__"), 1.0);
    EXPECT_EQ(numbers.at("SOUND_DESIGN_MODE"), 1.0);
    for (const char* layout : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        EXPECT_EQ(numbers.at(layout), 0.0) << layout;

    // A slot view gets no instrument counts.
    Builder(1).BuildConstantsAndMacrosNode(nullptr, true);
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.count("INSTRUMENTS_NB"), 0u);
}

class ConstantsTest : public UIBuilderTest
{
protected:
    // The message of the failure, or "" when the case builds.
    std::string BuildCase(const std::string& inCase, bool inWithLayoutMacros = false)
    {
        Builder();
        if (!inWithLayoutMacros)
            mBuilder->GetContext().mNumericConstants.clear();
        try
        {
            mBuilder->BuildConstantsAndMacrosNode(mFixture.GetCase(inCase), false);
            return {};
        }
        catch (const Brevoni::CException& inError)
        {
            return MessageOf(inError);
        }
    }

    TestSupport::FixtureDocument mFixture{"uibuilder/constants.xml"};
};

TEST_F(ConstantsTest, NamesAreCheckedForConflictsAndForm)
{
    const std::pair<const char*, std::string> cases[] = {
        {"substring", "Conflict in constant names (one is a substring of the other): WIDTH vs W "},
        {"contained", "Conflict in constant names (one is a substring of the other): W vs WIDTH "},
        {"colours", "Conflict in color constant names (one is a substring of the other): DARKRED vs RED "},
        {"tables-apart", ""},
        {"block-string", "Constant MY_BLOCK_IDX conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {"block-part", "Constant BLOCK conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {"block-double", ""},
        {"digit", "Constants can't begin with a '-' or a number: 2X"},
        {"minus", "Constants can't begin with a '-' or a number: -X"},
        {"empty", "Constants can't begin with a '-' or a number: "},
        {"no-name", "Attribute (name) required not defined"},
        {"no-value", "Attribute (value) required not defined"},
        {"ignored-again", ""},
        {"true-is-not-one", "Conflict in constant names (one is a substring of the other): K vs K "},
        {"missing-file", ""},
        {"self-including-file", "Description file " + Fixture("gui_xml/constants_self.xml") + " includes itself"},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(BuildCase(name), message) << name;
    // The layout macros are numeric constants like any other.
    EXPECT_EQ(BuildCase("substring", true), "Conflict in constant names (one is a substring of the other): W vs PW ");
}

TEST_F(ConstantsTest, ValuesAreEvaluatedExpandedAndKept)
{
    ASSERT_EQ(BuildCase("expressions"), "");
    const Brevoni::UIBuildContext& context = mBuilder->GetContext();
    EXPECT_EQ(context.mNumericConstants.at("TWICE"), 21.0);
    EXPECT_EQ(context.mStringConstants.at("LABEL"), "the knob");

    ASSERT_EQ(BuildCase("ignored-again"), "");
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.at("K"), 1.0);

    ASSERT_EQ(BuildCase("constants-file"), "");
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.at("FROM_FILE"), 3.0);

    ASSERT_EQ(BuildCase("missing-file"), "");
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.at("GOES_ON"), 1.0);

    ASSERT_EQ(BuildCase("skin"), "");
    EXPECT_EQ(mBuilder->GetContext().mCurrentSkin, "dark");
    EXPECT_EQ(mBuilder->GetContext().mStringConstants.count("__SKIN__"), 0u);
}

TEST_F(ConstantsTest, AnUnknownElementEndsTheReadingWithFalse)
{
    LogCapture log;
    Builder();
    EXPECT_FALSE(mBuilder->BuildConstantsAndMacrosNode(mFixture.GetCase("unknown"), false));
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.count("FIRST"), 1u);
    EXPECT_EQ(mBuilder->GetContext().mNumericConstants.count("AFTER"), 0u);
    EXPECT_TRUE(log.Has("gui", "error", "[XML] Constants Node not existing for title = i",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildConstantsAndMacrosNode"));
}

TEST_F(UIBuilderTest, HostOnlyPanelsArePlaceholdersInsideAHostView)
{
    ASSERT_TRUE(Builder(1).BuildUI(Fixture("factory_gui.xml"), "", false)) << mBuilder->GetLastError();
    for (const char* title : {"about", "browser"})
    {
        SmartComponent* placeholder = mBuilder->GetComponent(title);
        ASSERT_NE(placeholder, nullptr) << title;
        EXPECT_EQ(typeid(*placeholder), typeid(SmartComponent)) << title;
    }
    EXPECT_EQ(mBuilder->GetComponent("inside"), nullptr);
    EXPECT_NE(dynamic_cast<SmartComponentOver*>(mBuilder->GetComponent("over")), nullptr);
    SmartComponent* group = mBuilder->GetComponent("group");
    ASSERT_NE(dynamic_cast<SmartComponentMouseGroup*>(group), nullptr);
    SignalSlotEntry entry;
    EXPECT_TRUE(group->GetSignal("MouseEnterVoid", entry));

    RemoveBuiltComponents();
    // In the host's own view the browser is built for real, and needs its controller.
    EXPECT_FALSE(Build("factory_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("The preset Browser Controller hasn't been created yet"));
}

TEST_F(UIBuilderTest, ElementNamesSelectTheirCreatorByExactName)
{
    ComponentRegistry::GetInstance().Register("knob", [](ComponentCreation& ioCreation) -> SmartComponent* {
        ioCreation.mBuildChildren = false;
        return new SmartComponentOver(ioCreation.mTitle);
    });
    ASSERT_TRUE(Build("knob_gui.xml")) << mBuilder->GetLastError();
    EXPECT_NE(dynamic_cast<SmartComponentOver*>(mBuilder->GetComponent("cutoff")), nullptr);
    EXPECT_EQ(mBuilder->GetComponent("never"), nullptr);

    RemoveBuiltComponents();
    EXPECT_FALSE(Build("capital_knob_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("(0) Node not existing Knob title = cutoff("));
}

TEST_F(UIBuilderTest, ConstantsCanTakeTheCurrentItemOfAParameter)
{
    ASSERT_TRUE(Build("param_constants_gui.xml")) << mBuilder->GetLastError();
    const Brevoni::UIBuildContext& context = mBuilder->GetContext();
    EXPECT_EQ(context.mNumericConstants.at("WIDTH"), 300.0);
    EXPECT_EQ(context.mStringConstants.at("LABEL"), "c");
    EXPECT_EQ(context.mSizeParameter, 10);
    EXPECT_EQ(context.mSizeText, "Large");
    EXPECT_EQ(context.mStringConstants.count("__SIZE__"), 0u);

    RemoveBuiltComponents();
    EXPECT_FALSE(Build("param_constants_count_gui.xml"));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("Number of values node of constant WIDTH doesn't match with nb of discrete values of param "
                          "Size : 3 vs 4 ("));
}
