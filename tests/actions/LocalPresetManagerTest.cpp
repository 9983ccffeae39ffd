// The local preset manager: blocks of parameters saved to and loaded from small
// preset files, the factory and user lists, removal, and what broken files do.
#include "ActionPanelTest.h"
#include "ReadOnlyTree.h"
#include "ScopedLocale.h"

#include "actions/localpresets/LocalPresetManager.h"
#include "basictools/DamagedFile.h"
#include "basictools/UserNotices.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <gmock/gmock.h>

#include <clocale>
#include <fstream>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::LocalPresetManager;
using JuceBrevoniLib::DeclarativeUI::ComponentCreation;
using JuceBrevoniLib::DeclarativeUI::ComponentRegistry;
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A panel component bound to the parameters its "p" children name, in order.
class ParamView : public SmartComponent, public IViewControlled
{
public:
    ParamView(const std::string& inTitle, ComponentCreation& ioCreation, const ParamIds& inIds)
        : SmartComponent(inTitle)
        , IViewControlled(&ioCreation.mBuilder, inIds, this)
    {
    }
    void ParamChanged(uint32_t) override {}

    static SmartComponent* Create(ComponentCreation& ioCreation)
    {
        ParamIds ids;
        for (XMLNode* child = ioCreation.mElement.first_node("p"); child != nullptr;
             child = child->next_sibling("p"))
            ids.push_back(JuceBrevoniLib::DeclarativeUI::GetParameterIdFromNode(
                              *child, ioCreation.mTitle, child->first_attribute("name"),
                              ioCreation.mBuilder.GetContext())
                              .mId);
        ioCreation.mBuildChildren = false;
        return new ParamView(ioCreation.mTitle, ioCreation, ids);
    }
};

// A browsing widget that records the names it is told.
class RecordingBrowser : public SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    using SmartComponent::SmartComponent;
    void PresetNameChanged(uint32_t inTarget, const std::string& inName) override
    {
        mNames.push_back(std::to_string(inTarget) + ":" + inName);
    }
    std::vector<std::string> mNames;
};

std::string ReadFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& inPath, const std::string& inText)
{
    std::filesystem::create_directories(inPath.parent_path());
    std::ofstream(inPath) << inText;
}

// A preset file as shipped or as another version wrote it.
std::string PresetText(const std::string& inFlag, const std::string& inSize, const std::string& inParams)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><protection flag=\"" + inFlag
           + "\"/><size nb-params=\"" + inSize + "\"/>" + inParams + "</rootnode>";
}

std::string Param(const std::string& inId, const std::string& inValue)
{
    return "<param id=\"" + inId + "\" value=\"" + inValue + "\"/>";
}

const std::string kViews = "<lpm_view title=\"V1\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"><p name=\"P1\"/></lpm_view>"
                           "<lpm_view title=\"V2\" x=\"20\" y=\"0\" w=\"20\" h=\"20\"><p name=\"P2\"/></lpm_view>"
                           "<lpm_view title=\"V3\" x=\"40\" y=\"0\" w=\"20\" h=\"20\"><p name=\"Level\"/></lpm_view>"
                           "<lpm_view title=\"V4\" x=\"60\" y=\"0\" w=\"20\" h=\"20\"><p name=\"Level\"/>"
                           "<p name=\"P1\"/><p name=\"P2\"/><p name=\"Wave\"/></lpm_view>"
                           "<lpm_browser title=\"Browser\" x=\"0\" y=\"40\" w=\"20\" h=\"20\"/>"
                           "<smartcomponent title=\"Plain\" x=\"0\" y=\"60\" w=\"20\" h=\"20\"/>";

// Two blocks built the same way: a float and three bytes, each with its name.
const std::string kTwoBlocks = "<controlled-block preset-name-param=\"Blocks16\"><controlled param=\"P1\"/>"
                               "<controlled param=\"Bytes3\"/><controlled param=\"Scratch\"/></controlled-block>"
                               "<controlled-block preset-name-param=\"Blocks10\"><controlled param=\"P2\"/>"
                               "<controlled param=\"Bytes3b\"/></controlled-block>";

class LocalPresetManagerTest : public ActionPanelTest
{
protected:
    LocalPresetManagerTest()
    {
        ComponentRegistry::GetInstance().Register("lpm_view", &ParamView::Create);
        ComponentRegistry::GetInstance().Register(
            "lpm_browser", [](ComponentCreation& ioCreation) -> SmartComponent*
            { return new RecordingBrowser(ioCreation.mTitle); });
    }

