// The concert save popup: the name it takes, what saves and what only closes, its
// focus timer, its shade and its bad descriptions, with a stand-in concert panel.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "PresetBrowser/concerts/IProjectSaveAs.h"
#include "PresetBrowser/concerts/ProjectSavePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>

using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class ProjectPanelStandIn : public DeclarativeUI::SmartComponent, public IProjectSaveAs
{
public:
    using SmartComponent::SmartComponent;
    void SaveProjectAs(const std::string& inName) override { mSaved.push_back(inName); }
    std::vector<std::string> mSaved;
};

// Knows "projectpanel", the stand-in of the concert panel.
class ProjectBuilder : public TestSupport::WiredBuilder
{
public:
    using WiredBuilder::WiredBuilder;
    DeclarativeUI::SmartComponent* CreateCustomComponent(Brevoni::XMLNode* inElement,
                                                         const std::string& inTitle) override
    {
        if (std::string(inElement->name()) == "projectpanel")
            return new ProjectPanelStandIn(inTitle);
        return WiredBuilder::CreateCustomComponent(inElement, inTitle);
    }
};

struct Parts
{
    std::string mSkipped;
    bool mPanel = true;
    std::string mPopupAttributes;
};

std::string Description(const Parts& inParts)
{
    const std::vector<std::pair<std::string, std::string>> children{
        {"Project Save Title", R"(<button title="Project Save Title" x="0" y="0" w="400" h="30" bg-color="ff404040"/>)"},
        {"Project Save Name Editor",
         R"(<textbox title="Project Save Name Editor" x="10" y="50" w="380" h="24" editable="1"/>)"},
        {"Project Save Button Cancel",
         R"(<button title="Project Save Button Cancel" x="10" y="150" w="100" h="30" monostable="1" bg-color="ff404040"/>)"},
        {"Project Save Button Ok",
         R"(<button title="Project Save Button Ok" x="290" y="150" w="100" h="30" monostable="1" bg-color="ff404040"/>)"},
    };
    std::string text = R"(<rootnode><components x="0" y="0" w="1000" h="700">)";
    if (inParts.mPanel)
        text += R"(<projectpanel title="Project Main Panel" x="0" y="0" w="1000" h="700"/>)";
    text += R"(<project-save-popup title="Project Save Popup" x="0" y="0" w="400" h="200" hide="1" )" +
            inParts.mPopupAttributes + ">";
    for (const auto& [name, element] : children)
        if (name != inParts.mSkipped)
            text += element;
    return text + "</project-save-popup></components></rootnode>";
}

class ProjectSavePopupTest : public TestSupport::InterfaceTest
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-projectsave-");
        std::filesystem::create_directories(mFolder);
        mRoot.setSize(1000, 700);
    }

    void TearDown() override
    {
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    bool Build(const Parts& inParts = {})
    {
        const std::filesystem::path path = mFolder / "project_gui.xml";
        std::ofstream(path) << Description(inParts);
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<ProjectBuilder>(&mPresets, &mMidi, &mRoot, 0);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        mPopup = dynamic_cast<ProjectSavePopup*>(mBuilder->GetComponent("Project Save Popup"));
        mPanel = dynamic_cast<ProjectPanelStandIn*>(mBuilder->GetComponent("Project Main Panel"));
        return true;
    }

    // Shown on the desktop with the editor open for typing, as 500 ms after opening.
    void ShowAndOpenEditor()
    {
        ASSERT_TRUE(Build()) << mBuilder->GetLastError();
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        mPopup->SwitchToVisible("");
        // The window takes the display's focus with a first click.
        Click("Project Save Title");
        mPopup->timerCallback();
        TestSupport::Settle();
        ASSERT_TRUE(mPopup->GetNameEditor()->GetEditor().hasKeyboardFocus(true));
    }

    void Click(const std::string& inButton)
    {
        auto* button = mBuilder->GetComponent(inButton);
        ASSERT_NE(button, nullptr);
        const juce::Point<int> centre = mRoot.getLocalArea(button, button->getLocalBounds()).getCentre();
        mMouse->Pause();
        mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
        TestSupport::Settle();
    }

    std::filesystem::path mFolder;
    TestSupport::MidiTableStub mMidi;
    TestSupport::NoPresetManager mPresets;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<ProjectBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    ProjectSavePopup* mPopup = nullptr;
    ProjectPanelStandIn* mPanel = nullptr;
};

