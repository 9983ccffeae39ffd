// The concert panel, list and drop zone built by the real builder under the editor
// view's root, whose slots run a real concert manager over a concert folder of the
// test's own: entries and their looks, loads from the list and the panel with their
// questions, unique and refused names, import and export through a chooser seam, the
// current concert's name, and bad descriptions.
#include "EditorTestSupport.h"
#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "GUI/VozedViewComp.h"
#include "ParamActions/ProjectManager.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "PresetBrowser/concerts/ProjectDragAndDropHelper.h"
#include "PresetBrowser/concerts/ProjectItemComponent.h"
#include "PresetBrowser/concerts/ProjectList.h"
#include "PresetBrowser/concerts/ProjectPanel.h"
#include "PresetBrowser/concerts/ProjectSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using namespace JuceBrevoniLib;
using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

constexpr juce::uint32 kSeparator = 0xFF00FF00u;

struct Parts
{
    bool mText = true;
    bool mSavePopup = true;
    bool mMessagePopup = true;
    bool mHint = true;
};

std::string Description(const Parts& inParts)
{
    std::string text = R"(<rootnode><components x="0" y="0" w="1000" h="700">)"
                       R"(<project-panel title="Project Main Panel" x="0" y="0" w="1000" h="60">)";
    if (inParts.mText)
        text += R"(<smartcomponent title="Current Project Text" x="0" y="0" w="400" h="30" font="Roboto" )"
                R"(text-color="0xFFFFFFFF"/>)";
    text += R"(<button title="Load Concert" x="500" y="0" w="100" h="30" monostable="1" bg-color="0xFF404040"/>)"
            R"(</project-panel>)"
            R"(<project-list title="Project List" x="0" y="100" w="800" h="300" bg-color="0x00000000" )"
            R"(hover-color="0xFF3060A0" text-color="0xFFE0E0E0" font="Roboto" separator-color="0xFF00FF00" )"
            R"(load-hover-color="0xFFFFC000"/>)"
            R"(<smartcomponent title="Delete Selected Project Shadower" x="820" y="100" w="50" h="30"/>)"
            R"(<smartcomponent title="Export Selected Project Shadower" x="820" y="140" w="50" h="30"/>)"
            R"(<project-draganddrop title="Concert Drop" x="820" y="200" w="150" h="100">)";
    if (inParts.mHint)
        text += R"(<smartcomponent title="DragnDrop message container" x="0" y="0" w="150" h="30" hide="1"/>)";
    text += "</project-draganddrop>";
    if (inParts.mSavePopup)
        text += R"(<project-save-popup title="ProjectSavePopup" x="300" y="200" w="400" h="200" hide="1">)"
                R"(<button title="Project Save Title" x="0" y="0" w="400" h="30" bg-color="ff404040"/>)"
                R"(<textbox title="Project Save Name Editor" x="10" y="50" w="380" h="24" editable="1"/>)"
                R"(<button title="Project Save Button Cancel" x="10" y="150" w="100" h="30" monostable="1" )"
                R"(bg-color="ff404040"/>)"
                R"(<button title="Project Save Button Ok" x="290" y="150" w="100" h="30" monostable="1" )"
                R"(bg-color="ff404040"/></project-save-popup>)";
    if (inParts.mMessagePopup)
        text += R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/>)";
    text += "</components><actions>";
    for (const char* signal : {"SaveProject", "SaveProjectAs", "DeleteProject", "LoadProject", "ImportProject",
                               "ExportProject", "ReloadProject", "NewProject"})
        text += std::string(R"(<connect title="panel )") + signal + R"(" src="Project Main Panel" signal=")" + signal +
                R"(" dest="View Component" slot=")" + signal + R"("/>)";
    text += R"(<connect title="list save" src="Project List" signal="SaveProject" dest="View Component" )"
            R"(slot="SaveProject"/>)"
            R"(<connect title="list load" src="Project List" signal="LoadProject" dest="View Component" )"
            R"(slot="LoadProject"/>)"
            R"(<connect title="name list" src="View Component" signal="ProjectNameChanged" dest="Project List" )"
            R"(slot="SetCurrentProject"/>)"
            R"(<connect title="load button" src="Load Concert" signal="MouseUpVoid" dest="Project Main Panel" )"
            R"(slot="LoadProject"/>)";
    if (inParts.mText)
        text += R"(<connect title="name text" src="View Component" signal="ProjectNameChanged" )"
                R"(dest="Current Project Text" slot="SetText"/>)";
    return text + "</actions></rootnode>";
}

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(DeclarativeUI::Signals& ioOwner, const std::string& inName)
{
    SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

class ConcertPanelTest : public testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-concerts-");
        fs::create_directories(mFolder / "projects");
        std::ofstream(mFolder / "log.conf") << "gui\tnotice\nproject\tnotice\ninternal\tnotice\n";
        CLog::GetInstance()->Configure((mFolder / "log.conf").string(), "");
        CLog::GetInstance()->mOutput = this;
        Resources::GetInstance()->SetResourcesFolder(TARSINE_RESOURCES_DIR);
        mPresets.SetPresetBrowserController(std::make_unique<TestSupport::RecordingPresetBrowser>());
        mPresets.SetProjectsRoot(mFolder.string());
        mProjects = std::make_unique<ProjectManager>(&mPresets, mFolder);
        mProjects->SetNameListener([this](const std::string& inName) { mRoot.FireProjectNameChanged(inName); });
        mView.mProjects = mProjects.get();
        mView.setBounds(0, 0, 1000, 700);
        mRoot.setSize(1000, 700);
    }

    void TearDown() override
    {
        mMouse.reset();
        mBuilder.reset();
        std::vector<std::string> children;
        for (const auto& entry : mRoot.GetChildren())
            children.push_back(entry.mName);
        for (const std::string& name : children)
            delete mRoot.RemoveChild(name);
        mRoot.SetBaseView(nullptr);
        mProjects.reset();
        CLog::GetInstance()->mOutput = nullptr;
        Resources::GetInstance()->SetResourcesFolder("");
        CLog::GetInstance()->Configure("", "");
        DestroyInterfaceSingletons();
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    template <typename Condition>
    static bool RunUntil(Condition inCondition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inCondition() && std::chrono::steady_clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return inCondition();
    }

    // Built, on the desktop, with the entries the list makes once the interface is up.
    bool Build(const Parts& inParts = {})
    {
        const fs::path path = mFolder / "concert_gui.xml";
        std::ofstream(path) << Description(inParts);
        mBuilder = std::make_unique<DeclarativeUI::UIBuilder>(&mPresets, &mMidi, &mRoot, 0);
        if (!mBuilder->BuildUI(path.string(), "", false))
        {
            ADD_FAILURE() << mBuilder->GetLastError();
            return false;
        }
        mRoot.SetBaseView(&mView);
        mPanel = dynamic_cast<ProjectPanel*>(mBuilder->GetComponent("Project Main Panel"));
        mList = dynamic_cast<ProjectList*>(mBuilder->GetComponent("Project List"));
        mSavePopup = dynamic_cast<ProjectSavePopup*>(mBuilder->GetComponent("ProjectSavePopup"));
        mPopup = dynamic_cast<MessagePopup*>(mBuilder->GetComponent("MessagePopup"));
        mPanel->SetFileChooser([this](bool inSave, const std::string& inTitle, const std::string& inPattern,
                                      const ProjectPanel::FileChoice& inChoice) {
            mChooserCalls.push_back((inSave ? "save " : "open ") + inTitle + " " + inPattern);
            inChoice(mChosenFile);
        });
        RecordPanelSignals();
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mView);
        mMouse->Move(990.0f, 690.0f);
        return RunUntil([this] { return mList->GetItemCount() == mPresets.GetProjectList().size(); });
    }

    void RecordPanelSignals()
    {
        for (const char* name : {"SaveProject", "ProjectLoaded", "ReloadProject", "NewProject"})
            SignalOf<void()>(*mPanel, name).connect([this, name] { mFired.push_back(name); });
        for (const char* name : {"SaveProjectAs", "DeleteProject", "LoadProject", "ImportProject"})
            SignalOf<void(const std::string&)>(*mPanel, name).connect(
                [this, name](const std::string& inValue) { mFired.push_back(std::string(name) + " " + inValue); });
        SignalOf<void(const std::string&, const std::string&)>(*mPanel, "ExportProject")
            .connect([this](const std::string& inName, const std::string& inPath) {
                mFired.push_back("ExportProject " + inName + " " + inPath);
            });
    }

    // Concerts saved in this order; the last one is current.
    void SaveConcerts(const std::vector<std::string>& inNames)
    {
        for (const std::string& name : inNames)
            ASSERT_TRUE(mProjects->SaveProject(name)) << name;
    }

    std::vector<std::string> EntryTexts() const
    {
        std::vector<std::string> texts;
        for (size_t index = 0; index < mList->GetItemCount(); ++index)
            texts.push_back(mList->GetEntry(static_cast<int32_t>(index))->GetText());
        return texts;
    }

    ProjectItemComponent& Entry(const std::string& inName) const
    {
        for (size_t index = 0; index < mList->GetItemCount(); ++index)
            if (mList->GetEntry(static_cast<int32_t>(index))->GetProjectName() == inName)
                return *mList->GetEntry(static_cast<int32_t>(index));
        throw std::out_of_range(inName);
    }

    void Click(const juce::Component& inComponent)
    {
        const juce::Point<float> point =
            mView.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre()).toFloat();
        mMouse->Pause();
        mMouse->Click(point.x, point.y);
    }

    // The entry's buttons show once the pointer is over it, from a posted message.
    void ClickEntryButton(const ProjectItemComponent& inEntry, const Button& inButton)
    {
        const juce::Point<float> row = mView.getLocalPoint(&inEntry, juce::Point<int>(10, 10)).toFloat();
        mMouse->Move(row.x, row.y);
        ASSERT_TRUE(RunUntil([&] { return inButton.isVisible(); })) << inButton.getName();
        const juce::Point<float> point =
            mView.getLocalPoint(&inButton, inButton.getLocalBounds().getCentre()).toFloat();
        mMouse->Move(point.x, point.y);
        Click(inButton);
    }

    void Answer(int inButton)
    {
        ASSERT_TRUE(mPopup->isVisible());
        Click(*mPopup->GetButton(inButton));
        ASSERT_TRUE(RunUntil([this] { return !mPopup->isVisible(); }));
    }

    std::string PopupText() const
    {
        return mPopup->GetTitle()->GetText() + " / " + mPopup->GetMessage()->GetText();
    }

    std::string CurrentText() const { return mBuilder->GetComponent("Current Project Text")->GetText(); }

    bool Logged(const std::string& inText) const
    {
        return std::any_of(mLog.begin(), mLog.end(),
                           [&](const std::string& inLine) { return inLine.find(inText) != std::string::npos; });
    }

    fs::path mFolder;
    std::vector<std::string> mLog;
    IPresetManager mPresets;
    std::unique_ptr<ProjectManager> mProjects;
    TestSupport::MidiTableStub mMidi;
    EditorViewStub mView;
    VozedViewComp mRoot{VozedViewComp::kComponentName};
    std::unique_ptr<DeclarativeUI::UIBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    ProjectPanel* mPanel = nullptr;
    ProjectList* mList = nullptr;
    ProjectSavePopup* mSavePopup = nullptr;
    MessagePopup* mPopup = nullptr;
    std::vector<std::string> mFired;
    std::vector<std::string> mChooserCalls;
    juce::File mChosenFile;
};

