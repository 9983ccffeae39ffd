// The playlist editor built by the real builder beside a result list, over a preset
// library, its database and the instrument's playlists in a data folder of the
// test's own, in a window that carries drags and takes mouse events through its peer.
#pragma once

#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"
#include "PresetDatabaseTestSupport.h"
#include "PresetLibraryFixture.h"

#include "common/PreferencesPresetManager.h"
#include "common/TempFolder.h"
#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/playlists/PlaylistDetailComponent.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetsDetailComponent.h"
#include "dialogs/MessagePopup.h"
#include "widgets/text/TextBox.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PlaylistEditorTestSupport
{
using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

class LoadingManager : public TestSupport::PreferencesPresetManager
{
public:
    bool Load(PresetData& ioPreset, unsigned) override
    {
        mLoaded.push_back(ioPreset.mId.mName);
        return true;
    }
    void SetIndexParamFromPosition(float inPosition) override { mLivePositions.push_back(inPosition); }
    std::vector<std::string> mLoaded;
    std::vector<float> mLivePositions;
};

class DragRoot : public DeclarativeUI::SmartComponent, public juce::DragAndDropContainer
{
public:
    using SmartComponent::SmartComponent;
};

struct Parts
{
    bool mPopup = true;
    bool mZoomable = true;
    bool mFoldButton = true;
    std::string mOpenButton = "Open Playlists";
};

const std::string kResultLook
    = R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" header-color="0xFF00FF00" )"
      R"(bar-color="0xFF00C000" font="Roboto" fontsize-title="14" fontsize="12" scrollbar-width="6" row-height="20" )"
      R"(bg-hover-color="0xFF303030" bg-active-color="0xFF0000C0" text-hover-color="0xFFFFFF00" )"
      R"(text-active-color="0xFFFFFFFF" text-color-grey="0xFF808080" padding-x="0.05")";

constexpr juce::uint32 kBackground = 0xFF202020u;
constexpr juce::uint32 kHover = 0xFF3060A0u;
constexpr juce::uint32 kSeparator = 0xFF00FF00u;
constexpr juce::uint32 kActiveText = 0xFFFFC000u;

inline std::string Description(const Parts& inParts)
{
    std::string text = R"(<rootnode><components x="0" y="0" w="900" h="700">)"
                       R"(<presetbrowserresultlist title="PRL" x="0" y="0" w="300" h="200")"
                       + kResultLook + R"(/><smartcomponent title="searchbar" x="0" y="210" w="100" h="20"/>)";
    text += R"(<playlist-workflow-enhancer title="PWE" x="0" y="300" w="200" h="60" button-name=")"
            + inParts.mOpenButton + R"("><button title="Open Playlists" x="10" y="10" w="180" h="40" )"
                                    R"(bg-color="0xFF404040" text="Playlists"/></playlist-workflow-enhancer>)";
    if (inParts.mFoldButton)
        text += R"(<button title="Fold Playlists Filter" x="320" y="0" w="40" h="20" bg-color="0xFF404040"/>)";
    const std::string editor = R"(<playlistcomponent title="Playlists Filter" x="0" y="0" w="400" h="600" )"
                               R"(bg-color="0xFF202020" text-color="0xFFE0E0E0" font="Roboto" fontsize="14" )"
                               R"(text-justify="l" text-x="0.05" hover-color="0xFF3060A0" )"
                               R"(text-color-active="0xFFFFC000" dragging-line-color="0xFFFF00FF" )"
                               R"(separator-color="0xFF00FF00" icon-font="Brevoni.ttf" icon-fontsize="20"/>)";
    if (inParts.mZoomable)
        text += R"(<zoomablecomponent title="Playlists Zoomable" x="320" y="30" w="400" h="600" )"
                R"(attached_comp="Playlists Filter" zooming="0" show-scrollbar="0">)"
                + editor + "</zoomablecomponent>";
    else
        text += editor;
    if (inParts.mPopup)
        text += R"(<xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/>)";
    text += R"(</components><actions>)"
            R"(<connect title="flash" src="PRL" signal="StartDraggingPresetList" dest="Playlists Filter" )"
            R"(slot="StartDraggingPresetList"/>)"
            R"(<connect title="drag start" src="PRL" signal="StartDraggingPresetList" dest="PWE" )"
            R"(slot="DragStartedFromRL"/>)"
            R"(<connect title="drag end" src="PRL" signal="PresetDropped" dest="PWE" slot="DragEndedFromRL"/>)";
    if (inParts.mZoomable)
        text += R"(<connect title="open" src="Open Playlists" signal="ToggleStateChanged" dest="Playlists Zoomable" )"
                R"(slot="OpenOrClose"/>)";
    return text + "</actions></rootnode>";
}

