// Exporting all playlists as one archive and importing such archives, hostile ones
// built here included, on a real preset database and real folders; and preparing the
// playlists that arrive with a preset bundle.
#include "PlaylistControllerTestSupport.h"

#include "FolderArchive.h"
#include "Preset/archives/DirectoryCopy.h"
#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "ZipFile.h"

#include <cstdlib>
#include <numeric>
#include <set>
#include <sstream>

using namespace Brevoni::JuceBrevoniLib;
using namespace PlaylistTestSupport;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{
void WriteZip(const fs::path& inPath, const std::vector<std::pair<std::string, std::string>>& inEntries)
{
    Brevoni::zip::ZipFile zip;
    for (const auto& [name, bytes] : inEntries)
    {
        std::istringstream in(bytes);
        ASSERT_TRUE(zip.AddFile(name, in)) << name;
    }
    std::ofstream out(inPath, std::ios::binary);
    Brevoni::zip::WriteZipFile(out, zip);
}

// Empty stored entries, written directly: an archive of many entries built entry by
// entry in memory would take long.
void WriteEmptyEntries(const fs::path& inPath, const std::string& inRoot, size_t inCount)
{
    std::string local;
    std::string central;
    const auto u16 = [](std::string& ioBytes, uint32_t inValue)
    {
        ioBytes += static_cast<char>(inValue & 0xFF);
        ioBytes += static_cast<char>((inValue >> 8) & 0xFF);
    };
    const auto u32 = [&u16](std::string& ioBytes, uint32_t inValue)
    {
        u16(ioBytes, inValue & 0xFFFF);
        u16(ioBytes, inValue >> 16);
    };
    for (size_t index = 0; index < inCount; ++index)
    {
        const std::string name = inRoot + "/" + std::to_string(index);
        const auto offset = static_cast<uint32_t>(local.size());
        u32(local, 0x04034b50);
        for (uint32_t field : {20u, 0u, 0u, 0u, 0x21u})
            u16(local, field);
        for (int field = 0; field < 3; ++field)
            u32(local, 0);
        u16(local, static_cast<uint32_t>(name.size()));
        u16(local, 0);
        local += name;
        u32(central, 0x02014b50);
        for (uint32_t field : {20u, 20u, 0u, 0u, 0u, 0x21u})
            u16(central, field);
        for (int field = 0; field < 3; ++field)
            u32(central, 0);
        for (uint32_t field : {static_cast<uint32_t>(name.size()), 0u, 0u, 0u, 0u})
            u16(central, field);
        u32(central, 0);
        u32(central, offset);
        central += name;
    }
    std::string end;
    u32(end, 0x06054b50);
    for (uint32_t field : {0u, 0u, static_cast<uint32_t>(inCount & 0xFFFF), static_cast<uint32_t>(inCount & 0xFFFF)})
        u16(end, field);
    u32(end, static_cast<uint32_t>(central.size()));
    u32(end, static_cast<uint32_t>(local.size()));
    u16(end, 0);
    std::ofstream(inPath, std::ios::binary) << local << central << end;
}

// Every header of the first entry claims inSize bytes once expanded.
void ClaimExpandedSize(const fs::path& inPath, uint32_t inSize)
{
    std::string bytes = ReadText(inPath);
    const auto patch = [&bytes, inSize](const std::string& inSignature, size_t inOffset)
    {
        const size_t at = bytes.find(inSignature);
        ASSERT_NE(at, std::string::npos);
        for (size_t i = 0; i < 4; ++i)
            bytes[at + inOffset + i] = static_cast<char>((inSize >> (8 * i)) & 0xFF);
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << bytes;
}

class PlaylistExchangeTest : public PlaylistCopiesTest
{
protected:
    void SetUp() override
    {
        PlaylistCopiesTest::SetUp();
        mOut = mFolder / "out";
        fs::create_directories(mOut);
    }

    // Ballads (Lead, Pad) and Rock (Bass) exported to Show.pdplaylist.
    fs::path ExportShow()
    {
        MakePlaylists({{"Ballads", {"Lead", "Pad"}}, {"Rock", {"Bass"}}});
        const fs::path archive = mOut / "Show.pdplaylist";
        EXPECT_TRUE(mPlaylists->ExportPlaylists(archive.string()));
        return archive;
    }

    // Nothing but the playlists folder and the sentinel below the user folder: no
    // scratch folder stays behind.
    void ExpectOnlyPlaylistsAndSentinel()
    {
        EXPECT_THAT(FolderNames(mUserBase), ElementsAre("Playlist", "Sentinel"));
    }

    fs::path mOut;
};

TEST_F(PlaylistExchangeTest, ExportWritesOneRootFolderNamedLikeTheArchiveEvenAfterACrashedExport)
{
    WriteText(mUserBase / "PlaylistExport" / "left-over", "from a crash");
    WriteText(mUserBase / "Sentinel" / "x", "stays");
    const fs::path archive = ExportShow();

    const std::vector<std::string> entries = Brevoni::zip::ListArchiveEntries(archive.string());
    std::set<std::string> top;
    std::set<std::string> inside;
    for (const std::string& entry : entries)
    {
        top.insert(entry.substr(0, entry.find('/') + 1));
        const std::string rest = entry.substr(entry.find('/') + 1);
        if (!rest.empty())
            inside.insert(rest.substr(0, rest.find('/')));
    }
    EXPECT_THAT(top, ElementsAre("Show.pdplaylist/"));
    EXPECT_THAT(inside, ElementsAre("Ballads", "Rock", "plugin.concert.xml"));
    EXPECT_EQ(std::system(("unzip -tqq '" + archive.string() + "' > /dev/null").c_str()), 0);
    EXPECT_THAT(FolderNames(mUserBase), ElementsAre("Playlist", "PlaylistExport", "Sentinel"));

    EXPECT_FALSE(mPlaylists->ExportPlaylists((mOut / "missing" / "Set.pdplaylist").string()));
    EXPECT_FALSE(fs::exists(mOut / "missing"));
    EXPECT_THAT(FolderNames(mUserBase), ElementsAre("Playlist", "PlaylistExport", "Sentinel"));
}

TEST_F(PlaylistExchangeTest, ImportAppendsUnderFreeNamesWithHiddenRegisteredPresetsInTheirSlots)
{
    const fs::path archive = ExportShow();
    WriteText(mUserBase / "Sentinel" / "x", "stays");
    mPlaylists->DeletePlaylist(1, true);
    ASSERT_THAT(PlaylistNames(), ElementsAre("Ballads"));

    EXPECT_TRUE(mPlaylists->ImportPlaylists(archive.string()));
    EXPECT_THAT(PlaylistNames(), ElementsAre("Ballads", "Ballads_0", "Rock"));
    EXPECT_TRUE(mPlaylists->ImportPlaylists(archive.string()));
    EXPECT_THAT(PlaylistNames(), ElementsAre("Ballads", "Ballads_0", "Rock", "Ballads_1", "Rock_0"));

    EXPECT_THAT(Query("SELECT name, idx FROM Playlists ORDER BY idx"),
                ElementsAre("Ballads|0", "Ballads_0|1", "Rock|2", "Ballads_1|3", "Rock_0|4"));
    for (int32_t index : {1, 3})
        EXPECT_THAT(Slots(index), ElementsAre("0|Lead", "1|Pad")) << index;
    for (int32_t index : {2, 4})
        EXPECT_THAT(Slots(index), ElementsAre("0|Bass")) << index;
    const std::string prefix = (mPlaylistsFolder / "Ballads_1").generic_string() + "/";
    for (const std::string& path : SlotPaths(3))
    {
        EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_THAT(Query("SELECT hide_in_browser FROM Preset_Id WHERE file_path = ?", {path}), ElementsAre("1"));
    }
    EXPECT_THAT(mPlaylists->GetItems(), testing::SizeIs(5 + 3 * 2 + 2 * 1));
    std::vector<SPlaylistInfo> written;
    ASSERT_TRUE(mPlaylists->ParseFromFile(written, ""));
    EXPECT_EQ(written.size(), 5u);
    ExpectOnlyPlaylistsAndSentinel();
}

TEST_F(PlaylistExchangeTest, AnErrorOnTheWayTakesBackThePlaylistsTheImportAdded)
{
    const fs::path archive = ExportShow();
    mPlaylists->DeletePlaylist(1, true);
    const std::string conf = ReadText(mConfFile);
    const auto rows = Query("SELECT key_id, name, file_path FROM Preset_Id ORDER BY key_id");
    Query("CREATE TRIGGER RefuseRock BEFORE INSERT ON Playlists WHEN NEW.name = 'Rock' BEGIN SELECT "
          "RAISE(ABORT, 'refused'); END");

    EXPECT_FALSE(mPlaylists->ImportPlaylists(archive.string()));

    EXPECT_EQ(CountLines("Failed to import playlist Rock: "), 1u);
    EXPECT_THAT(PlaylistNames(), ElementsAre("Ballads"));
    EXPECT_EQ(Query("SELECT key_id, name, file_path FROM Preset_Id ORDER BY key_id"), rows);
    EXPECT_THAT(FolderNames(mPlaylistsFolder), ElementsAre("Ballads", "plugin.concert.xml"));
    EXPECT_EQ(ReadText(mConfFile), conf);
    EXPECT_THAT(mPlaylists->GetItems(), testing::SizeIs(3));
}

// Whatever an archive holds, nothing outside the playlists folder is created or
// removed; archives that cannot be imported whole add nothing at all.
TEST_F(PlaylistExchangeTest, RefusedArchivesAddNothingAndTouchNothingOutside)
{
    const fs::path show = ExportShow();
    const fs::path sentinel = mUserBase / "Sentinel";
    WriteText(sentinel / "x", "stays");
    WriteText(sentinel / "deep" / "y", "stays too");
    const fs::path snapshot = mFolder / "snapshot";
    CopyDirectoryRecursively(sentinel, snapshot);
    const std::string conf = ReadText(mConfFile);

    struct Case
    {
        const char* mWhat;
        std::function<fs::path()> mMake;
        const char* mLog;
    };
    const auto entries = [&](const std::string& inName,
                             const std::vector<std::pair<std::string, std::string>>& inEntries)
    {
        const fs::path path = mOut / inName;
        WriteZip(path, inEntries);
        return path;
    };
    const std::vector<Case> cases{
        {"a missing archive", [&] { return mOut / "None.pdplaylist"; }, nullptr},
        {"an archive renamed after export",
         [&]
         {
             fs::copy_file(show, mOut / "Renamed.pdplaylist", fs::copy_options::overwrite_existing);
             return mOut / "Renamed.pdplaylist";
         },
         " File not found : "},
        {"a damaged playlist file",
         [&] { return entries("Bad.pdplaylist", {{"Bad.pdplaylist/plugin.concert.xml", "<rootnode><playlist"}}); },
         "[XML] Error on parse playlist file"},
        {"an entry climbing out",
         [&]
         {
             return entries("Up.pdplaylist",
                            {{"Up.pdplaylist/plugin.concert.xml", conf}, {"../Sentinel/x", "replaced"}});
         },
         "Illegal entry name: ../Sentinel/x"},
        {"an absolute entry",
         [&]
         {
             return entries("Abs.pdplaylist", {{"Abs.pdplaylist/plugin.concert.xml", conf},
                                               {(sentinel / "x").string(), "replaced"}});
         },
         "Illegal entry name: /"},
        {"more entries than allowed",
         [&]
         {
             const fs::path path = mOut / "Many.pdplaylist";
             WriteEmptyEntries(path, "Many.pdplaylist", PlaylistController::kMaxArchiveEntries + 1);
             return path;
         },
         "entries expanding to"},
        {"entries expanding past the limit",
         [&]
         {
             const fs::path path = entries("Big.pdplaylist", {{"Big.pdplaylist/plugin.concert.xml", conf}});
             ClaimExpandedSize(path, 0xF0000000u);
             return path;
         },
         "entries expanding to"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        mLog.clear();
        const fs::path archive = test.mMake();

        EXPECT_FALSE(mPlaylists->ImportPlaylists(archive.string()));

        if (test.mLog != nullptr)
            EXPECT_GE(CountLines(test.mLog), 1u);
        EXPECT_THAT(PlaylistNames(), ElementsAre("Ballads", "Rock"));
        EXPECT_THAT(FolderNames(mPlaylistsFolder), testing::IsSupersetOf({"Ballads", "Rock", "plugin.concert.xml"}));
        EXPECT_THAT(FolderNames(mPlaylistsFolder), testing::SizeIs(testing::Le(4u)));
        EXPECT_TRUE(DirectoryTreesEqual(sentinel, snapshot));
        ExpectOnlyPlaylistsAndSentinel();
    }
}

// A playlist or preset of the archive that would name something outside its folder is
// left out with a log line; the rest of the archive still arrives.
TEST_F(PlaylistExchangeTest, HostileNamesInsideTheArchiveAreLeftOut)
{
    MakePlaylists({{"Gig", {"Lead"}}});
    const std::string copy = SlotPaths(0).front();
    const std::string relative = fs::path(copy).lexically_relative(mPlaylistsFolder / "Gig").generic_string();
    const std::string preset = ReadText(copy);
    const fs::path sentinel = mUserBase / "Sentinel";
    WriteText(sentinel / "x", preset);
    const fs::path snapshot = mFolder / "snapshot";
    CopyDirectoryRecursively(sentinel, snapshot);

    const std::string body =
        "<playlist index=\"0\" name=\"../Sentinel\"><preset name=\"x\" path=\"x\" index=\"0\"/></playlist>"
        "<playlist index=\"1\" name=\"Safe\"><preset name=\"x\" path=\"../../Sentinel/x\" index=\"0\"/>"
        "<preset name=\"Lead\" path=\"" +
        relative + "\" index=\"1\"/></playlist>";
    const fs::path archive = mOut / "Hostile.pdplaylist";
    WriteZip(archive, {{"Hostile.pdplaylist/plugin.concert.xml", PlaylistFileText(body)},
                       {"Hostile.pdplaylist/Safe/" + relative, preset},
                       {"Hostile.pdplaylist/Sentinel/x", preset}});

    EXPECT_FALSE(mPlaylists->ImportPlaylists(archive.string())) << "a playlist was left out";

    EXPECT_THAT(PlaylistNames(), ElementsAre("Gig", "Safe"));
    EXPECT_THAT(Slots(1), ElementsAre("1|Lead"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%Sentinel%'"), ElementsAre("0"));
    EXPECT_EQ(CountLines("Playlist \"../Sentinel\" of the archive left out"), 1u);
    EXPECT_EQ(CountLines("Preset \"../../Sentinel/x\" of playlist Safe left out"), 1u);
    EXPECT_TRUE(DirectoryTreesEqual(sentinel, snapshot));
    ExpectOnlyPlaylistsAndSentinel();
}

class PreparedPlaylistsTest : public PlaylistExchangeTest
{
protected:
    void MakeIndexedPlaylists(const std::vector<int32_t>& inIndices)
    {
        for (int32_t index : inIndices)
            mPlaylists->AddOrRenamePlaylist("P" + std::to_string(index), index, false);
    }

    static PresetData BundlePreset(const std::string& inName)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentId = 7;
        return preset;
    }
};

TEST_F(PreparedPlaylistsTest, BundlePlaylistsTakeTheFreeIndicesOrNothingArrives)
{
    struct Case
    {
        std::vector<int32_t> mExisting;
        std::vector<int32_t> mGiven;
        std::vector<int32_t> mExpected;
    };
    std::vector<int32_t> all(127);
    std::iota(all.begin(), all.end(), 0);
    const std::vector<Case> cases{
        {{}, {5, 9}, {5, 9}},
        {{0, 1, 3}, {0, 0}, {2, 4}},
        {all, {0, 1}, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::PrintToString(test.mExisting).substr(0, 40));
        mPlaylists->DeleteAllPlaylistsFromDatabase();
        mLog.clear();
        MakeIndexedPlaylists(test.mExisting);
        std::vector<PresetData> presets{BundlePreset("New")};
        std::vector<SPlaylistInfo> playlists;
        for (int32_t index : test.mGiven)
            playlists.push_back({index, "B" + std::to_string(playlists.size()), {}});

        EXPECT_EQ(mPlaylists->PrepareImportedPlaylists(presets, playlists), !test.mExpected.empty());

        std::vector<int32_t> indices;
        for (const SPlaylistInfo& playlist : playlists)
            indices.push_back(playlist.mIndex);
        EXPECT_EQ(indices, test.mExpected);
        EXPECT_EQ(presets.empty(), test.mExpected.empty());
        EXPECT_EQ(CountLines("[Import Playlist] Not enough space to import playlist"),
                  test.mExpected.empty() ? 1u : 0u);
    }
}

TEST_F(PreparedPlaylistsTest, ABundlePresetWhoseIdentityExistsGetsTheNextFreeNameAndItsEntriesFollow)
{
    WritePreset(mFolder / "Presets" / "User" / "Mine" / "Pad", "Pad");
    MakeIndexedPlaylists({0});
    const std::string folder = GetInstrumentFullName(7);
    const std::string oldPath = folder + "\\User\\Mine\\Pad";
    struct Case
    {
        const char* mWhat;
        std::vector<std::string> mTaken;
        const char* mExpected;
    };
    const std::vector<Case> cases{{"Pad taken", {}, "Pad_1"}, {"Pad and Pad_1 taken", {"Pad_1"}, "Pad_2"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        for (const std::string& name : test.mTaken)
            WritePreset(mFolder / "Presets" / "User" / "Mine" / name, name);
        std::vector<PresetData> presets{BundlePreset("Pad"), BundlePreset("Fresh")};
        std::vector<SPlaylistInfo> playlists{{3, "One", {{0, oldPath, "Pad"}, {1, folder + "/User/Mine/Fresh", "Fresh"}}},
                                             {4, "Two", {{2, folder + "/User/Mine/Pad", "Pad"}}}};

        ASSERT_TRUE(mPlaylists->PrepareImportedPlaylists(presets, playlists));

        const std::string newPath = folder + "/User/Mine/" + test.mExpected;
        EXPECT_EQ(presets[0].mId.mName, test.mExpected);
        EXPECT_EQ(presets[1].mId.mName, "Fresh");
        EXPECT_EQ(playlists[0].mPresets[0].mPath, newPath);
        EXPECT_EQ(playlists[0].mPresets[1].mPath, folder + "/User/Mine/Fresh");
        EXPECT_EQ(playlists[1].mPresets[0].mPath, newPath);
        EXPECT_EQ(mPlaylists->FindPresetFilePath(presets[0].mId), "");
        EXPECT_EQ(mPlaylists->FindPresetFilePath(BundlePreset("Pad").mId),
                  (mFolder / "Presets" / "User" / "Mine" / "Pad").string());
    }
}

// Playlists inside a preset bundle, as other programs of the family write them: each
// arrives holding copies of the bundle presets it names, in its slots; an entry for a
// preset the bundle lacks is left out with a log line.
TEST_F(PreparedPlaylistsTest, BundlePlaylistsArriveWithCopiesOfTheirPresetsInOrder)
{
    std::vector<PresetData> bundled{BundlePreset("Warm"), BundlePreset("Cold"), BundlePreset("Dusk")};
    const std::string folder = GetInstrumentFullName(7) + "/User/Mine/";
    const SPlaylists carried{{{0, "Evening", {{0, folder + "Dusk", "Dusk"}, {1, folder + "Warm", "Warm"}}},
                              {1, "Morning", {{0, folder + "Cold", "Cold"}, {1, folder + "Gone", "Gone"},
                                              {2, folder + "Warm", "Warm"}}}}};
    const fs::path bundle = mOut / "In.tsp";
    ASSERT_TRUE(Export(bundle.string(), bundled, carried, {}));
    std::vector<PresetData> presets;
    SPlaylists playlists;
    ASSERT_TRUE(Import(bundle.string(), presets, &playlists, {}));
    ASSERT_EQ(playlists.mPlaylists.size(), 2u);

    EXPECT_FALSE(mPlaylists->AddImportedPlaylists(presets, playlists.mPlaylists)) << "Gone is not in the bundle";

    EXPECT_EQ(CountLines("Preset " + folder + "Gone of playlist Morning left out"), 1u);
    std::vector<std::string> live;
    for (const PlaylistItem& item : mPlaylists->GetItems())
        live.push_back(item.mIsHeader ? item.mPlaylist.mName : item.mPreset.mName);
    EXPECT_THAT(live, ElementsAre("Evening", "Dusk", "Warm", "Morning", "Cold", "Warm"));
    EXPECT_THAT(Query("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), ElementsAre("4"));
    EXPECT_THAT(FolderNames(mPlaylistsFolder), testing::IsSupersetOf({"Evening", "Morning"}));
    EXPECT_EQ(presets.size(), 3u) << "the bundle's presets still go to the user's bank";
    playlists.mPlaylists.clear();
    EXPECT_TRUE(mPlaylists->AddImportedPlaylists(presets, playlists.mPlaylists)) << "no playlists";
}
} // namespace
