// The missing-sample popup built from a description, told of samples by a fake
// samples manager, with its row buttons clicked through the window's peer and the
// file chooser replaced.
#include "BuilderTestSupport.h"
#include "FakeSamplesManager.h"
#include "InjectedMouse.h"

#include "widgets/buttons/Button.h"
#include "widgets/sampleviews/SampleMissingPopup.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Brevoni::JuceBrevoniLib::SampleMissingPopup;
using namespace Brevoni::JuceBrevoniLib;
using testing::HasSubstr;

constexpr std::uint32_t kFirst = 1;
constexpr std::uint32_t kSecond = 2;
constexpr std::uint32_t kThird = 3;

std::string PopupDescription(const std::string& inTitle, const std::string& inAttributes, const std::string& inParts)
{
    return R"(<rootnode><constants><color name="BROWSER_GLOB_COLOR_1" value="0xFFEEEEEE"/>)"
           R"(<color name="BROWSER_INFOS_CONTAINER_BG_COLOR" value="0xFF303030"/>)"
           R"(<color name="BROWSER_INFOS_CONTAINER_BG_2" value="0xFF505050"/>)"
           R"(<double name="BROWSER_INFO_FONTSIZE_TEXT" value="16"/>)"
           R"(<double name="BROWSER_FONTSIZE_TITLE_2" value="18"/></constants>)"
           R"(<components x="0" y="0" w="1000" h="700">)"
           R"(<sample-missing-popup x="200" y="100" w="600" h="140" title=")"
           + inTitle + "\" " + inAttributes + ">" + inParts + "</sample-missing-popup></components></rootnode>";
}

const std::string kTop = R"(<smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="600" h="60"/>)";
const std::string kBottom = R"(<smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w="600" h="80">)"
                            R"(<button title="SampleMissingPopup Ok Button" x="250" y="20" w="100" h="40" bg-color="0xFF404040"/>)"
                            R"(</smartcomponent>)";

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class SampleMissingPopupTest : public TestSupport::BuilderTest
{
protected:
    bool BuildPopup(const std::string& inAttributes = "")
    {
        mRoot.setSize(1000, 700);
        if (!BuildText(PopupDescription("SampleMissingPopup", inAttributes, kTop + kBottom)))
            return false;
        Popup().RegisterSamplesManager(&mManager);
        Popup().SetFileChooser([this](const SampleMissingPopup::FileRequest& inRequest,
                                      std::function<void(const std::string&)> inDone) {
            mRequests.push_back(inRequest);
            inDone(mAnswer);
        });
        return true;
    }

    SampleMissingPopup& Popup() const { return *Component<SampleMissingPopup>("SampleMissingPopup"); }

    std::vector<std::string> RowPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& entry : Popup().GetMissingSamples())
            paths.push_back(entry.mPath);
        return paths;
    }

    // Through the window system.
    void Click(juce::Component& inComponent)
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        const juce::Point<int> centre = mRoot.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        mMouse->Pause();
        mMouse->Click(float(centre.x), float(centre.y));
    }

    // Then the message loop until the chooser was asked.
    void ClickRow(std::size_t inRow)
    {
        const std::size_t asked = mRequests.size();
        Click(Popup().GetRowButton(inRow));
        for (int turn = 0; turn < 200 && mRequests.size() == asked; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        ASSERT_EQ(mRequests.size(), asked + 1) << "the chooser was asked once";
    }

    TestSupport::FakeSamplesManager mManager{{kFirst, kSecond, kThird}};
    std::vector<SampleMissingPopup::FileRequest> mRequests;
    std::string mAnswer;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    TestSupport::ScratchFolder mScratch;

public:
    // The popup leaves the manager's listeners before the manager goes.
    ~SampleMissingPopupTest() override { Reset(); }
};
} // namespace

