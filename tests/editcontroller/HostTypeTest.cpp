#include "GUI/HostType.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Brevoni::WrapperLib::GetHostTypeFromPath;
using Brevoni::WrapperLib::IsWavelabHost;

struct HostCase
{
    const char* mPath;
    int mExpected;
};

// The first matching fragment wins; some are looked for in the whole path.
TEST(HostType, TheProgramPathTellsTheHost)
{
    const HostCase cases[] = {
        {"/opt/Steinberg/Wavelab 8/WaveLab8", 34},    // the folder's version before the bare name
        {"/opt/apps/WaveLab", 35},
        {"/usr/bin/reaper", 20},
        {"/opt/Cubase5/Cubase5", 22},                 // not the bare "Cubase" (26)
        {"/opt/Cubase/Cubase", 26},
        {"/opt/magix/Samplitude", 16},
        {"/opt/PreSonus/Studio One 5/studioone", 37}, // only in the path
        {"/opt/Nuendo/nuendo12", 30},
        {"/usr/bin/REAPER", 20},                      // case does not matter
        {"/usr/bin/Live 8.1", 3},
        {"/usr/bin/Live 11", 4},
        {"/usr/local/bin/unknown-daw", 0},
        {"", 0},
    };
    for (const HostCase& host : cases)
        EXPECT_EQ(GetHostTypeFromPath(host.mPath), host.mExpected) << host.mPath;
}

// Only the file name counts for name fragments: a folder named after a host does not.
TEST(HostType, NameFragmentsInAFolderDoNotCount)
{
    EXPECT_EQ(GetHostTypeFromPath("/home/reaper/bin/somehost"), 0);
    EXPECT_EQ(GetHostTypeFromPath("/opt/Samples/player"), 0);
}

TEST(HostType, TheWavelabFamilyIsThirtyOneToThirtyFive)
{
    for (int type = 0; type < 45; ++type)
        EXPECT_EQ(IsWavelabHost(type), type >= 31 && type <= 35) << type;
}
} // namespace