TEST_F(ConcertPanelTest, EntriesListTheConcertsInFolderOrderWithTheCurrentOneMarked)
{
    SaveConcerts({"Gig", "Rehearsal", "Tour"});
    ASSERT_TRUE(Build());
    const std::vector<std::string> names = mPresets.GetProjectList();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_THAT(EntryTexts(), ElementsAre("Concert 1 - " + names[0], "Concert 2 - " + names[1],
                                          "Concert 3 - " + names[2]));
    for (const std::string& name : names)
    {
        EXPECT_EQ(Entry(name).GetIcon()->isVisible(), name == "Tour") << name;
        EXPECT_EQ(Entry(name).GetLoadButton()->GetText(), name == "Tour" ? "Edit" : "Load") << name;
    }
    EXPECT_EQ(CurrentText(), "Tour");

    DeclarativeUI::ViewCompImageCache cache;
    for (const auto& [scale, height, separator] :
         std::vector<std::tuple<double, int, int>>{{1.0, 96, 1}, {1.5, 144, 1}, {2.0, 192, 2}})
    {
        SCOPED_TRACE(scale);
        cache.SetScale(scale);
        mList->SetViewImageCache(&cache);
        mList->Refresh();
        EXPECT_EQ(mList->GetEntry(0)->getHeight(), height);
        EXPECT_EQ(mList->GetEntry(1)->getY(), height);
        EXPECT_EQ(mList->getHeight(), 3 * height);
        const juce::Image shot = mList->createComponentSnapshot(mList->getLocalBounds(), true, 1.0f);
        for (int line = 1; line <= separator; ++line)
            EXPECT_EQ(shot.getPixelAt(400, height - line).getARGB(), kSeparator) << line;
        EXPECT_NE(shot.getPixelAt(400, height - separator - 1).getARGB(), kSeparator);
    }
    mList->SetViewImageCache(nullptr);
    mList->Refresh();

    // A second selection of the same entry turns its look off; "ClearSelected" hides
    // the shadowers.
    auto* deleteShadower = mBuilder->GetComponent("Delete Selected Project Shadower");
    ASSERT_TRUE(mList->SelectProject("Gig"));
    EXPECT_TRUE(Entry("Gig").IsSelected());
    EXPECT_TRUE(deleteShadower->isVisible());
    ASSERT_TRUE(mList->SelectProject("Gig"));
    EXPECT_FALSE(Entry("Gig").IsSelected());
    EXPECT_EQ(mList->GetSelectedProject(), "Gig");
    EXPECT_TRUE(deleteShadower->isVisible());
    SignalSlotEntry clear;
    ASSERT_TRUE(mList->GetSlot("ClearSelected", clear));
    boost::any_cast<std::function<void()>>(clear.mValue)();
    EXPECT_FALSE(deleteShadower->isVisible());
    EXPECT_EQ(mList->GetSelectedProject(), "");
}