    bool BuildManager(const std::string& inAttributes, const std::string& inBlocks)
    {
        return Build(kViews, "<localpresetmanager title=\"Presets\" extension=\"lp\" path=\"lp\" " + inAttributes
                                 + ">" + inBlocks + "</localpresetmanager>");
    }
    LocalPresetManager& Manager() const { return ActionAs<LocalPresetManager>("Presets"); }
    std::filesystem::path Factory() const { return mResources / "lp" / "Factory"; }
    std::filesystem::path User() const { return Manager().GetUserFolder(); }
    std::string Name(const std::string& inParam) const
    {
        const std::vector<uint8_t> bytes = Data(inParam);
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
    }
};

TEST_F(LocalPresetManagerTest, SavesABlockInOrderAndLoadsItIntoABlockBuiltTheSameWay)
{
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    // The user's folder lies under the data root, not in the resources.
    EXPECT_EQ(User().string().rfind(mResources.string(), 0), std::string::npos);
    EXPECT_EQ(User().filename(), "User");

    SetFromHost("P1", 0.5f);
    SetFromHost("Scratch", 0.25f);
    SetDataFromProcessor("Bytes3", {1, 2, 250});
    ASSERT_TRUE(manager.SavePreset("Pad", 0, true)) << manager.GetErrorText();

    // The name parameter follows the save; the values follow the block's order, and
    // a parameter that is never stored stays out.
    EXPECT_EQ(Name("Blocks16"), "Pad");
    const std::string text = ReadFile(User() / "Pad.lp");
    const std::vector<std::string> inOrder = {"<protection flag=\"User\"", "<size nb-params=\"2\"",
                                              "<param id=\"0\" value=\"0.500000\"",
                                              "<param id=\"1\" value=\"AQL6\""};
    std::size_t position = 0;
    for (const std::string& part : inOrder)
    {
        const std::size_t found = text.find(part, position);
        ASSERT_NE(found, std::string::npos) << part << " in\n" << text;
        position = found;
    }
    EXPECT_THAT(manager.GetUserNames(), ElementsAre("Pad"));

    mHandler.mCalls.clear();
    ASSERT_TRUE(manager.LoadPreset(0, 1)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P2"), 0.5f);
    EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id("P2")) + " 0.500000"));
    EXPECT_THAT(Data("Bytes3b"), ElementsAre(1, 2, 250));
    EXPECT_EQ(Name("Blocks10"), "Pad");
    EXPECT_EQ(manager.GetCurrentTarget(), 1u);
}