class PlaylistEditorTest : public TestSupport::InterfaceTest, public Brevoni::CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-playlist-editor-");
        fs::create_directories(mFolder);
        std::ofstream(mFolder / "log.conf") << "gui\tnotice\nplaylist\tnotice\n";
        Brevoni::CLog::GetInstance()->Configure((mFolder / "log.conf").string(), "");
        Brevoni::CLog::GetInstance()->mOutput = this;
        // The playlists go to the data folder, one of this test's own.
        Brevoni::Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        UseResources(TARSINE_RESOURCES_DIR);
        PlaylistController::InitPlaylistConfFile();
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            mPaths[name] = TestSupport::WriteLibraryPreset(mFolder, {name});
        mManager.SetPresetBrowserController(std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, true, false));
        mBrowser = dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController());
        mPlaylists = dynamic_cast<PlaylistController*>(&mBrowser->GetPlaylistController());
        // The playlists are read from their file once the database update has ended:
        // done before the test makes its own.
        ASSERT_TRUE(RunUntil(
            [this] { return !mBrowser->isTimerRunning(PresetBrowserController::kPlaylistsInitTimer); }));
        mRoot.setSize(900, 700);
    }

    void TearDown() override
    {
        mMouse.reset();
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mManager.SetPresetBrowserController(nullptr);
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        mDataRoot.reset();
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    bool Build(const Parts& inParts = {})
    {
        const fs::path path = mFolder / "playlists_gui.xml";
        std::ofstream(path) << Description(inParts);
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    std::string Failure() const { return TestSupport::FailureText(mBuilder->GetLastError()); }

    // What the browser view does once the interface is built, then the panel opened
    // and the window put on the desktop.
    void BuildEditor()
    {
        mMouse.reset();
        ASSERT_TRUE(Build()) << mBuilder->GetLastError();
        mEditor = dynamic_cast<PlaylistComponent*>(mBuilder->GetComponent("Playlists Filter"));
        mList = dynamic_cast<PresetBrowserResultList*>(mBuilder->GetComponent("PRL"));
        mZoomable = dynamic_cast<ZoomableComponent*>(mBuilder->GetComponent("Playlists Zoomable"));
        mOpenButton = dynamic_cast<Button*>(mBuilder->GetComponent("Open Playlists"));
        ASSERT_NE(mEditor, nullptr);
        ASSERT_NE(mList, nullptr);
        mEditor->SetPlaylistController(mPlaylists);
        mEditor->SetPendingDeletionNone();
        mEditor->RebuildList();
        mEditor->RestoreFoldState();
        mZoomable->setVisible(true);
        mBrowser->filterPresetList("", false, 2, 1, false, 2, false);
        std::vector<SBrowserRow> rows;
        for (const PresetResultRow& row : mBrowser->GetModel().GetResultRows())
        {
            SBrowserRow display;
            display.mFirstColumnText = row.mId.mName;
            rows.push_back(display);
        }
        mList->SetRows(rows);
        mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
    }

    // Playlists "P<index>" at those indices, each with the presets named.
    void MakePlaylists(const std::vector<std::pair<int32_t, std::vector<std::string>>>& inPlaylists)
    {
        for (const auto& [index, presets] : inPlaylists)
            mPlaylists->AddOrRenamePlaylist("P" + std::to_string(index), index, true);
        int32_t position = 0;
        for (const auto& [index, presets] : inPlaylists)
        {
            std::vector<std::string> paths;
            for (const std::string& name : presets)
                paths.push_back(mPaths.at(name));
            if (!paths.empty())
                mPlaylists->AppendPresetToPlaylist(paths, position, true);
            ++position;
        }
    }

    // "<index>|<name>" of this instrument's playlists, in index order.
    std::vector<std::string> Indices()
    {
        return PresetDatabaseTestSupport::Rows(*mBrowser->GetDatabase(),
                                               "SELECT idx, name FROM Playlists ORDER BY idx");
    }

    int FilledSlots(int32_t inIndex)
    {
        const auto rows = PresetDatabaseTestSupport::Rows(
            *mBrowser->GetDatabase(),
            "SELECT COUNT(*) FROM Preset_Playlists pp JOIN Playlists pl ON pl.key_id = pp.playlist_key WHERE "
            "pl.idx = ? AND pp.preset_key != -1",
            {int64_t{inIndex}});
        return rows.empty() ? -1 : std::stoi(rows.front());
    }

    // Slots 0 to inCount - 1 of the playlist with that index point at a library preset.
    void FillSlots(int32_t inIndex, int inCount)
    {
        PresetDatabaseTestSupport::Rows(
            *mBrowser->GetDatabase(),
            "UPDATE Preset_Playlists SET preset_key = (SELECT key_id FROM Preset_Id WHERE name = 'Delta' LIMIT 1) "
            "WHERE idx < ? AND playlist_key = (SELECT key_id FROM Playlists WHERE idx = ?)",
            {int64_t{inCount}, int64_t{inIndex}});
        mPlaylists->RefreshPlaylists();
    }

    juce::Point<float> Centre(const juce::Component& inComponent) const
    {
        return mRoot.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre()).toFloat();
    }

    void Click(const juce::Component& inComponent)
    {
        const juce::Point<float> point = Centre(inComponent);
        mMouse->Pause();
        mMouse->Click(point.x, point.y);
    }

    // A child button shows while the pointer is over its row: the row learns of the
    // pointer from a posted message, so the click waits for the button to show.
    void ClickChildButton(const juce::Component& inButton)
    {
        const juce::Point<float> row = Centre(*inButton.getParentComponent());
        mMouse->Move(row.x, row.y);
        ASSERT_TRUE(RunUntil([&] { return inButton.isVisible(); })) << inButton.getName();
        const juce::Point<float> point = Centre(inButton);
        mMouse->Move(point.x, point.y);
        Click(inButton);
    }

    MessagePopup& Popup() { return *dynamic_cast<MessagePopup*>(mBuilder->GetComponent("MessagePopup")); }

    // The rows of a result list drag: pressed on the first, carried over inTarget's
    // point inY (in the target's coordinates) and released there, or where the hook
    // run before the release moved the pointer (mReleaseAt).
    void DragResultRows(const std::vector<int32_t>& inRows, const juce::Component& inTarget, int inY)
    {
        mList->SetSelectedRows(inRows);
        const float rowY = 20.0f * static_cast<float>(inRows.front()) + 10.0f;
        const juce::Point<float> end
            = mRoot.getLocalPoint(&inTarget, juce::Point<int>(inTarget.getWidth() / 2, inY)).toFloat();
        mMouse->Pause();
        mMouse->Down(50, rowY);
        mMouse->Drag(50, rowY + 8);
        mMouse->Drag((50 + end.x) / 2, (rowY + end.y) / 2);
        mMouse->Drag(end.x, end.y);
        mMouse->Drag(end.x, end.y + 1);
        mReleaseAt = {end.x, end.y + 1};
        if (mBeforeRelease)
            mBeforeRelease();
        mMouse->Up(mReleaseAt.x, mReleaseAt.y);
        ASSERT_TRUE(RunUntil([this] { return !mRoot.isDragAndDropActive(); }));
    }

    static void Pump(int inMs) { juce::MessageManager::getInstance()->runDispatchLoopUntil(inMs); }

    fs::path mFolder;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::map<std::string, std::string> mPaths;
    std::vector<std::string> mLog;
    LoadingManager mManager;
    PresetBrowserController* mBrowser = nullptr;
    PlaylistController* mPlaylists = nullptr;
    TestSupport::MidiTableStub mMidi;
    DragRoot mRoot{"View Component"};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
    PlaylistComponent* mEditor = nullptr;
    PresetBrowserResultList* mList = nullptr;
    ZoomableComponent* mZoomable = nullptr;
    Button* mOpenButton = nullptr;
    std::function<void()> mBeforeRelease;
    juce::Point<float> mReleaseAt;
};
} // namespace PlaylistEditorTestSupport
