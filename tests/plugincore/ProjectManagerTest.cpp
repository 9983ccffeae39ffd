#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"
#include "FolderArchive.h"
#include "Preset/archives/DirectoryCopy.h"
#include "Preset/IPresetManager.h"
#include "ZipFile.h"
#include "ParamActions/PlaylistProjectModule.h"
#include "ParamActions/ProjectManager.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/XMLTools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::WrapperLib;
using Brevoni::JuceBrevoniLib::SPlaylists;
namespace fs = std::filesystem;

namespace
{
void WriteText(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inText;
}

std::string ReadText(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// An archive of plain entries written by the bundle writer, which takes any name.
void WriteRawArchive(const fs::path& inPath, const std::vector<std::pair<std::string, std::string>>& inEntries)
{
    zip::ZipFile archive;
    for (const auto& [name, content] : inEntries)
    {
        std::istringstream stream(content);
        ASSERT_TRUE(archive.AddFile(name, stream));
    }
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    zip::WriteZipFile(file, archive);
}

SPlaylists SomePlaylists()
{
    SPlaylists playlists;
    playlists.mPlaylists.push_back({0, "Gig", {{0, "Gig/Lead", "Lead"}, {1, "Gig/Pad", "Pad"}}});
    playlists.mPlaylists.push_back({1, "Encore", {{0, "Encore/Bass", "Bass"}}});
    return playlists;
}

class ProjectManagerTest : public testing::Test, public CLog::Output
{
protected:
    void SetUp() override
    {
        mRoot = TestSupport::UniqueTempPath("tarsine-concerts-");
        mResources = mRoot / "resources";
        fs::create_directories(mResources / "projects");
        Resources::GetInstance()->SetResourcesFolder(mResources.string() + "/");
        CLog::GetInstance()->mOutput = this;
        mPresets = std::make_unique<JuceBrevoniLib::IPresetManager>();
        auto browser = std::make_unique<TestSupport::RecordingPresetBrowser>();
        mPlaylists = &browser->mPlaylists;
        mPlaylists->mConfFile = (mRoot / "User" / "Playlist" / "plugin.concert.xml").string();
        mPresets->SetPresetBrowserController(std::move(browser));
        mProjects = MakeProjectManager(mPresets.get());
    }
    void TearDown() override
    {
        mProjects.reset();
        mPresets.reset();
        CLog::GetInstance()->mOutput = nullptr;
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    void Write(const std::string& inLine) override { mLog += inLine + "\n"; }

    std::unique_ptr<ProjectManager> MakeProjectManager(JuceBrevoniLib::IPresetManager* inPresets)
    {
        auto projects = std::make_unique<ProjectManager>(inPresets, mResources);
        projects->AddModule(std::make_unique<PlaylistProjectModule>(mResources, *mPlaylists));
        projects->SetNameListener([this](const std::string& inName) { mNames.push_back(inName); });
        return projects;
    }

    // Live playlists in the "database" and their preset copies in the folder.
    void MakeLivePlaylists(const SPlaylists& inPlaylists)
    {
        mPlaylists->mDatabase = inPlaylists;
        for (const auto& playlist : inPlaylists.mPlaylists)
            for (const auto& preset : playlist.mPresets)
                WriteText(LiveFolder() / preset.mPath, "preset " + preset.mName);
    }

    fs::path LiveFolder() const { return fs::path(mPlaylists->mConfFile).parent_path(); }
    fs::path ProjectsFolder() const { return mResources / "projects"; }
    bool Logged(const std::string& inText) const { return mLog.find(inText) != std::string::npos; }

    fs::path mRoot;
    fs::path mResources;
    std::unique_ptr<JuceBrevoniLib::IPresetManager> mPresets;
    TestSupport::RecordingPlaylistController* mPlaylists = nullptr;
    std::unique_ptr<ProjectManager> mProjects;
    std::vector<std::string> mNames;
    std::string mLog;
};
} // namespace

TEST_F(ProjectManagerTest, ExportedConcertImportedAgainRestoresTheSamePlaylists)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    const fs::path snapshot = mRoot / "snapshot";
    JuceBrevoniLib::CopyDirectoryRecursively(LiveFolder(), snapshot);
    const fs::path exported = mRoot / "elsewhere" / "Live.pdconcert";
    fs::create_directories(exported.parent_path());
    ASSERT_TRUE(mProjects->ExportProject("Live", exported.string()));

    // Another set of playlists takes over the live folder.
    ASSERT_TRUE(mProjects->New());
    fs::remove_all(LiveFolder());
    MakeLivePlaylists({{{{0, "Other", {{0, "Other/Keys", "Keys"}}}}}});
    mPlaylists->SaveToFile(false);

    ASSERT_TRUE(mProjects->ImportProject(exported.string()));
    ASSERT_TRUE(mProjects->LoadProject("Live (1)", false));

    EXPECT_EQ(mPlaylists->mLive, SomePlaylists());
    EXPECT_EQ(mPlaylists->mDatabase, SomePlaylists());
    EXPECT_TRUE(JuceBrevoniLib::DirectoryTreesEqual(LiveFolder(), snapshot));
    EXPECT_EQ(mProjects->GetCurrentName(), "Live (1)");
    EXPECT_EQ(mNames.back(), "Live (1)");
    EXPECT_FALSE(fs::exists(ProjectsFolder() / "tmp"));
    EXPECT_FALSE(fs::exists(fs::path(LiveFolder().string() + ".restoring")));
    EXPECT_FALSE(fs::exists(fs::path(LiveFolder().string() + ".previous")));
}

TEST_F(ProjectManagerTest, SavedConcertIsAZipUnderItsOwnRootFolder)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Tour 2025"));
    const std::vector<std::string> entries =
        zip::ListArchiveEntries((ProjectsFolder() / "Tour 2025.pdconcert").string());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Tour 2025.pdconcert/");
    for (const std::string& entry :
         {"Tour 2025.pdconcert/Playlist/plugin.concert.xml", "Tour 2025.pdconcert/Playlist/Gig/Lead",
          "Tour 2025.pdconcert/Playlist/Encore/Bass"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    // The modified live preset was saved before the copy, and the file names the current item.
    EXPECT_EQ(mPlaylists->mCalls, (std::vector<std::string>{"SaveCurrentPlaylistPreset", "SaveToFile current"}));
    const auto list = mProjects->ReadProjectInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mName, "Tour 2025");
    EXPECT_FALSE(list[0].mDate.empty());
}

TEST_F(ProjectManagerTest, ImportTakesTheFirstFreeNumberedNameAndRefusesOtherFiles)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    fs::copy_file(ProjectsFolder() / "Live.pdconcert", ProjectsFolder() / "Live (1).pdconcert");
    const fs::path incoming = mRoot / "incoming" / "Live.pdconcert";
    fs::create_directories(incoming.parent_path());
    fs::copy_file(ProjectsFolder() / "Live.pdconcert", incoming);

