// Velocity curve presets of the sibling instrument: ".vel" files listed, read, written
// and deleted in the test's own resources folder, and the popup that offers them.
#include "CurveInstrumentTest.h"
#include "ReadOnlyTree.h"

#include "dialogs/BrevoniDialog.h"
#include "basictools/Resources.h"
#include "basictools/DamagedFile.h"
#include "basictools/UserNotices.h"
#include "widgets/keysone/BrowsableVelocityEditor.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"
#include "widgets/keysone/VelocityCurvePopupItem.h"
#include "widgets/keysone/VelocityCurvePresetMenu.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
namespace fs = std::filesystem;
using JuceBrevoniLib::BrowsableVelocityEditor;
using JuceBrevoniLib::VelocityCurvePresetMenu;
using testing::ElementsAre;
using testing::HasSubstr;
using Points = std::vector<std::pair<float, float>>;

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string CurveFile(const Points& inPoints)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (const auto& [x, y] : inPoints)
        text += "\t<velocity-curve-point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
    return text + "</rootnode>\n";
}

// The editor is 240 x 140 with 40-pixel points: 200 x 100 pixels of corners.
class BrowsableVelocityEditorTest : public CurveInstrumentTest
{
protected:
    void PrepareBuilder(VozedUIBuilder& ioBuilder) override
    {
        ioBuilder.GetContext().mSlotIndex = 1;
        ioBuilder.SetSiblingProductName("Tarsine");
    }

    void BuildBrowser(const std::string& inCount = "VelCount")
    {
        std::vector<std::string> params = With(Notes(), {inCount});
        for (const char* name : {"VX0", "VY0", "VX1", "VY1", "VX2", "VY2", "VX3", "VY3"})
            params.push_back(name);
        ASSERT_TRUE(Build(R"(<browsablevelocityeditor title="bv" x="0" y="0" w="300" h="200")"
                          R"( browser-text-color="0xFFFFFFFF" browser-hover-color="0xFF336699">)"
                          R"(<velocitycurveeditor title="bv Editor" x="0" y="0" w="240" h="140">)"
                              + Params(params)
                              + R"(</velocitycurveeditor><button title="bv List Button" x="250" y="150" w="40" h="40"/>)"
                                R"(</browsablevelocityeditor>)",
                          ""))
            << BuildError();
        Browser().SetMenuShower([this](VelocityCurvePresetMenu&, std::function<void(int)> inChosen) {
            ++mMenusShown;
            mChosen = std::move(inChosen);
        });
    }
    BrowsableVelocityEditor& Browser() const { return dynamic_cast<BrowsableVelocityEditor&>(Component("bv")); }
    JuceBrevoniLib::DeprecatedVelocityCurveEditor& Editor() const { return *Browser().GetEditor(); }
    fs::path Root() const { return BrowsableVelocityEditor::GetPresetRoot(); }
    fs::path User() const { return BrowsableVelocityEditor::GetUserFolder(); }
    // Into "Factory" of the resources or "User" of the data folder.
    void WritePreset(const std::string& inGroup, const std::string& inFile, const std::string& inText)
    {
        const fs::path folder = inGroup == "User" ? User() : Root() / inGroup;
        fs::create_directories(folder);
        std::ofstream(folder / inFile, std::ios::binary) << inText;
    }
    void SetCurve(const Points& inPoints)
    {
        static const char* const kNames[] = {"VX0", "VY0", "VX1", "VY1", "VX2", "VY2", "VX3", "VY3"};
        for (std::size_t index = 0; index < inPoints.size(); ++index)
        {
            SetFromHost(kNames[2 * index], inPoints[index].first);
            SetFromHost(kNames[2 * index + 1], inPoints[index].second);
        }
        SetFromHost("VelCount", float(inPoints.size()) / 4.0f);
    }
    std::vector<std::string> MenuEntries() const
    {
        std::vector<std::string> entries;
        for (juce::PopupMenu::MenuItemIterator item(*Browser().GetMenu()); item.next();)
        {
            const juce::PopupMenu::Item& entry = item.getItem();
            entries.push_back(entry.isSeparator ? "-" : entry.text.toStdString() + ":" + std::to_string(entry.itemID));
        }
        return entries;
    }

