#include "LogTestSupport.h"

#include "basictools/SeedFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Brevoni;
using BrevoniTest::LogTest;
using BrevoniTest::TempFolder;

namespace fs = std::filesystem;

namespace
{
std::string Read(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

// The shipped files the user lacks are copied; what the user already has is kept.
TEST_F(LogTest, SeedFolderCopiesOnlyWhatTheTargetLacks)
{
    TempFolder folder;
    folder.Write("shipped/Synth/Factory/Factory/Default", "factory default");
    folder.Write("shipped/Synth/Factory/Factory/Bass", "factory bass");
    folder.Write("user/Synth/Factory/Factory/Default", "edited by the user");
    folder.Write("user/Synth/User/User/Mine", "mine");

    EXPECT_TRUE(SeedFolder(folder.Path("shipped"), folder.Path("user")));
    EXPECT_EQ(Read(folder.Path("user/Synth/Factory/Factory/Bass")), "factory bass");
    EXPECT_EQ(Read(folder.Path("user/Synth/Factory/Factory/Default")), "edited by the user");
    EXPECT_EQ(Read(folder.Path("user/Synth/User/User/Mine")), "mine");
    EXPECT_FALSE(fs::exists(folder.Path("user/Synth/Factory/Factory/Bass.seeding")));
    EXPECT_TRUE(mSink.mLines.empty());
}

// Shipped from a read-only bundle, the user's copies can still be written.
TEST_F(LogTest, SeedFolderCopiesFromAReadOnlySourceIntoWritableFiles)
{
    TempFolder folder;
    const std::string shipped = folder.Write("shipped/projects/reserved/Demo Concert.pdconcert", "zip");
    fs::permissions(shipped, fs::perms::owner_read);
    EXPECT_TRUE(SeedFolder(folder.Path("shipped"), folder.Path("user")));
    const fs::perms copied = fs::status(folder.Path("user/projects/reserved/Demo Concert.pdconcert")).permissions();
    EXPECT_NE(copied & fs::perms::owner_write, fs::perms::none);
}

TEST_F(LogTest, SeedFolderWithoutSourceCopiesNothing)
{
    TempFolder folder;
    EXPECT_TRUE(SeedFolder(folder.Path("absent"), folder.Path("user")));
    EXPECT_TRUE(SeedFolder("", folder.Path("user")));
    EXPECT_FALSE(fs::exists(folder.Path("user")));
}

// A target that cannot be written is reported, never taken for a seeded folder.
TEST_F(LogTest, SeedFolderReportsACopyThatFails)
{
    TempFolder folder;
    folder.Write("shipped/a", "a");
    folder.Write("blocked", "a file where the folder should be");
    EXPECT_FALSE(SeedFolder(folder.Path("shipped"), folder.Path("blocked")));
    ASSERT_EQ(mSink.mLines.size(), 1u);
    EXPECT_NE(mSink.mLines[0].find("[CONF] Cannot copy "), std::string::npos) << mSink.mLines[0];
}