    ASSERT_TRUE(mProjects->ImportProject(incoming.string()));
    EXPECT_TRUE(fs::exists(ProjectsFolder() / "Live (2).pdconcert"));
    const auto list = mProjects->ReadProjectInfoList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().mName, "Live (2)");
    EXPECT_FALSE(list.back().mDate.empty());
    EXPECT_EQ(mProjects->GetCurrentName(), "Live");

    const fs::path text = mRoot / "incoming" / "Live.txt";
    fs::copy_file(incoming, text);
    EXPECT_FALSE(mProjects->ImportProject(text.string()));
    EXPECT_FALSE(mProjects->ImportProject((mRoot / "incoming" / "..pdconcert").string()));
}

TEST_F(ProjectManagerTest, ArchivesWithEntriesLeavingTheWorkFolderAreRefused)
{
    MakeLivePlaylists(SomePlaylists());
    mPlaylists->SaveToFile(false);
    const fs::path snapshot = mRoot / "snapshot";
    JuceBrevoniLib::CopyDirectoryRecursively(LiveFolder(), snapshot);
    const std::vector<std::string> hostile = {"../escaped.txt", "Evil.pdconcert/../../escaped.txt",
                                              "/tmp/tarsine-escaped.txt", "Evil.pdconcert\\..\\..\\escaped.txt"};
    for (const std::string& name : hostile)
    {
        const fs::path file = ProjectsFolder() / "Evil.pdconcert";
        WriteRawArchive(file, {{"Evil.pdconcert/Playlist/plugin.concert.xml", "x"}, {name, "escaped"}});
        EXPECT_FALSE(mProjects->LoadProject("Evil", false)) << name;
        EXPECT_FALSE(mProjects->ImportProject(file.string())) << name;
        EXPECT_FALSE(fs::exists(ProjectsFolder().parent_path() / "escaped.txt")) << name;
        EXPECT_FALSE(fs::exists(ProjectsFolder() / "escaped.txt")) << name;
        EXPECT_FALSE(fs::exists(ProjectsFolder() / "tmp")) << name;
    }
    EXPECT_TRUE(Logged("Illegal entry name"));
    EXPECT_TRUE(JuceBrevoniLib::DirectoryTreesEqual(LiveFolder(), snapshot));
    EXPECT_EQ(mProjects->GetCurrentName(), "");
}

TEST(FolderArchiveNames, OnlyRelativeNamesThatStayInsideAreSafe)
{
    for (const std::string& name : {"Live.pdconcert/", "Live.pdconcert/Playlist/Gig/Lead", "a..b/c..", "presets/x"})
        EXPECT_TRUE(zip::IsSafeEntryName(name)) << name;
    for (const std::string& name : {"", "..", "../x", "a/../../x", "a/..", "/etc/x", "\\x", "a\\..\\x", "C:/x", "C:x"})
        EXPECT_FALSE(zip::IsSafeEntryName(name)) << name;
}

