#include "Preset/archives/PlaylistArchive.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
std::string Write(const SPlaylists& inPlaylists)
{
    std::ostringstream out;
    WritePlaylistsToStream(out, inPlaylists);
    std::string text = out.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

SPlaylists Read(const std::string& inText)
{
    std::istringstream in(inText);
    SPlaylists playlists;
    ReadPlaylistsFromStream(playlists, in);
    return playlists;
}
} // namespace

TEST(PlaylistArchive, WritesTheKnownTokens)
{
    struct Case
    {
        const char* mWhat;
        SPlaylists mPlaylists;
        const char* mTokens;
    };
    const Case cases[] = {
        {"empty", {}, "22 serialization::archive 10 0 1 0 0 0 1"},
        {"one playlist, one preset",
         {{{0, "Live", {{0, "A/B", "Pad"}}}}},
         "22 serialization::archive 10 0 1 0 0 1 1 0 1 4 Live 0 0 0 1 1 0 1 3 A/B 0 3 Pad"},
        {"first playlist without presets",
         {{{0, "Live", {}}}},
         "22 serialization::archive 10 0 1 0 0 1 1 0 1 4 Live 0 0 0 0 1"},
        {"second playlist writes no class words",
         {{{0, "A", {{0, "p", "n"}}}, {1, "B", {{0, "q", "m"}}}}},
         "22 serialization::archive 10 0 1 0 0 2 1 0 1 1 A 0 0 0 1 1 0 1 1 p 0 1 n 1 B 1 1 1 1 q 0 1 m"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Write(c.mPlaylists), c.mTokens) << c.mWhat;
        EXPECT_EQ(Read(c.mTokens), c.mPlaylists) << c.mWhat;
    }
}

TEST(PlaylistArchive, NamesAndPathsWithBlanksReadBackWhole)
{
    const SPlaylists playlists{{{3, "Friday night set", {{0, "Pads/Warm pad.tpreset", "Warm pad"}, {1, "x y", " "}}},
                                {-1, "", {}}}};
    EXPECT_EQ(Read(Write(playlists)), playlists);
}

TEST(PlaylistArchive, NewerOrDamagedArchivesThrow)
{
    const char* bad[] = {
        "22 serialization::archive 10 0 2 0 0 0 1",             // record of a newer version
        "22 serialization::archive 10 0 1 0 0 1 1 0 1 4 Live", // truncated
        "22 serialization::archive 10 0 1 0 0 1 1 0 1 99 Live 0 0 0 0 1",
        "not an archive",
    };
    for (const char* text : bad)
        EXPECT_ANY_THROW(Read(text)) << text;
}