TEST_F(ConcertPanelTest, GoOnStageAnnouncesTheLoadAfterTheClickWithoutAQuestionForOneConcert)
{
    SaveConcerts({"Gig"});
    ASSERT_TRUE(mProjects->New());
    ASSERT_TRUE(Build());
    std::vector<std::string> order;
    SignalOf<void(const std::string&)>(*mList, "LoadProject").connect([&](const std::string& inName) {
        order.push_back("LoadProject " + inName);
    });
    for (const char* name : {"LoadSent", "GoOnStage"})
        SignalOf<void()>(*mList, name).connect([&order, name] { order.push_back(name); });

    ProjectItemComponent& entry = Entry("Gig");
    ClickEntryButton(entry, *entry.GetStageButton());
    EXPECT_TRUE(order.empty()) << "the load waits for the click to end";
    ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }));
    EXPECT_THAT(order, ElementsAre("LoadProject Gig", "LoadSent", "GoOnStage"));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mProjects->GetCurrentName(), "Gig");
    EXPECT_TRUE(RunUntil([this] { return CurrentText() == "Gig"; })) << "the name follows the view's signal";
    EXPECT_TRUE(Entry("Gig").GetIcon()->isVisible());
}

TEST_F(ConcertPanelTest, LoadingAnotherConcertAsksAndAnUnnamedOneIsSavedBeforeTheLoad)
{
    SaveConcerts({"Gig", "Tour"});
    ASSERT_TRUE(mProjects->New());
    ASSERT_TRUE(Build());
    EXPECT_EQ(CurrentText(), "New Concert (unsaved)");

    // "Yes" asks for the new concert's name first; cancelling that loads nothing.
    ASSERT_TRUE(mList->SelectProject("Gig"));
    Click(*mBuilder->GetComponent("Load Concert"));
    ASSERT_TRUE(RunUntil([this] { return mPopup->isVisible(); }));
    EXPECT_EQ(PopupText(), "Warning / Do you want to save changes on concert  before closing it ?");
    Answer(0);
    ASSERT_TRUE(mSavePopup->isVisible());
    Click(*mBuilder->GetComponent("Project Save Button Cancel"));
    ASSERT_TRUE(RunUntil([this] { return !mSavePopup->isVisible(); }));
    EXPECT_EQ(mProjects->GetCurrentName(), "");
    EXPECT_THAT(mFired, testing::Not(Contains(HasSubstr("LoadProject"))));

    // Named, it is saved, and only then is the other concert loaded.
    ASSERT_TRUE(mList->SelectProject("Gig"));
    Click(*mBuilder->GetComponent("Load Concert"));
    ASSERT_TRUE(RunUntil([this] { return mPopup->isVisible(); }));
    Answer(0);
    mSavePopup->GetNameEditor()->ApplyText("Encore");
    Click(*mBuilder->GetComponent("Project Save Button Ok"));
    ASSERT_TRUE(RunUntil([this] { return mProjects->GetCurrentName() == "Gig"; }));
    EXPECT_TRUE(fs::exists(mProjects->GetProjectFilePath("Encore")));
    EXPECT_THAT(mFired, ElementsAre("SaveProjectAs Encore", "LoadProject Gig", "ProjectLoaded"));

    // From the list, "No" loads at once after the click.
    ProjectItemComponent& tour = Entry("Tour");
    ClickEntryButton(tour, *tour.GetLoadButton());
    ASSERT_TRUE(RunUntil([this] { return mPopup->isVisible(); }));
    EXPECT_EQ(PopupText(), "Warning / Do you want to save changes on concert Gig before closing it ?");
    Answer(1);
    ASSERT_TRUE(RunUntil([this] { return mProjects->GetCurrentName() == "Tour"; }));
}