TEST_F(SampleMissingPopupTest, RowsFollowTheManagersNewsAndThePopupShowsWhileOneIsLeft)
{
    ASSERT_TRUE(BuildPopup()) << mBuilder->GetLastError();
    EXPECT_FALSE(Popup().isVisible()) << "hidden until a sample is missing";

    mManager.Tell(kFirst, SampleFileNotFound, "/old/kick.wav");
    EXPECT_TRUE(Popup().isVisible());
    mManager.Tell(kFirst, SampleFolderNotFound, "/new/kick.wav");
    mManager.Tell(kSecond, SampleFileNotFound, "/old/snare.wav");
    EXPECT_THAT(RowPaths(), testing::ElementsAre("/new/kick.wav", "/old/snare.wav"));
    EXPECT_EQ(Popup().GetRowTextBox(0).GetText(), "/new/kick.wav");
    EXPECT_EQ(Popup().GetRowButton(0).GetText(), "Locate");

    // A cleared sample is no longer missing.
    mManager.Tell(kFirst, SampleEmptyPath, "");
    EXPECT_THAT(RowPaths(), testing::ElementsAre("/old/snare.wav"));
    EXPECT_EQ(Popup().GetRowTextBox(0).GetText(), "/old/snare.wav");
    EXPECT_TRUE(Popup().isVisible());

    mManager.Tell(kSecond, SampleOk, "/found/snare.wav");
    EXPECT_TRUE(RowPaths().empty());
    EXPECT_FALSE(Popup().isVisible());

    // A manager that goes takes its rows and stops telling.
    mManager.Tell(kThird, SampleFileNotFound, "/old/hat.wav");
    Popup().UnregisterSamplesManager(&mManager);
    EXPECT_TRUE(RowPaths().empty());
    EXPECT_EQ(mManager.ListenerCount(), 0u);
}

TEST_F(SampleMissingPopupTest, RowsAreLaidOutAHundredPixelsApartAtTheFirstWidth)
{
    ASSERT_TRUE(BuildPopup()) << mBuilder->GetLastError();
    for (const std::uint32_t id : {kFirst, kSecond, kThird})
        mManager.Tell(id, SampleFileNotFound, "/old/" + std::to_string(id) + ".wav");
    SampleMissingPopup& popup = Popup();
    ASSERT_EQ(popup.getWidth(), 600);
    EXPECT_EQ(popup.getHeight(), 60 + 3 * 100 + 80);
    const auto* top = popup.GetChild("SampleMissingPopup Top", false);
    const auto* bottom = popup.GetChild("SampleMissingPopup Bottom", false);
    EXPECT_EQ(top->getBounds(), juce::Rectangle<int>(0, 0, 600, 60));
    EXPECT_EQ(bottom->getBounds(), juce::Rectangle<int>(0, 360, 600, 80));
    for (std::size_t row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        const int y = 60 + 100 * static_cast<int>(row) + 10;
        EXPECT_EQ(popup.GetRowTextBox(row).getBounds(), juce::Rectangle<int>(20, y, 400, 80));
        EXPECT_EQ(popup.GetRowButton(row).getBounds(), juce::Rectangle<int>(440, y, 140, 80));
    }

    // The look comes from the description's browser constants.
    EXPECT_EQ(popup.GetRowButton(0).GetBackgroundColour().getARGB(), 0xFF303030u);
    EXPECT_EQ(popup.GetRowButton(0).GetTextColour().getARGB(), 0xFFEEEEEEu);
    EXPECT_EQ(popup.GetRowButton(0).GetHoverColour().getARGB(), 0xFF505050u);
    EXPECT_EQ(popup.GetRowTextBox(0).GetBackgroundColour().getARGB(), 0xFF303030u);
    const float font = popup.GetRowTextBox(0).GetEditor().getFont().getHeight();
    EXPECT_FLOAT_EQ(font, 16.0f);

    // At half the width everything halves, the fonts too.
    popup.setSize(300, popup.getHeight());
    EXPECT_EQ(popup.getHeight(), 30 + 3 * 50 + 40);
    EXPECT_EQ(popup.GetRowTextBox(2).getBounds(), juce::Rectangle<int>(10, 30 + 100 + 5, 200, 40));
    EXPECT_NEAR(popup.GetRowTextBox(0).GetEditor().getFont().getHeight(), font / 2.0f, 0.01f);

    mManager.Tell(kSecond, SampleOk, "/found/2.wav");
    EXPECT_EQ(popup.getHeight(), 30 + 2 * 50 + 40);
    EXPECT_EQ(popup.GetRowTextBox(1).getY(), 30 + 50 + 5) << "the rows below move up";
}

