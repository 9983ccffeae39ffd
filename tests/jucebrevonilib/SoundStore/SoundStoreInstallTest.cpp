#include "SoundStoreTestSupport.h"

#include "Preset/samples/SamplesFolder.h"
#include "SoundStore/StoreFolders.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using namespace SoundStoreTesting;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class SoundStoreInstallTest : public SoundStoreFixture
{
protected:
    void SetUp() override
    {
        SoundStoreFixture::SetUp();
        MakeStore();
        mStore->AddPackRecord(Pack(701, "Pads"));
        mStore->SetStoreOpened(true);
    }

    fs::path Installed(const std::string& inPreset) const
    {
        return mFolder / "Tarsine Synth3" / "Factory" / "Pads" / inPreset;
    }
    fs::path Samples() const { return fs::path(GetSamplesFolder("")); }
    fs::path Shared() const { return (mFolder / ".." / "Shared").lexically_normal(); }
    fs::path Staged() const { return mStore->GetStagingFolder() / "Pads"; }

    void RemoveShared()
    {
        std::error_code ignored;
        fs::remove_all(Shared(), ignored);
    }

    std::vector<std::string> PresetRows()
    {
        return Query("SELECT name, hide_in_browser FROM Preset_Id ORDER BY name");
    }
};

TEST_F(SoundStoreInstallTest, PageStatesFollowWhatIsInstalledAndStaged)
{
    struct Case
    {
        bool mInstalled;
        bool mStaged;
        int mPageState;
        int mCardState;
    };
    const std::vector<Case> cases{{true, false, 7, 3}, {true, true, 8, 3}, {false, false, 1, 2}, {false, true, 7, 2}};
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        std::error_code ignored;
        fs::remove(mFolder / "Pads.json", ignored);
        fs::remove_all(Staged(), ignored);
        if (c.mInstalled)
            std::ofstream(mFolder / "Pads.json") << "{}";
        if (c.mStaged)
            StagePack("Pads", 701, {"Staged Pad"}, true, true);
        mStore->UpdatePackState(701);
        mStore->GetLibraryPacks().ClearSelection(true);
        SelectPack("Pads");

        EXPECT_EQ(mStore->GetPackPageState(), c.mPageState) << i;
        EXPECT_EQ(mStore->GetPackState(701), c.mPageState == 8 ? 3 : 2) << i;
        EXPECT_EQ(mStore->GetCurrentPack().mState, c.mPageState == 8 ? 3 : 2) << i;
        EXPECT_EQ(mView.mGrids[SoundStoreController::kLatestListName].mStates["Pads"], c.mPageState == 8 ? 3 : 2)
            << i;
        if (c.mInstalled && c.mStaged)
        {
            EXPECT_FALSE(fs::exists(Staged() / "Presets")) << i;
            EXPECT_FALSE(fs::exists(Staged() / "Samples")) << i;
            EXPECT_FALSE(fs::exists(Staged() / "Shared" / "Pads")) << i;
        }
    }
}

TEST_F(SoundStoreInstallTest, AnInstalledPackCardShowsInstalledWhileThePageOffersToInstall)
{
    std::ofstream(mFolder / "Pads.json") << "{}";
    mStore->UpdatePackState(701);
    EXPECT_EQ(mView.mGrids[SoundStoreController::kAllListName].mStates["Pads"], 3);
    SelectPack("Pads");
    EXPECT_EQ(mStore->GetPackPageState(), 7);
    EXPECT_EQ(mPage.mActionStates.back(), 2);

    mStore->OnPackActionButton();
    EXPECT_EQ(mStore->GetPackPageState(), 8);
    EXPECT_EQ(mPage.mActionStates.back(), 3);
}