    int mMenusShown = 0;
    std::function<void(int)> mChosen;
};

const Points kSoft{{0.0f, 0.0f}, {0.25f, 0.5f}, {1.0f, 1.0f}};

void ExpectPoints(const Points& inActual, const Points& inExpected)
{
    ASSERT_EQ(inActual.size(), inExpected.size());
    for (std::size_t index = 0; index < inActual.size(); ++index)
    {
        EXPECT_NEAR(inActual[index].first, inExpected[index].first, 1e-6f) << index;
        EXPECT_NEAR(inActual[index].second, inExpected[index].second, 1e-6f) << index;
    }
}

} // namespace

TEST_F(BrowsableVelocityEditorTest, TheUsersCurvesLiveInTheDataFolderAndTheResourcesStayAsShipped)
{
    WritePreset("Factory", "Soft.vel", CurveFile(kSoft));
    BuildBrowser();
    const fs::path resources(Resources::GetInstance()->GetResourcesFolder());
    const std::map<fs::path, std::string> shipped = ReadOnlyTree::Files(resources);
    {
        const ReadOnlyTree readOnly(resources);
        SetCurve({{0.0f, 0.1f}, {0.5f, 0.3f}, {1.0f, 0.9f}});
        ASSERT_TRUE(Browser().SaveCurve("My Curve"));
        const fs::path saved = User() / "My Curve.vel";
        EXPECT_TRUE(fs::is_regular_file(saved));
        EXPECT_EQ(saved.string().rfind(Resources::GetInstance()->GetProductFolder(), 0), 0u) << saved;

        // Found again by the next panel.
        BuildBrowser();
        Browser().OpenPopup();
        EXPECT_THAT(MenuEntries(), ElementsAre("Velocity Curve Presets:0", "Soft:1", "My Curve:2", "-", "Save As:3"));
        SetCurve(kSoft);
        ASSERT_TRUE(Browser().LoadProfile("My Curve", true, 1));
        ExpectPoints(Editor().GetPoints(), {{0.0f, 0.1f}, {0.5f, 0.3f}, {1.0f, 0.9f}});
        EXPECT_TRUE(Browser().DeleteUserPreset(1));
        EXPECT_FALSE(fs::exists(saved));
    }
    EXPECT_EQ(ReadOnlyTree::Files(resources), shipped);
}