TEST_F(ProjectManagerTest, NamesThatAreNotPlainFileNamesAreRefusedEverywhere)
{
    MakeLivePlaylists(SomePlaylists());
    // A concert file outside the projects folder that a climbing name would reach.
    const fs::path outside = mResources / "outside.pdconcert";
    WriteText(outside, "keep me");
    for (const std::string& name : {"../outside", "sub/Live", "sub\\Live", "..", ".", ""})
    {
        EXPECT_FALSE(ProjectManager::IsValidProjectName(name)) << name;
        EXPECT_FALSE(mProjects->SaveProject(name)) << name;
        EXPECT_FALSE(mProjects->LoadProject(name, true)) << name;
        EXPECT_FALSE(mProjects->DeleteProject(name)) << name;
        EXPECT_FALSE(mProjects->ExportProject(name, (mRoot / "out.pdconcert").string())) << name;
    }
    EXPECT_EQ(ReadText(outside), "keep me");
    EXPECT_FALSE(fs::exists(mRoot / "out.pdconcert"));
    EXPECT_TRUE(ProjectManager::IsValidProjectName("Live (2)"));
    EXPECT_TRUE(ProjectManager::IsValidProjectName("Live..."));
}

TEST_F(ProjectManagerTest, DeleteRemovesTheConcertFileAndItsIndexEntryOnly)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    ASSERT_TRUE(mProjects->SaveProject("Spare"));
    // A link named like a concert is removed as a link; its target stays.
    const fs::path target = mRoot / "precious";
    WriteText(target / "file", "keep");
    fs::create_directory_symlink(target, ProjectsFolder() / "Linked.pdconcert");

    EXPECT_TRUE(mProjects->DeleteProject("Live"));
    EXPECT_TRUE(mProjects->DeleteProject("Linked"));
    EXPECT_FALSE(mProjects->DeleteProject("Live"));

    EXPECT_FALSE(fs::exists(ProjectsFolder() / "Live.pdconcert"));
    EXPECT_EQ(ReadText(target / "file"), "keep");
    const auto list = mProjects->ReadProjectInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mName, "Spare");
    EXPECT_EQ(mProjects->GetCurrentName(), "Spare");
}

TEST_F(ProjectManagerTest, LoadingTheCurrentConcertNeedsForceAndAMissingPartKeepsTheLiveData)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    EXPECT_FALSE(mProjects->LoadProject("Live", false));
    EXPECT_TRUE(mProjects->LoadProject("Live", true));
    EXPECT_FALSE(mProjects->LoadProject("Missing", false));
    EXPECT_TRUE(Logged("Impossible to load project Missing. File not found: "));

    const fs::path snapshot = mRoot / "snapshot";
    JuceBrevoniLib::CopyDirectoryRecursively(LiveFolder(), snapshot);
    WriteRawArchive(ProjectsFolder() / "Empty.pdconcert", {{"Empty.pdconcert/notes.txt", "no playlists"}});
    EXPECT_TRUE(mProjects->LoadProject("Empty", false));
    EXPECT_TRUE(Logged("Error in project openning:  not found in archive."));
    EXPECT_TRUE(JuceBrevoniLib::DirectoryTreesEqual(LiveFolder(), snapshot));
}

TEST_F(ProjectManagerTest, NewConcertEmptiesThePlaylistsAndNamesNoCurrentConcert)
{
    MakeLivePlaylists(SomePlaylists());
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    mPlaylists->mCalls.clear();

    ASSERT_TRUE(mProjects->New());
    EXPECT_EQ(mPlaylists->mCalls,
              (std::vector<std::string>{"Clear", "DeleteAllPlaylistsFromDatabase", "SaveToFile", "RebuildLiveList"}));
    EXPECT_EQ(mPlaylists->mLive, SPlaylists{});
    EXPECT_EQ(mNames.back(), ProjectManager::kUnsavedName);
    XMLDocument document;
    std::string text;
    const XMLNode* root =
        ParseXMLFileAndGetRootNode((ProjectsFolder() / "project_info.xml").string(), document, text, false);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->first_node("current"), nullptr);
    EXPECT_STREQ(root->first_node("current")->first_attribute("name")->value(), "");

    // The index names the current concert to the next session.
    ASSERT_TRUE(mProjects->SaveProject("Live"));
    auto next = MakeProjectManager(mPresets.get());
    EXPECT_TRUE(next->ReadProjectInfo());
    EXPECT_EQ(next->GetCurrentName(), "Live");
}