TEST_F(ConcertPanelTest, SavingAsTakesAFreeNameAndRefusesNamesThatCannotBeFiles)
{
    SaveConcerts({"Live", "Live (1)"});
    ASSERT_TRUE(Build());
    mPanel->SaveProjectAs("Live");
    EXPECT_THAT(mFired, ElementsAre("SaveProjectAs Live (2)"));
    EXPECT_EQ(mList->GetSelectedProject(), "Live (2)");
    EXPECT_EQ(mProjects->GetCurrentName(), "Live (2)");
    EXPECT_EQ(CurrentText(), "Live (2)");

    mFired.clear();
    mPanel->SaveProjectAs("live");
    EXPECT_THAT(mFired, ElementsAre("SaveProjectAs live"));

    for (const char* refused : {"COM1", "a/b", "", " Live"})
    {
        SCOPED_TRACE(refused);
        mFired.clear();
        mPopup->SwitchToNotVisible("");
        mPanel->SaveProjectAs(refused);
        EXPECT_TRUE(mFired.empty());
        if (std::string(refused).empty())
        {
            EXPECT_FALSE(mPopup->isVisible());
            continue;
        }
        ASSERT_TRUE(mPopup->isVisible());
        EXPECT_EQ(PopupText(), "Action canceled / This concert name is not allowed");
        EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Ok");
        EXPECT_FALSE(mPopup->GetButton(1)->isVisible());
    }
}