// A count parameter of more items than the editor has pairs keeps to the pairs, so
// the curve saved is one that loads.
TEST_F(BrowsableVelocityEditorTest, ACountBeyondThePairsShowsThePairsPointsAndItsCurveLoadsAgain)
{
    BuildBrowser("VelCountWide");
    const Points four{{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    SetCurve(four);
    SetFromHost("VelCountWide", 1.0f);
    EXPECT_EQ(Editor().GetNumberOfPoints(), 4);
    ASSERT_TRUE(Browser().SaveCurve("Wide"));
    SetCurve(kSoft);
    ASSERT_TRUE(Browser().LoadProfile("Wide", true, 0));
    ExpectPoints(Editor().GetPoints(), four);
}

TEST_F(BrowsableVelocityEditorTest, ACurveSavedIsTheGoldenFileAndReadsBackTheSame)
{
    BuildBrowser();
    SetCurve(kSoft);
    ASSERT_EQ(Editor().GetPoints(), kSoft);
    EXPECT_TRUE(Browser().SaveCurve("Soft"));
    EXPECT_EQ(ReadAll(User() / "Soft.vel"),
              ReadAll(fs::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / "soft_golden.vel"));

    SetCurve({{0.0f, 0.2f}, {1.0f, 0.7f}});
    ASSERT_TRUE(Browser().LoadProfile("Soft", true, 4));
    const Points loaded = Editor().GetPoints();
    ASSERT_EQ(loaded.size(), kSoft.size());
    for (std::size_t index = 0; index < loaded.size(); ++index)
    {
        EXPECT_NEAR(loaded[index].first, kSoft[index].first, 1e-6f);
        EXPECT_NEAR(loaded[index].second, kSoft[index].second, 1e-6f);
    }
    EXPECT_FALSE(Editor().IsModified());
    EXPECT_EQ(Browser().GetLoadedName(), "Soft");
    EXPECT_EQ(Browser().GetLoadedIndex(), 4);
    // The parameters follow the preset.
    EXPECT_NEAR(Value("VY1"), 0.5f, 1e-6f);
    EXPECT_NEAR(Value("VelCount"), 0.75f, 1e-6f);
}

TEST_F(BrowsableVelocityEditorTest, BadFilesLeaveTheCurveAndBadNamesWriteNothing)
{
    BuildBrowser();
    WritePreset("User", "wide.vel", CurveFile({{0.0f, 0.0f}, {1.7f, -0.2f}}));
    WritePreset("User", "many.vel", CurveFile({{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {1, 1}}));
    WritePreset("User", "noy.vel",
                "<rootnode><velocity-curve-point x=\"0\" y=\"0\"/><velocity-curve-point x=\"1\"/></rootnode>");
    WritePreset("User", "nan.vel", CurveFile({{0.0f, 0.0f}}).replace(CurveFile({}).size() - 11, 0,
                                                                       "\t<velocity-curve-point x=\"nan\" y=\"1\"/>\n"));
    ASSERT_TRUE(Browser().LoadProfile("wide", true, 0));
    EXPECT_EQ(Editor().GetPoints(), (Points{{0.0f, 0.0f}, {1.0f, 0.0f}}));

    SetCurve(kSoft);
    for (const std::string name : {"many", "noy", "nan"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Browser().LoadProfile(name, true, 1));
        EXPECT_EQ(Editor().GetPoints(), kSoft);
    }
    EXPECT_EQ(Browser().GetLoadedIndex(), -1);
    const std::string error = "[XML] Error on parse midi config file ";
    EXPECT_TRUE(Logged("description", error + (User() / "many.vel").string()
                                          + " : Velocity curve editor - Trying to load too many points"));
    EXPECT_TRUE(Logged("description", error + (User() / "nan.vel").string() + " : invalid stof argument"));
    // A point without y is left alone without a word.
    EXPECT_FALSE(Logged("description", (User() / "noy.vel").string()));
    EXPECT_FALSE(Logged("midi", (User() / "noy.vel").string()));

    for (const std::string name : {std::string(), std::string("../x"), std::string("a/b"), std::string("a\x01")})
        EXPECT_FALSE(Browser().SaveCurve(name)) << name;
    EXPECT_FALSE(fs::exists(User().parent_path() / "x.vel"));
    EXPECT_FALSE(fs::exists(User() / "a"));
}

// The user's own curve that cannot be read is copied aside, byte for byte, and the
// panel is told where; the curve shown stays.
TEST_F(BrowsableVelocityEditorTest, ADamagedUserCurveIsKeptAsideAndTheUserTold)
{
    BuildBrowser();
    const std::string whole = CurveFile(kSoft);
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"invalid", std::string("\x1f\x8b\x08\0garbage<<", 13)},
    };
    SetCurve(kSoft);
    for (const auto& [name, content] : cases)
    {
        SCOPED_TRACE(name);
        WritePreset("User", std::string(name) + ".vel", content);
        EXPECT_FALSE(Browser().LoadProfile(name, true, 1));
        EXPECT_EQ(Editor().GetPoints(), kSoft);
        const std::string path = (User() / (std::string(name) + ".vel")).string();
        EXPECT_EQ(ReadAll(path + ".damaged"), content);
        EXPECT_EQ(ReadAll(path), content);
        EXPECT_TRUE(UserNotices::GetInstance()->Has(DamagedFile::NoticeKey(path)));
    }
}

TEST_F(BrowsableVelocityEditorTest, OnlyVelFilesAreListedAndTheUsersAlsoWithoutAFactory)
{
    BuildBrowser();
    WritePreset("User", "u.vel", CurveFile(kSoft));
    Browser().RefreshPresetList();
    EXPECT_THAT(Browser().GetPresetNames(), ElementsAre("u"));
    EXPECT_THAT(Browser().GetIsUser(), ElementsAre(true));
    for (const char* file : {"b.vel", "a.vel", "abc.VEL", "abc.txt"})
        WritePreset("Factory", file, CurveFile(kSoft));
    Browser().RefreshPresetList();
    EXPECT_THAT(Browser().GetPresetNames(), ElementsAre("a", "b", "u"));
    EXPECT_THAT(Browser().GetIsUser(), ElementsAre(false, false, true));
    // A Factory file of another extension is never read for its stem.
    EXPECT_FALSE(Browser().LoadProfile("abc", false, 0));
}

TEST_F(BrowsableVelocityEditorTest, ThePopupLoadsDeletesAndSaves)
{
    BuildBrowser();
    Browser().OpenPopup();
    EXPECT_THAT(MenuEntries(), ElementsAre("Velocity Curve Presets:0", "-", "Save As:1"));

    WritePreset("Factory", "f.vel", CurveFile({{0.0f, 0.8f}, {1.0f, 0.8f}}));
    WritePreset("User", "u1.vel", CurveFile(kSoft));
    WritePreset("User", "u2.vel", CurveFile({{0.0f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}}));
    Browser().OpenPopup();
    EXPECT_THAT(MenuEntries(), ElementsAre("Velocity Curve Presets:0", "f:1", "u1:2", "u2:3", "-", "Save As:4"));
    mChosen(3);
    EXPECT_EQ(Browser().GetLoadedIndex(), 2);
    Browser().OpenPopup();
    EXPECT_TRUE(Browser().GetMenu()->GetItem(2).IsSelected());
    EXPECT_FALSE(Browser().GetMenu()->GetItem(1).IsSelected());
    // Dismissed: nothing loaded.
    mChosen(0);
    EXPECT_EQ(Browser().GetLoadedIndex(), 2);
    // A point added by a click makes the curve the user's own.
    ShowWindow();
    Click(120.0f, 40.0f, Button::Left);
    Browser().OpenPopup();
    EXPECT_FALSE(Browser().GetMenu()->GetItem(2).IsSelected());

    // A press left of the delete line loads; right of it deletes and shows the rest.
    Browser().OpenPopup();
    auto press = [this](std::size_t inItem, float inFraction) {
        JuceBrevoniLib::VelocityCurvePopupItem& item = Browser().GetMenu()->GetItem(inItem);
        item.setSize(300, 52);
        const juce::Time now = juce::Time::getCurrentTime();
        item.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {inFraction * 300.0f, 10.0f},
                                        juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &item,
                                        &item, now, {inFraction * 300.0f, 10.0f}, now, 1, false));
    };
    press(1, 0.91f);
    mChosen(2);
    EXPECT_EQ(Browser().GetLoadedName(), "u1");
    Browser().OpenPopup();
    const int shown = mMenusShown;
    press(1, 0.95f);
    mChosen(2);
    EXPECT_FALSE(fs::exists(User() / "u1.vel"));
    EXPECT_EQ(mMenusShown, shown + 1);
    EXPECT_THAT(MenuEntries(), ElementsAre("Velocity Curve Presets:0", "f:1", "u2:2", "-", "Save As:3"));
    // The delete mark of a factory preset does not delete it.
    press(0, 0.95f);
    mChosen(1);
    EXPECT_TRUE(fs::exists(Root() / "Factory" / "f.vel"));
    EXPECT_EQ(Browser().GetLoadedName(), "f");

    // Save As: the dialog starts from the loaded name and writes what is typed.
    JuceBrevoniLib::BrevoniDialog* shownDialog = nullptr;
    Browser().SetDialogShower([&shownDialog](JuceBrevoniLib::BrevoniDialog& ioDialog) { shownDialog = &ioDialog; });
    Browser().OpenPopup();
    mChosen(3);
    ASSERT_NE(shownDialog, nullptr);
    ASSERT_EQ(shownDialog->GetTextEditorCount(), 1u);
    EXPECT_EQ(shownDialog->GetTextEditor(0).getText(), "f");
    shownDialog->GetTextEditor(0).setText("Mine");
    EXPECT_TRUE(Browser().SaveVelocityCurveFile(*shownDialog));
    EXPECT_TRUE(fs::exists(User() / "Mine.vel"));
}
} // namespace Brevoni::WrapperLib::Testing