TEST_F(ProjectManagerTest, WithoutPresetManagerOrBrowserNothingHappens)
{
    auto orphan = MakeProjectManager(nullptr);
    EXPECT_FALSE(orphan->New());
    EXPECT_FALSE(orphan->SaveProject("Live"));
    EXPECT_FALSE(orphan->ImportProject((mRoot / "x.pdconcert").string()));
    EXPECT_TRUE(Logged("PresetManager is null inside ProjectManager"));

    JuceBrevoniLib::IPresetManager bare;
    auto noBrowser = MakeProjectManager(&bare);
    EXPECT_THROW(noBrowser->New(), std::runtime_error);
}

// The index is kept aside as it was, and what it still says is used.
TEST_F(ProjectManagerTest, DamagedIndexIsReportedAtStartUpAndKeptAside)
{
    const std::string damaged = "<rootnode><current name=\"Live\"/><project name=\"Live\" date=\"1\"/><project name=";
    WriteText(ProjectsFolder() / "project_info.xml", damaged);
    EXPECT_FALSE(mProjects->ReadProjectInfo());
    EXPECT_TRUE(Logged("Cannot parse project_info.xml file. File is corupted."));
    EXPECT_EQ(mProjects->GetCurrentName(), "Live");
    std::ifstream copy(ProjectsFolder() / "project_info.xml.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()), damaged);
    ASSERT_EQ(mProjects->ReadProjectInfoList().size(), 1u);
    EXPECT_EQ(mProjects->ReadProjectInfoList()[0].mName, "Live");
}

TEST_F(ProjectManagerTest, ShippedDemoConcertLoadsWithoutStayingInTheProjectsFolder)
{
    const fs::path shipped = fs::path(TARSINE_RESOURCES_DIR) / "projects" / "reserved" / "Demo Concert.pdconcert";
    ASSERT_TRUE(fs::exists(shipped));
    fs::create_directories(ProjectsFolder() / "reserved");
    fs::copy_file(shipped, ProjectsFolder() / "reserved" / "Demo Concert.pdconcert");

    ASSERT_TRUE(mProjects->LoadDemoProject());
    EXPECT_EQ(mProjects->GetCurrentName(), "Demo Concert");
    EXPECT_TRUE(mPresets->GetProjectList().empty());
    XMLDocument document;
    std::string text;
    const XMLNode* root = ParseXMLFileAndGetRootNode(mPlaylists->mConfFile, document, text, false);
    ASSERT_NE(root, nullptr);
    const XMLNode* playlist = root->first_node("playlist");
    ASSERT_NE(playlist, nullptr);
    EXPECT_STREQ(playlist->first_attribute("name")->value(), "Demo");
    EXPECT_TRUE(fs::is_regular_file(LiveFolder() / "Demo" / "Default"));
    const std::vector<std::string>& calls = mPlaylists->mCalls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadFromFile"), calls.end());
}

// ---------------------------------------------------------------- restoring one module

class PlaylistRestoreTest : public ProjectManagerTest
{
};

TEST_F(PlaylistRestoreTest, FailedCopyLeavesTheLivePlaylistsUntouched)
{
    MakeLivePlaylists(SomePlaylists());
    const fs::path snapshot = mRoot / "snapshot";
    JuceBrevoniLib::CopyDirectoryRecursively(LiveFolder(), snapshot);
    // A source the copy cannot take: a pipe among the preset copies.
    const fs::path source = mRoot / "archive" / "Playlist";
    WriteText(source / "plugin.concert.xml", "restored");
    WriteText(source / "Gig" / "Lead", "restored lead");
    ASSERT_EQ(::mkfifo((source / "Gig" / "Pipe").c_str(), 0600), 0);

    PlaylistProjectModule module(mResources, *mPlaylists);
    EXPECT_FALSE(module.RestoreFromFolder(source));

    EXPECT_TRUE(JuceBrevoniLib::DirectoryTreesEqual(LiveFolder(), snapshot));
    EXPECT_FALSE(fs::exists(fs::path(LiveFolder().string() + ".restoring")));
    EXPECT_TRUE(Logged("Error while restoring project file: "));
}

TEST_F(PlaylistRestoreTest, VerifiedCopyReplacesTheLivePlaylists)
{
    MakeLivePlaylists(SomePlaylists());
    const fs::path source = mRoot / "archive" / "Playlist";
    WriteText(source / "plugin.concert.xml", "restored");
    WriteText(source / "Gig" / "Lead", "restored lead");

    PlaylistProjectModule module(mResources, *mPlaylists);
    EXPECT_TRUE(module.RestoreFromFolder(source));

    EXPECT_TRUE(JuceBrevoniLib::DirectoryTreesEqual(LiveFolder(), source));
    EXPECT_FALSE(fs::exists(fs::path(LiveFolder().string() + ".previous")));
}