TEST_F(SoundStoreInstallTest, InstallingCopiesWhatIsStagedAndListsItsPresets)
{
    struct Case
    {
        bool mPresets;
        bool mSamples;
        bool mShared;
    };
    for (const Case& c : std::vector<Case>{{false, true, true}, {true, false, false}, {true, true, true}})
    {
        const std::string label = std::to_string(c.mPresets) + std::to_string(c.mSamples) + std::to_string(c.mShared);
        std::error_code ignored;
        fs::remove_all(Staged(), ignored);
        fs::remove(mFolder / "Pads.json", ignored);
        StagePack("Pads", 701, {"Pad One", "Pad Two"}, c.mSamples, c.mShared);
        if (!c.mPresets)
            fs::remove_all(Staged() / "Presets");
        // What the user has already: a file the pack also holds, and one of their own.
        WriteFile(Installed("Pad One"), "old pad");
        WriteFile(Installed("Mine"), "my own");
        WriteFile(Samples() / "Pads" / "kick.wav", "old kick");

        mStore->InstallPack(701, "Pads");

        EXPECT_EQ(fs::exists(mFolder / "Pads.json"), c.mPresets) << label;
        EXPECT_EQ(ReadFile(Installed("Mine")), "my own") << label;
        EXPECT_EQ(ReadFile(Installed("Pad One")) != "old pad", c.mPresets) << label;
        EXPECT_EQ(ReadFile(Samples() / "Pads" / "kick.wav"), c.mPresets && c.mSamples ? "staged kick" : "old kick")
            << label;
        EXPECT_EQ(fs::exists(Shared() / "Pads" / "art.png"), c.mPresets && c.mShared) << label;
        EXPECT_EQ(fs::exists(Staged() / "Presets"), false) << label;
        EXPECT_EQ(mStore->GetPackState(701), c.mPresets ? 3 : 2) << label;
        EXPECT_FALSE(mStore->IsPackBusy(701)) << label;
        if (c.mPresets)
            EXPECT_THAT(PresetRows(), ElementsAre("Pad One|0", "Pad Two|0")) << label;
        RemoveShared();
    }
}

TEST_F(SoundStoreInstallTest, AFailedInstallLeavesTheUsersDataAndCanBeRetried)
{
    StagePack("Pads", 701, {"Pad One", "Pad Two"}, true, false);
    WriteFile(Installed("Pad One"), "old pad");
    WriteFile(Installed("Mine"), "my own");
    mStore->GetDatabase()->CallBoundFunction(1);
    const std::string database = ReadFile(mPath);
    // A staged preset that cannot be read as a file.
    const fs::path blocked = Staged() / "Presets" / "Tarsine Synth3" / "Factory" / "Pads" / "Pad Two";
    fs::remove(blocked);
    ASSERT_EQ(::mkfifo(blocked.c_str(), 0600), 0);

    mStore->InstallPack(701, "Pads");
    EXPECT_FALSE(fs::exists(mFolder / "Pads.json"));
    EXPECT_EQ(ReadFile(Installed("Mine")), "my own");
    EXPECT_EQ(ReadFile(mPath), database);
    EXPECT_TRUE(fs::exists(Staged() / "Presets" / "Pads.json"));
    EXPECT_EQ(mStore->GetPackState(701), 2);
    EXPECT_FALSE(mStore->IsPackBusy(701));
    EXPECT_EQ(CountLines("Error when copying file:"), 1u);

    fs::remove(blocked);
    WritePackPreset(Staged() / "Presets", "Pads", 701, "Pad Two");
    mStore->InstallPack(701, "Pads");
    EXPECT_TRUE(fs::exists(mFolder / "Pads.json"));
    EXPECT_EQ(mStore->GetPackState(701), 3);
    EXPECT_THAT(PresetRows(), ElementsAre("Pad One|0", "Pad Two|0"));
}

TEST_F(SoundStoreInstallTest, ThePackIsBusyAndShownInstallingWhileItsPartsAreCopied)
{
    StagePack("Pads", 701, {"Pad One"}, false, false);
    SelectPack("Pads");
    ASSERT_EQ(mStore->GetPackPageState(), 7);
    mPage.mActionStates.clear();
    RecordingGrid& grid = mView.mGrids[SoundStoreController::kLatestListName];
    grid.mInstallButtonRefreshes.clear();

    mStore->OnPackCardAction("Pads");
    EXPECT_THAT(mPage.mActionStates, ElementsAre(4, 3));
    EXPECT_EQ(grid.mInstallButtonRefreshes["Pads"], 2);
    EXPECT_EQ(mStore->GetPackPageState(), 8);
    // Installed: the card's button does nothing more.
    mStore->OnPackCardAction("Pads");
    EXPECT_THAT(mPage.mActionStates, ElementsAre(4, 3));
}