TEST_F(SampleMissingPopupTest, OkHidesThePopupButKeepsItsRowsForTheNextNews)
{
    ASSERT_TRUE(BuildPopup()) << mBuilder->GetLastError();
    mManager.Tell(kFirst, SampleFileNotFound, "/old/kick.wav");
    ASSERT_TRUE(Popup().isVisible());
    Click(*Popup().GetChild("SampleMissingPopup Ok Button", true));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(RowPaths().size(), 1u);
    mManager.Tell(kSecond, SampleFileNotFound, "/old/snare.wav");
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(RowPaths().size(), 2u);
}

TEST_F(SampleMissingPopupTest, LocateGivesTheChosenFileToTheManagerAndTheRowGoesOnSuccess)
{
    ASSERT_TRUE(BuildPopup()) << mBuilder->GetLastError();
    mManager.Tell(kFirst, SampleFileNotFound, "/old/kick.wav");
    mManager.Tell(kSecond, SampleFileNotFound, "/old/snare.wav");

    mAnswer = "/new/kick 2.wav";
    ClickRow(0);
    EXPECT_EQ(mRequests.back().mTitle, "Locate Sample kick.wav");
    EXPECT_EQ(mRequests.back().mStartPath, "/old/kick.wav");
    EXPECT_EQ(mRequests.back().mPattern, "*.wav;*.aif");
    EXPECT_THAT(mManager.mCalls, testing::ElementsAre(std::make_pair(std::string("/new/kick 2.wav"), kFirst)));
    EXPECT_THAT(RowPaths(), testing::ElementsAre("/old/snare.wav"));

    // A cancelled chooser changes nothing.
    mAnswer.clear();
    ClickRow(0);
    EXPECT_EQ(mManager.mCalls.size(), 1u);

    // A manager that stays silent about a file it cannot use still moves the row to it.
    mManager.mTellsListeners = false;
    mManager.mNextResult = SampleInvalidFile;
    mAnswer = "/new/snare.txt";
    ClickRow(0);
    EXPECT_THAT(RowPaths(), testing::ElementsAre("/new/snare.txt"));
    EXPECT_EQ(Popup().GetRowTextBox(0).GetText(), "/new/snare.txt");
    EXPECT_TRUE(Popup().isVisible());
}

TEST_F(SampleMissingPopupTest, ReimportCopiesTheChosenFileBesideTheMissingOne)
{
    ASSERT_TRUE(BuildPopup(R"(copy-no-relocate="1")")) << mBuilder->GetLastError();
    const std::string missing = mScratch.Folder() + "Samples/Drums/kick.wav";
    mAnswer = mScratch.WriteFile("Downloads/kick.wav", "new sound");
    mManager.Tell(kFirst, SampleFileNotFound, missing);
    EXPECT_EQ(Popup().GetRowButton(0).GetText(), "Reimport");

    ClickRow(0);
    EXPECT_EQ(ReadAll(missing), "new sound");
    EXPECT_THAT(mManager.mCalls, testing::ElementsAre(std::make_pair(missing, kFirst)));
    EXPECT_TRUE(RowPaths().empty());
}

