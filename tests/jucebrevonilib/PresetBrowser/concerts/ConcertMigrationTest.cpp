// The first start with the older playlist file and a concert panel: the playlists
// become a new concert of their own, saved through the panel under a free name.
#include "PlaylistControllerTestSupport.h"

#include "common/RecordingPresetBrowser.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "PresetBrowser/views/IPresetBrowserView.h"
#include "PresetBrowser/concerts/ProjectPanel.h"
#include "ParamActions/ProjectManager.h"

using namespace PlaylistTestSupport;
using testing::ElementsAre;

namespace
{
class BrowserViewWithConcerts : public DeclarativeUI::SmartComponent, public IPresetBrowserView
{
public:
    explicit BrowserViewWithConcerts(IPresetManager* inConcerts)
        : SmartComponent("Preset Browser"), mPanel(new ProjectPanel("Project Main Panel", inConcerts))
    {
        addAndMakeVisible(mPanel);
        AddChild(mPanel);
    }
    void ShowResultRows(const std::vector<PresetResultRow>&, bool) override {}
    void SelectCurrentPresetInResults(int32_t) override {}
    void SelectResultRow(int32_t, bool) override {}
    void ClearSearchAndFavourites() override {}
    void RefreshSearchResultGroups(const std::vector<SearchResultGroup>&, int32_t) override {}

    ProjectPanel* mPanel;
};

template <typename Signature>
boost::signals2::signal<Signature>& SignalOf(DeclarativeUI::Signals& ioOwner, const std::string& inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    EXPECT_TRUE(ioOwner.GetSignal(inName, entry)) << inName;
    return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
}

class ConcertMigrationTest : public PlaylistControllerTest
{
};

TEST_F(ConcertMigrationTest, TheOlderPlaylistsBecomeAConcertUnderAFreeName)
{
    TestSupport::PreferencesPresetManager concerts;
    concerts.SetPresetBrowserController(std::make_unique<TestSupport::RecordingPresetBrowser>());
    concerts.SetProjectsRoot(mFolder.string());
    Brevoni::WrapperLib::ProjectManager projects(&concerts, mFolder);
    ASSERT_TRUE(projects.SaveProject(PlaylistController::kLegacyConcertName));
    BrowserViewWithConcerts view(&concerts);
    std::vector<std::string> fired;
    SignalOf<void()>(*view.mPanel, "NewProject").connect([&] { fired.push_back("NewProject"); });
    SignalOf<void(const std::string&)>(*view.mPanel, "SaveProjectAs").connect([&](const std::string& inName) {
        fired.push_back("SaveProjectAs " + inName + " with " + std::to_string(mPlaylists->GetNbPlaylists()));
        projects.SaveProject(inName);
    });
    mController->AttachBrowserView(&view);

    WriteText(mUserBase / "User" / "plugin.playlist.xml",
              PlaylistFileText("<playlist idx=\"0\" name=\"Gig\"/><playlist idx=\"1\" name=\"Encore\"/>"));
    EXPECT_TRUE(mPlaylists->ImportLegacyPlaylists());
    EXPECT_THAT(fired, ElementsAre("NewProject", "SaveProjectAs Patchdeck 3 Playlists (1) with 2"));
    EXPECT_TRUE(fs::exists(projects.GetProjectFilePath("Patchdeck 3 Playlists (1)")));
    EXPECT_EQ(projects.GetCurrentName(), "Patchdeck 3 Playlists (1)");
    mController->DetachBrowserView(&view);
}
} // namespace