TEST_F(SoundStoreInstallTest, PackNamesNeverLeaveTheirFolders)
{
    // Files a name with ".." would reach beside the staging and database folders.
    const std::string escape = TestSupport::UniqueTempPath("escape-").filename().string();
    const std::string name = "../" + escape;
    ASSERT_EQ(mStore->GetDatabase()->execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, buy_url, "
                                             "baseline, description) VALUES (702, 7, ?, '', '', '')",
                                             {name}, nullptr, nullptr),
              0);
    const fs::path outside = mStore->GetStagingFolder().parent_path() / escape;
    WritePackPreset(outside / "Presets", escape, 702, "Out");
    WriteFile(outside / (escape + ".json"), "{}");
    WriteFile(mFolder / ".." / (escape + ".json"), "{}");

    EXPECT_FALSE(mStore->IsPackStaged(702));
    EXPECT_FALSE(mStore->IsPackInstalled(702));
    mStore->InstallPack(702, name);
    EXPECT_FALSE(fs::exists(mFolder / "Tarsine Synth3" / "Factory" / escape));
    SelectPack(name);
    EXPECT_EQ(mStore->GetPackPageState(), 1);
    EXPECT_EQ(mStore->GetCurrentPackFolder(), mStore->GetStagingFolder());
    fs::remove_all(outside);
    fs::remove(mFolder / ".." / (escape + ".json"));
}

TEST(StoreFoldersTest, OnlyPlainNamesArePathComponents)
{
    for (const std::string& name : std::vector<std::string>{"Pads", "Rock'n Pads", "a.b", "..."})
        EXPECT_TRUE(Brevoni::JuceBrevoniLib::IsPlainPathComponent(name)) << name;
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3), "a\nb", "\x7f"})
        EXPECT_FALSE(Brevoni::JuceBrevoniLib::IsPlainPathComponent(name)) << name;
}

TEST(StoreFoldersTest, CopiesMergeSkipLinksAndNeverReplaceFoldersOrTheDatabase)
{
    const fs::path root = TestSupport::UniqueTempPath("tarsine-store-copy-");
    const fs::path source = root / "source";
    const fs::path destination = root / "destination";
    WriteFile(source / "Pack" / "kept.txt", "new");
    WriteFile(source / "Pack" / "was file" / "inner.txt", "inner");
    WriteFile(source / "Pack" / "was folder", "file");
    WriteFile(root / "secret.txt", "secret");
    fs::create_symlink(root / "secret.txt", source / "Pack" / "link.txt");
    WriteFile(destination / "Pack" / "kept.txt", "old");
    WriteFile(destination / "Pack" / "foreign.txt", "foreign");
    WriteFile(destination / "Pack" / "was file", "a file");
    WriteFile(destination / "Pack" / "was folder" / "mine.txt", "mine");

    EXPECT_FALSE(Brevoni::JuceBrevoniLib::CopyPathRecursive(source / "Pack", destination));
    EXPECT_EQ(ReadFile(destination / "Pack" / "kept.txt"), "new");
    EXPECT_EQ(ReadFile(destination / "Pack" / "foreign.txt"), "foreign");
    EXPECT_EQ(ReadFile(destination / "Pack" / "was file" / "inner.txt"), "inner");
    EXPECT_EQ(ReadFile(destination / "Pack" / "was folder" / "mine.txt"), "mine");
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "Pack" / "link.txt")));

    WriteFile(source / "Db" / "db.db3-wal", "wal");
    EXPECT_FALSE(Brevoni::JuceBrevoniLib::CopyFolderContents(source / "Db", destination));
    EXPECT_FALSE(fs::exists(destination / "db.db3-wal"));
    EXPECT_FALSE(Brevoni::JuceBrevoniLib::CopyFolderContents(root / "missing", destination));
    fs::remove_all(root);
}
} // namespace