TEST_F(ProjectSavePopupTest, TheNameTakesFortyCharactersOfTheNameSet)
{
    TestSupport::DisplayFocusLock focusLock;
    ShowAndOpenEditor();
    TestSupport::TypeText(mRoot, "Live: " + std::string(40, 'x'));
    EXPECT_EQ(mPopup->GetNameEditor()->GetText(), "Live " + std::string(35, 'x'));
}

TEST_F(ProjectSavePopupTest, OkOrReturnSavesOnceWhileCancelOrEscapeOnlyClose)
{
    TestSupport::DisplayFocusLock focusLock;
    struct Case
    {
        std::string mEnd;
        std::vector<std::string> mSaved;
    };
    const std::vector<Case> cases{
        {"Return", {"Gig"}},
        {"Ok", {"Gig"}},
        {"Escape", {}},
        {"Cancel", {}},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mEnd);
        ShowAndOpenEditor();
        // The text is still being typed when the end comes.
        TestSupport::TypeText(mRoot, "Gig");
        if (entry.mEnd == "Return")
            TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::returnKey));
        else if (entry.mEnd == "Escape")
            TestSupport::PressKey(mRoot, juce::KeyPress(juce::KeyPress::escapeKey));
        else
            Click("Project Save Button " + entry.mEnd);
        EXPECT_EQ(mPanel->mSaved, entry.mSaved);
        EXPECT_FALSE(mPopup->isVisible());
    }
}

TEST_F(ProjectSavePopupTest, HidingWithinHalfASecondLeavesTheEditorClosed)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    mPopup->SwitchToVisible("");
    EXPECT_TRUE(mPopup->isTimerRunning());
    EXPECT_EQ(mPopup->getTimerInterval(), ProjectSavePopup::kFocusDelayMs);
    mPopup->SwitchToNotVisible("");
    EXPECT_FALSE(mPopup->isTimerRunning());
    EXPECT_FALSE(mPopup->GetNameEditor()->IsEditorOpen());
}

// A name the user selected to type over before the focus timer came stays selected.
TEST_F(ProjectSavePopupTest, ANameSelectedBeforeTheFocusTimerIsTypedOver)
{
    TestSupport::DisplayFocusLock focusLock;
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    mPopup->SwitchToVisible("");
    Click("Project Save Title");
    TextBox& name = *mPopup->GetNameEditor();
    name.SetTextBoxText("Old Gig");
    const juce::Point<int> centre = mRoot.getLocalArea(&name, name.getLocalBounds()).getCentre();
    mMouse->Pause();
    mMouse->Click(static_cast<float>(centre.x), static_cast<float>(centre.y));
    TestSupport::Settle();
    ASSERT_TRUE(name.GetEditor().hasKeyboardFocus(true));
    TestSupport::PressKey(mRoot, juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
    mPopup->timerCallback();
    TestSupport::Settle();
    TestSupport::TypeText(mRoot, "Gig");
    EXPECT_EQ(name.GetText(), "Gig");
}

TEST_F(ProjectSavePopupTest, AClickBesideThePopupClosesItWithoutSaving)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    mPopup->SwitchToVisible("");
    mMouse->Click(20, 20);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(mPanel->mSaved.empty());
}

TEST_F(ProjectSavePopupTest, TheParentIsDarkenedUnlessTheDescriptionSaysOtherwise)
{
    const std::vector<std::pair<std::string, juce::uint32>> cases{
        {"", 0x7F000000u}, {R"(darkening-parent="1")", 0x7F000000u}, {R"(darkening-parent="0")", 0x00FFFFFFu}};
    for (const auto& [attribute, shade] : cases)
    {
        SCOPED_TRACE(attribute);
        ASSERT_TRUE(Build({"", true, attribute})) << mBuilder->GetLastError();
        EXPECT_EQ(mPopup->mShadeColour.getARGB(), shade);
    }
}

TEST_F(ProjectSavePopupTest, MissingChildrenOrConcertPanelStopTheBuild)
{
    for (const std::string skipped : {"Project Save Title", "Project Save Name Editor", "Project Save Button Cancel",
                                      "Project Save Button Ok"})
    {
        SCOPED_TRACE(skipped);
        EXPECT_FALSE(Build({skipped}));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Missing mandatory button in ProjectSavePopup"));
    }
    EXPECT_FALSE(Build({"", false}));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Mandatory component Project Main Panel not found"));
}
} // namespace