TEST_F(LocalPresetManagerTest, ACommaLocaleNeitherWritesNorMisreadsValues)
{
    const ScopedLocale locale("de_DE.UTF-8");
    if (!locale.IsSet())
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    SetFromHost("P1", 0.5f);
    ASSERT_TRUE(manager.SavePreset("Pad", 0, true)) << manager.GetErrorText();
    EXPECT_THAT(ReadFile(User() / "Pad.lp"), HasSubstr("<param id=\"0\" value=\"0.500000\""));
    ASSERT_TRUE(manager.LoadPreset(0, 1)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P2"), 0.5f);
}

TEST_F(LocalPresetManagerTest, ListsFactoryThenUserPresetsAndLoadsByTheCombinedIndex)
{
    WriteFile(mResources / "lp/Factory/a.lp", PresetText("Factory", "1", Param("0", "0.1")));
    WriteFile(mResources / "lp/Factory/c.lp", PresetText("Factory", "1", Param("0", "0.3")));
    WriteFile(mResources / "lp/Factory/d.LP", PresetText("Factory", "1", Param("0", "0.4")));
    WriteFile(mResources / "lp/Factory/env/e.lp", PresetText("Factory", "1", Param("0", "0.5")));
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    WriteFile(User() / "b.lp", PresetText("User", "1", Param("0", "0.2")));
    manager.RefreshPresetLists();

    EXPECT_THAT(manager.GetFactoryNames(), ElementsAre("a", "c"));
    EXPECT_THAT(manager.GetUserNames(), ElementsAre("b"));
    mHandler.mCalls.clear();
    ASSERT_TRUE(manager.LoadPreset(2, 0)) << manager.GetErrorText();
    FinishAction();
    EXPECT_FALSE(mHandler.mCalls.empty());
    EXPECT_EQ(GestureFault(mHandler.mCalls), "") << "the host records the load as the user's edit";
    EXPECT_FLOAT_EQ(Value("P1"), 0.2f);
    EXPECT_EQ(Name("Blocks16"), "b");
    EXPECT_EQ(manager.GetCurrentPresetIndex(), 2u);

    // Without its factory folder the user's presets are still listed.
    std::filesystem::remove_all(Factory());
    manager.RefreshPresetLists();
    EXPECT_THAT(manager.GetFactoryNames(), IsEmpty());
    EXPECT_THAT(manager.GetUserNames(), ElementsAre("b"));
}

TEST_F(LocalPresetManagerTest, ShowsOneSubfolderLevelAfterTheRootNamesAndNamesThePresetWithoutIt)
{
    WriteFile(mResources / "lp/Factory/z.lp", PresetText("Factory", "1", Param("0", "0.1")));
    WriteFile(mResources / "lp/Factory/env/a.lp", PresetText("Factory", "1", Param("0", "0.7")));
    WriteFile(mResources / "lp/Factory/env/deeper/b.lp", PresetText("Factory", "1", Param("0", "0.9")));
    ASSERT_TRUE(BuildManager("show-subfolders=\"1\" handler=\"Browser\"", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    EXPECT_THAT(manager.GetFactoryNames(), ElementsAre("z"));

    manager.RefreshPresetLists();
    EXPECT_THAT(manager.GetFactoryNames(), ElementsAre("z", "env/a"));
    EXPECT_EQ(manager.GetPresetNameFromIdx(1), "a");
    EXPECT_THAT(manager.GetPresetPathFromIdx(1), testing::EndsWith("Factory/env/a.lp"));

    ASSERT_TRUE(manager.LoadPreset(1, 0)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P1"), 0.7f);
    EXPECT_EQ(Name("Blocks16"), "a");
    auto& browser = dynamic_cast<RecordingBrowser&>(Component("Browser"));
    EXPECT_THAT(browser.mNames, ElementsAre("0:a"));

    // A name that arrives from elsewhere (a restored state) reaches the browser too;
    // other parameters do not.
    SetFromHost("P1", 0.1f);
    SetDataFromProcessor("Blocks16", {'h', 'o', 's', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(browser.mNames, ElementsAre("0:a", "0:host"));
}

TEST_F(LocalPresetManagerTest, SavesOnlyShownComponentsByTheirPositionsAndRestoresExactlyThose)
{
    ASSERT_TRUE(BuildManager("save-only-shown-targets=\"1\"",
                             "<controlled-block><controlled name=\"V1\"/><controlled name=\"V2\"/>"
                             "<controlled name=\"V3\"/></controlled-block>"))
        << BuildError();
    ShowWindow();
    Component("V2").setVisible(false);
    SetFromHost("P1", 0.1f);
    SetFromHost("P2", 0.2f);
    SetFromHost("Level", 0.3f);
    LocalPresetManager& manager = Manager();
    ASSERT_TRUE(manager.SavePreset("Shown", 0, false)) << manager.GetErrorText();

    const std::string text = ReadFile(User() / "Shown.lp");
    EXPECT_THAT(text, HasSubstr("nb-params=\"2\""));
    EXPECT_THAT(text, HasSubstr("<param id=\"0\" value=\"0.100000\""));
    EXPECT_THAT(text, HasSubstr("<param id=\"2\" value=\"0.300000\""));
    EXPECT_THAT(text, testing::Not(HasSubstr("id=\"1\"")));

    SetFromHost("P1", 0.9f);
    SetFromHost("P2", 0.9f);
    SetFromHost("Level", 0.9f);
    ASSERT_TRUE(manager.LoadPreset(0, 0)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P1"), 0.1f);
    EXPECT_FLOAT_EQ(Value("P2"), 0.9f);
    EXPECT_FLOAT_EQ(Value("Level"), 0.3f);
}

TEST_F(LocalPresetManagerTest, APrioritaryParameterComesFirstInTheFile)
{
    ASSERT_TRUE(
        BuildManager("prioritary-param=\"2\"", "<controlled-block><controlled name=\"V4\"/></controlled-block>"))
        << BuildError();
    SetFromHost("Level", 0.1f);
    SetFromHost("P1", 0.2f);
    SetFromHost("P2", 0.3f);
    SetFromHost("Wave", 1.0f);
    ASSERT_TRUE(Manager().SavePreset("Order", 0, true)) << Manager().GetErrorText();
    const std::string text = ReadFile(User() / "Order.lp");
    const std::vector<std::string> inOrder = {"value=\"0.300000\"", "value=\"0.100000\"", "value=\"0.200000\"",
                                              "value=\"1.000000\""};
    std::size_t position = 0;
    for (const std::string& part : inOrder)
    {
        position = text.find(part, position);
        ASSERT_NE(position, std::string::npos) << part << " in\n" << text;
    }
}

TEST_F(LocalPresetManagerTest, SavingAllTargetsWritesEveryBlockInOrderWhicheverTargetIsNamed)
{
    ASSERT_TRUE(BuildManager("save-all-targets=\"1\"", kTwoBlocks)) << BuildError();
    SetFromHost("P1", 0.25f);
    SetFromHost("P2", 0.75f);
    ASSERT_TRUE(Manager().SavePreset("All", 1, true)) << Manager().GetErrorText();
    const std::string text = ReadFile(User() / "All.lp");
    EXPECT_THAT(text, HasSubstr("nb-params=\"4\""));
    EXPECT_THAT(text, HasSubstr("<param id=\"0\" value=\"0.250000\""));
    EXPECT_THAT(text, HasSubstr("<param id=\"2\" value=\"0.750000\""));
    EXPECT_EQ(Name("Blocks10"), "All");
    EXPECT_TRUE(Name("Blocks16").empty());
}

TEST_F(LocalPresetManagerTest, ABrokenFileFailsWithItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* mWhat;
        std::string mText;
        int32_t mCode;
    };
    const std::string good = Param("0", "0.9");
    const std::vector<Case> cases = {
        {"size above the params", PresetText("User", "3", good + Param("1", "AAAA")), 4},
        {"no size", "<rootnode>" + good + "</rootnode>", 4},
        {"size without count", "<rootnode><size/>" + good + "</rootnode>", 4},
        {"no XML", "this is <<< not xml", 3},
        {"no rootnode", "<other><size nb-params=\"1\"/>" + good + "</other>", 3},
        {"param without value", PresetText("User", "2", good + "<param id=\"1\"/>"), 4},
        {"negative id", PresetText("User", "2", good + Param("-1", "0.5")), 5},
        {"id past the block", PresetText("User", "2", good + Param("2", "0.5")), 5},
        {"bad Base64 data", PresetText("User", "2", good + Param("1", "A*B=")), 4},
    };
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    for (const Case& broken : cases)
    {
        WriteFile(Factory() / "broken.lp", broken.mText);
        manager.RefreshPresetLists();
        SetFromHost("P1", 0.25f);
        SetDataFromProcessor("Bytes3", {7, 7, 7});
        EXPECT_FALSE(manager.LoadPreset(0, 0)) << broken.mWhat;
        EXPECT_EQ(manager.GetErrorCode(), broken.mCode) << broken.mWhat;
        EXPECT_FLOAT_EQ(Value("P1"), 0.25f) << broken.mWhat;
        EXPECT_THAT(Data("Bytes3"), ElementsAre(7, 7, 7)) << broken.mWhat;
        EXPECT_TRUE(Name("Blocks16").empty()) << broken.mWhat;
    }
    EXPECT_EQ(manager.GetErrorText(), "Corrupted file.");
}

// The user's own preset that no longer parses is copied aside, byte for byte, and the
// panel is told where; a shipped one is the bundle's and is left alone.
TEST_F(LocalPresetManagerTest, ADamagedUserPresetIsKeptAsideAndTheUserTold)
{
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    const std::string whole = PresetText("User", "1", Param("0", "0.2"));
    const std::string truncated = whole.substr(0, whole.size() - 12);
    WriteFile(Factory() / "shipped.lp", truncated);
    WriteFile(User() / "mine.lp", truncated);
    manager.RefreshPresetLists();
    ASSERT_THAT(manager.GetUserNames(), ElementsAre("mine"));

    EXPECT_FALSE(manager.LoadPreset(0, 0));
    EXPECT_FALSE(std::filesystem::exists(Factory() / "shipped.lp.damaged"));
    EXPECT_FALSE(manager.LoadPreset(1, 0));
    const std::string path = (User() / "mine.lp").string();
    EXPECT_EQ(ReadFile(path + ".damaged"), truncated);
    EXPECT_EQ(ReadFile(path), truncated);
    EXPECT_TRUE(UserNotices::GetInstance()->Has(DamagedFile::NoticeKey(path)));
    // The copy is no preset of the list.
    manager.RefreshPresetLists();
    EXPECT_THAT(manager.GetUserNames(), ElementsAre("mine"));
}

TEST_F(LocalPresetManagerTest, AnEmptyPresetLoadsNamingTheBlockOnlyAndShortDataIsPadded)
{
    WriteFile(mResources / "lp/Factory/empty.lp", PresetText("Factory", "0", ""));
    WriteFile(mResources / "lp/Factory/short.lp", PresetText("Factory", "1", Param("1", "/w==")));
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    SetFromHost("P1", 0.25f);
    SetDataFromProcessor("Bytes3", {7, 7, 7});
    ASSERT_TRUE(manager.LoadPreset(0, 0)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P1"), 0.25f);
    EXPECT_THAT(Data("Bytes3"), ElementsAre(7, 7, 7));
    EXPECT_EQ(Name("Blocks16"), "empty");

    ASSERT_TRUE(manager.LoadPreset(1, 0)) << manager.GetErrorText();
    EXPECT_THAT(Data("Bytes3"), ElementsAre(255, 0, 0));
    EXPECT_EQ(manager.GetCurrentPresetIndex(), 1u);
}

TEST_F(LocalPresetManagerTest, SavingKeepsAnExistingPresetWhenAskedAndNeverLeavesTheUserFolder)
{
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    SetFromHost("P1", 0.5f);
    ASSERT_TRUE(manager.SavePreset("Pad", 0, true));
    const std::string first = ReadFile(User() / "Pad.lp");
    SetFromHost("P1", 0.75f);
    EXPECT_FALSE(manager.SavePreset("Pad", 0, true));
    EXPECT_EQ(manager.GetErrorCode(), 6);
    EXPECT_EQ(ReadFile(User() / "Pad.lp"), first);
    ASSERT_TRUE(manager.SavePreset("Pad", 0, false));
    EXPECT_THAT(ReadFile(User() / "Pad.lp"), HasSubstr("0.750000"));

    for (const std::string name : {"", "../Escaped", "sub/Pad", ".hidden", "..", "Pad\\x"})
    {
        // The user is told it is the name that is refused, not that a file failed.
        EXPECT_FALSE(manager.SavePreset(name, 0, false)) << name;
        EXPECT_EQ(manager.GetErrorCode(), LocalPresetManager::kInvalidName) << name;
        EXPECT_EQ(manager.GetErrorText(), "Invalid preset name. Please choose another name.") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(User().parent_path() / "Escaped.lp"));
    EXPECT_THAT(manager.GetUserNames(), ElementsAre("Pad"));
    // A target the manager does not have.
    EXPECT_FALSE(manager.SavePreset("Other", 2, false));
    EXPECT_EQ(manager.GetErrorCode(), 1);
}

TEST_F(LocalPresetManagerTest, RemovalFollowsTheFilesFlagAndDeletesOnlyTheIndexedFile)
{
    WriteFile(mResources / "lp/Factory/shipped.lp", PresetText("User", "0", ""));
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    WriteFile(User() / "locked.lp", PresetText("Factory", "0", ""));
    manager.RefreshPresetLists();
    ASSERT_THAT(manager.GetUserNames(), ElementsAre("locked"));

    EXPECT_FALSE(manager.RemovePreset(1));
    EXPECT_EQ(manager.GetErrorCode(), 9);
    EXPECT_TRUE(std::filesystem::exists(User() / "locked.lp"));

    EXPECT_TRUE(manager.RemovePreset(0));
    EXPECT_FALSE(std::filesystem::exists(Factory() / "shipped.lp"));
    EXPECT_THAT(manager.GetFactoryNames(), IsEmpty());

    EXPECT_FALSE(manager.RemovePreset(5));
    EXPECT_EQ(manager.GetErrorCode(), 2);
    // A listed file that went away meanwhile is reported, not searched for elsewhere.
    std::filesystem::remove(User() / "locked.lp");
    EXPECT_FALSE(manager.RemovePreset(0));
    EXPECT_EQ(manager.GetErrorCode(), 4);
}

TEST_F(LocalPresetManagerTest, TheSlotsStepThroughThePresetsAndAnEmptyFolderFailsQuietly)
{
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    mHandler.mCalls.clear();
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadNext"));
    EXPECT_EQ(manager.GetErrorCode(), 0);
    EXPECT_THAT(mHandler.mCalls, IsEmpty());
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadPrevious"));
    EXPECT_EQ(manager.GetErrorCode(), 2);
    EXPECT_TRUE(Logged("Local Preset Manager", " Preset idx out of bounds."));

    WriteFile(Factory() / "a.lp", PresetText("Factory", "1", Param("0", "0.1")));
    WriteFile(Factory() / "b.lp", PresetText("Factory", "1", Param("0", "0.2")));
    WriteFile(Factory() / "c.lp", PresetText("Factory", "1", Param("0", "0.3")));
    manager.RefreshPresetLists();
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadNext"));
    EXPECT_EQ(Name("Blocks16"), "b");
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadNext"));
    EXPECT_EQ(Name("Blocks16"), "c");
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadNext"));
    EXPECT_EQ(Name("Blocks16"), "a");
    EXPECT_TRUE(CallSlot<void()>(manager, "LoadPrevious"));
    EXPECT_EQ(Name("Blocks16"), "c");
    EXPECT_TRUE(CallSlot<void(int)>(manager, "LoadIdx", 3));
    EXPECT_TRUE(CallSlot<void(int)>(manager, "LoadIdx", -1));
    EXPECT_EQ(Name("Blocks16"), "c");
    EXPECT_TRUE(CallSlot<void(int)>(manager, "LoadIdx", 1));
    EXPECT_EQ(Name("Blocks16"), "b");
    EXPECT_FLOAT_EQ(Value("P1"), 0.2f);
}

TEST_F(LocalPresetManagerTest, AFaultyDescriptionEndsTheBuildWithItsReason)
{
    struct Case
    {
        std::string mAttributes;
        std::string mBlocks;
        std::string mError;
    };
    const std::string block = "<controlled-block><controlled param=\"P1\"/></controlled-block>";
    const std::vector<Case> cases = {
        {"", "<controlled-block><controlled name=\"V1\" param=\"P1\"/></controlled-block>",
         "Presets: controlled can't have both 'name' and 'param' attribute."},
        {"", "<controlled-block><controlled/></controlled-block>",
         "Presets: controlled requires either 'name' or 'param' attribute."},
        {"handler=\"Nobody\"", block, "Local Preset Manager : handler Nobody not found."},
        {"handler=\"Plain\"", block, "Local Preset Manager : handler Plain not a GuiHandler."},
    };
    for (const Case& faulty : cases)
    {
        EXPECT_FALSE(BuildManager(faulty.mAttributes, faulty.mBlocks)) << faulty.mError;
        EXPECT_THAT(BuildError(), HasSubstr(faulty.mError));
    }
    const std::vector<std::pair<std::string, std::string>> elements = {
        {"<localpresetmanager title=\"Presets\" extension=\"lp\" path=\"\">" + block + "</localpresetmanager>",
         "Local Preset Manager : The preset path is empty."},
        {"<localpresetmanager title=\"Presets\" path=\"lp\">" + block + "</localpresetmanager>",
         "Attribute (extension) required not defined"},
        {"<localpresetmanager title=\"Presets\" extension=\"lp\">" + block + "</localpresetmanager>",
         "Attribute (path) required not defined"},
    };
    for (const auto& [element, error] : elements)
    {
        EXPECT_FALSE(Build("", element)) << error;
        EXPECT_THAT(BuildError(), HasSubstr(error));
    }
}

// The resources are read only: a path they do not ship gives empty lists and one log
// line, the first save makes the user's folder in the data folder, and the resources
// keep every byte.
TEST_F(LocalPresetManagerTest, AnUnshippedPathOverReadOnlyResourcesBuildsEmptyAndSavesForTheUser)
{
    const std::map<std::filesystem::path, std::string> shipped = ReadOnlyTree::Files(mResources);
    {
        const ReadOnlyTree readOnly(mResources);
        ASSERT_TRUE(Build(kViews, "<localpresetmanager title=\"Presets\" extension=\"lp\" path=\"unshipped\">"
                                      + kTwoBlocks + "</localpresetmanager>"))
            << BuildError();
        LocalPresetManager& manager = Manager();
        EXPECT_THAT(manager.GetFactoryNames(), IsEmpty());
        EXPECT_THAT(manager.GetUserNames(), IsEmpty());
        const std::vector<std::string>& lines = mLog.GetLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& inLine)
                                { return inLine.find("No factory preset folder") != std::string::npos; }),
                  1)
            << testing::PrintToString(lines);
        EXPECT_FALSE(std::filesystem::exists(mResources / "unshipped"));
        ASSERT_TRUE(manager.SavePreset("Pad", 0, true)) << manager.GetErrorText();
        EXPECT_TRUE(std::filesystem::is_regular_file(User() / "Pad.lp"));
    }
    EXPECT_EQ(ReadOnlyTree::Files(mResources), shipped);
}

// Names are UTF-8 text: any the file system takes is saved and read back; the
// name parameter holds a long one cut where a character begins, and terminated.
TEST_F(LocalPresetManagerTest, UnicodeNamesAreSavedAndALongNameIsCutOnACharacter)
{
    ASSERT_TRUE(BuildManager("", kTwoBlocks)) << BuildError();
    LocalPresetManager& manager = Manager();
    SetFromHost("P1", 0.25f);
    const std::string pad = "Pad \xC3\xA9";
    ASSERT_TRUE(manager.SavePreset(pad, 0, true)) << manager.GetErrorText();
    EXPECT_TRUE(std::filesystem::is_regular_file(User() / (pad + ".lp")));
    EXPECT_THAT(manager.GetUserNames(), ElementsAre(pad));
    EXPECT_EQ(Name("Blocks16"), pad);
    SetFromHost("P1", 0.75f);
    ASSERT_TRUE(manager.LoadPreset(0, 0)) << manager.GetErrorText();
    EXPECT_FLOAT_EQ(Value("P1"), 0.25f);

    // Not UTF-8: refused with the name's error, nothing written.
    EXPECT_FALSE(manager.SavePreset("Pad \xE9", 0, false));
    EXPECT_EQ(manager.GetErrorCode(), LocalPresetManager::kInvalidName);
    EXPECT_THAT(manager.GetUserNames(), ElementsAre(pad));

    // 200 bytes of two-byte characters into a 16-byte name: 7 characters and a zero.
    std::string longName;
    while (longName.size() < 200)
        longName += "\xC3\xA9";
    manager.SetPresetNameParam(0, longName);
    const std::vector<uint8_t> bytes = Data("Blocks16");
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 14), longName.substr(0, 14));
    EXPECT_EQ(bytes[14], 0);
    EXPECT_EQ(bytes[15], 0);
}

TEST_F(LocalPresetManagerTest, BlocksComeFromStructureElementsAndRecursiveComponents)
{
    ASSERT_TRUE(Build("<smartcomponent title=\"Group\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
                      "<lpm_view title=\"G1\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"><p name=\"P1\"/></lpm_view>"
                      "<lpm_view title=\"G2\" x=\"20\" y=\"0\" w=\"20\" h=\"20\"><p name=\"P2\"/></lpm_view>"
                      "</smartcomponent>",
                      "<localpresetmanager title=\"Presets\" extension=\"lp\" path=\"lp\">"
                      "<controlled-block><controlled name=\"Group\" recursive=\"1\"/></controlled-block>"
                      "<for src=\"BLOCKIDX\" from=\"1\" to=\"2\"><controlled-block>"
                      "<controlled param=\"P1\"/></controlled-block></for>"
                      "</localpresetmanager>"))
        << BuildError();
    LocalPresetManager& manager = Manager();
    SetFromHost("P1", 0.25f);
    SetFromHost("P2", 0.75f);
    ASSERT_TRUE(manager.SavePreset("Group", 0, true)) << manager.GetErrorText();
    const std::string text = ReadFile(User() / "Group.lp");
    EXPECT_THAT(text, HasSubstr("<param id=\"0\" value=\"0.250000\""));
    EXPECT_THAT(text, HasSubstr("<param id=\"1\" value=\"0.750000\""));
    // The loop made two more blocks.
    EXPECT_TRUE(manager.SavePreset("Looped", 2, true)) << manager.GetErrorText();
    EXPECT_FALSE(manager.SavePreset("Past", 3, true));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