TEST_F(ConcertPanelTest, ImportTakesTheExactExtensionAndExportingTheCurrentConcertAsksToSave)
{
    SaveConcerts({"Gig", "Tour"});
    ASSERT_TRUE(Build());
    const fs::path outside = mFolder / "outside";
    fs::create_directories(outside);
    fs::copy_file(mProjects->GetProjectFilePath("Gig"), outside / "Shared.PDCONCERT");
    fs::copy_file(mProjects->GetProjectFilePath("Gig"), outside / "Shared.pdconcert");

    mChosenFile = juce::File((outside / "Shared.PDCONCERT").string());
    mPanel->ImportProject();
    EXPECT_TRUE(mFired.empty());
    mChosenFile = juce::File((outside / "Shared.pdconcert").string());
    mPanel->ImportProject();
    EXPECT_THAT(mFired, ElementsAre("ImportProject " + (outside / "Shared.pdconcert").generic_string()));
    EXPECT_EQ(mList->GetSelectedProject(), "Shared");
    EXPECT_THAT(mChooserCalls, Contains("open Import Concert *.pdconcert"));

    // The current concert: saved first on "Yes", then exported.
    mFired.clear();
    ASSERT_TRUE(mList->SelectProject("Tour"));
    mChosenFile = juce::File((outside / "Tour copy.pdconcert").string());
    mPanel->ExportProject();
    EXPECT_EQ(mChooserCalls.back(), "save Export Concert to *.pdconcert");
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(PopupText(), "Warning / Do you want to save the project before exporting ?");
    Answer(0);
    EXPECT_THAT(mFired, ElementsAre("SaveProject", "ExportProject Tour " + (outside / "Tour copy.pdconcert").generic_string()));
    EXPECT_TRUE(fs::exists(outside / "Tour copy.pdconcert"));

    // Another concert goes at once; a cancelled chooser does nothing.
    mFired.clear();
    ASSERT_TRUE(mList->SelectProject("Gig"));
    mChosenFile = juce::File((outside / "Gig copy.pdconcert").string());
    mPanel->ExportProject();
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_THAT(mFired, ElementsAre("ExportProject Gig " + (outside / "Gig copy.pdconcert").generic_string()));
    mFired.clear();
    mChosenFile = juce::File();
    mPanel->ExportProject();
    mPanel->ImportProject();
    EXPECT_TRUE(mFired.empty());
}