TEST_F(SampleMissingPopupTest, AReimportReplacesTheOldCopyOnlyOnceTheNewOneIsComplete)
{
    const std::string folder = mScratch.Folder();
    struct Case
    {
        const char* mName;
        std::string mMissing;
        std::string mChosen;
        std::string mExpected;
        std::string mTargetBytes;
    };
    mScratch.WriteFile("in/kick.wav", "new");
    mScratch.WriteFile("Lib/kick.wav", "old");
    mScratch.WriteFile("lib/KICK.wav", "other case");
    mScratch.WriteFile("Blocked/kick.wav", "kept");
    fs::create_directories(folder + "Blocked/.kick.wav.partial/inside");
    const std::vector<Case> cases{
        {"replaces", folder + "Lib/kick.wav", folder + "in/kick.wav", folder + "Lib/kick.wav", "new"},
        {"same file", folder + "in/missing.wav", folder + "in/kick.wav", folder + "in/kick.wav", "new"},
        {"a name in another case is another file", folder + "Lib/gone.wav", folder + "lib/KICK.wav",
         folder + "Lib/KICK.wav", "other case"},
        {"new folder", folder + "Fresh/Sub/x.wav", folder + "in/kick.wav", folder + "Fresh/Sub/kick.wav", "new"},
        {"failed copy keeps the old file", folder + "Blocked/kick.wav", folder + "in/kick.wav",
         folder + "in/kick.wav", ""},
        {"no such file", folder + "Lib/kick.wav", folder + "in/absent.wav", folder + "in/absent.wav", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(SampleMissingPopup::ReimportFile(c.mMissing, c.mChosen), c.mExpected);
        if (!c.mTargetBytes.empty())
            EXPECT_EQ(ReadAll(c.mExpected), c.mTargetBytes);
    }
    EXPECT_EQ(ReadAll(folder + "Blocked/kick.wav"), "kept");
    EXPECT_EQ(ReadAll(folder + "lib/KICK.wav"), "other case");
    EXPECT_EQ(ReadAll(folder + "Lib/kick.wav"), "new");
}

TEST_F(SampleMissingPopupTest, AWrongTitleOrAMissingPartStopsTheBuild)
{
    struct Case
    {
        std::string mTitle;
        std::string mParts;
        std::string mError;
    };
    const std::vector<Case> cases{
        {"Missing", kTop + kBottom, "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {"SampleMissingPopup", kBottom, "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {"SampleMissingPopup", kTop, "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {"SampleMissingPopup",
         kTop + R"(<smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w="600" h="80"/>)",
         "Missing mandatory Ok Button in SampleMissingPopup"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildText(PopupDescription(c.mTitle, "", c.mParts)));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }
}

TEST_F(SampleMissingPopupTest, TheTitleMayComeFromAConstantAndCopyNoRelocateChoosesReimport)
{
    mRoot.setSize(1000, 700);
    const auto withConstant = [](const std::string& inAttributes) {
        std::string description = PopupDescription("POPUP_TITLE", inAttributes, kTop + kBottom);
        description.insert(description.find("<constants>") + 11,
                           R"(<string name="POPUP_TITLE" value="SampleMissingPopup"/><string name="COPY" value="1"/>)");
        return description;
    };
    for (const auto& [attributes, reimport] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {R"(copy-no-relocate="0")", false}, {R"(copy-no-relocate="COPY")", true}})
    {
        SCOPED_TRACE(attributes);
        ASSERT_TRUE(BuildText(withConstant(attributes))) << mBuilder->GetLastError();
        EXPECT_EQ(Popup().IsCopyNoRelocate(), reimport);
    }
    const SampleMissingPopup::Style theme = SampleMissingPopup::ReadSampleMissingPopupTheme(mBuilder->GetContext());
    EXPECT_EQ(theme.mTextColour, juce::Colour(0xFFEEEEEEu));
    EXPECT_EQ(theme.mBackgroundColour, juce::Colour(0xFF303030u));
    EXPECT_EQ(theme.mHoverColour, juce::Colour(0xFF505050u));
    EXPECT_FLOAT_EQ(theme.mTextFont.getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(theme.mButtonFont.getHeight(), 18.0f);
}

TEST(SampleMissingPopupWildcardsTest, EachExtensionBecomesAWildcard)
{
    EXPECT_EQ(SampleMissingPopup::JoinWildcards(";", {".wav"}), "*.wav");
    EXPECT_EQ(SampleMissingPopup::JoinWildcards(";", {".wav", ".aif"}), "*.wav;*.aif");
    EXPECT_EQ(SampleMissingPopup::JoinWildcards(";", {}), "");
}