TEST_F(ConcertPanelTest, WithoutAConcertIndexTheConcertIsNewAndSavingAsksForItsName)
{
    SaveConcerts({"Gig"});
    fs::remove(mPresets.GetProjectInfoFilePath());
    ASSERT_TRUE(Build());
    EXPECT_EQ(CurrentText(), "New Concert (unsaved)");
    EXPECT_FALSE(Entry("Gig").GetIcon()->isVisible());
    mPanel->SaveProject();
    EXPECT_TRUE(Logged("Trying to save a new project. Redirecting to SaveAs."));
    EXPECT_TRUE(mSavePopup->isVisible());
    EXPECT_TRUE(mFired.empty());

    // A corrupt index marks no concert either.
    mLog.clear();
    std::ofstream(mPresets.GetProjectInfoFilePath()) << "<rootnode><current name=\"Gig\"";
    EXPECT_EQ(mPanel->GetCurrentProjectName(), "");
    EXPECT_TRUE(Logged("Cannot parse project_info.xml file. File is corupted."));
}

TEST_F(ConcertPanelTest, BadDescriptionsAreRefusedOrDisableWhatNeedsTheMissingPart)
{
    struct Case
    {
        Parts mParts;
        std::string mError;
    };
    const Case cases[] = {
        {{false, true, true, true},
         "Mandatory child component \"Current Project Text\" not found for component project-panel"},
        {{true, true, false, true}, "MessagePopup"},
        {{true, true, true, false}, "Mandatory component \"DragnDrop message container\" not found."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mError);
        mBuilder = std::make_unique<DeclarativeUI::UIBuilder>(&mPresets, &mMidi, &mRoot, 0);
        const fs::path path = mFolder / "bad_gui.xml";
        std::ofstream(path) << Description(entry.mParts);
        EXPECT_FALSE(mBuilder->BuildUI(path.string(), "", false));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(entry.mError));
        mBuilder.reset();
        std::vector<std::string> children;
        for (const auto& child : mRoot.GetChildren())
            children.push_back(child.mName);
        for (const std::string& name : children)
            delete mRoot.RemoveChild(name);
    }

    // Without the save popup the panel works on, and an unnamed concert cannot be saved.
    ASSERT_TRUE(Build({true, false, true, true}));
    EXPECT_TRUE(Logged("Component ProjectSavePopup not found, projects are disabled."));
    mPanel->SaveProject();
    EXPECT_TRUE(mFired.empty());

    // The drop zone shows its hint only while something is over it.
    auto* zone = dynamic_cast<ProjectDragAndDropHelper*>(mBuilder->GetComponent("Concert Drop"));
    auto* hint = mBuilder->GetComponent("DragnDrop message container");
    const juce::DragAndDropTarget::SourceDetails details("x", nullptr, {});
    EXPECT_TRUE(zone->isInterestedInDragSource(details));
    zone->itemDragEnter(details);
    EXPECT_TRUE(hint->isVisible());
    zone->itemDropped(details);
    EXPECT_FALSE(hint->isVisible());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
