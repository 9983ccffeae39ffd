#include "basictools/platform/DynamicLibrary.h"
#include "basictools/platform/HighResolutionCounter.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ProcessInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Brevoni::Platform;

TEST(DynamicLibrary, LoadsBySonameAndResolvesSymbols)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6")) << library.GetLastError();
    using CosFunction = double (*)(double);
    auto cosine = library.GetFunction<CosFunction>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.GetSymbol("no_such_symbol_here"), nullptr);
    EXPECT_FALSE(library.GetLastError().empty());
}

TEST(DynamicLibrary, ReportsMissingLibrary)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Open("libdoes-not-exist.so.42"));
    EXPECT_NE(library.GetLastError().find("libdoes-not-exist"), std::string::npos);
    EXPECT_EQ(library.GetSymbol("cos"), nullptr);
}

TEST(ProcessInfo, ModuleAndProgramPaths)
{
    const std::string program = GetExecutablePath();
    EXPECT_EQ(std::filesystem::path(program).filename(), "basictools_tests");
    // A function of this program lies in the program itself.
    EXPECT_EQ(GetModuleFilePath(reinterpret_cast<const void*>(&GetExecutablePath)), program);
    EXPECT_GT(GetCurrentThreadId(), 0u);
}

TEST(HighResolutionCounter, IsMonotonic)
{
    const auto first = HighResolutionCounter::Now();
    const auto second = HighResolutionCounter::Now();
    EXPECT_GE(second, first);
    EXPECT_EQ(HighResolutionCounter::TicksPerSecond(), 1000000000);
}

TEST(KnownFolders, DataRootOverrideAndXdgDefaults)
{
    const std::string home = std::getenv("HOME");
    setenv(kDataRootVariable, "/tmp/tarsine-root/", 1);
    std::string path;
    ASSERT_TRUE(GetKnownFolder(KnownFolder::ProgramData, path));
    EXPECT_EQ(path, "/tmp/tarsine-root");

    unsetenv(kDataRootVariable);
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    ASSERT_TRUE(GetKnownFolder(KnownFolder::ProgramData, path));
    EXPECT_EQ(path, "/tmp/xdg-data");

    setenv("XDG_CONFIG_HOME", "/nonexistent-config", 1);
    ASSERT_TRUE(GetKnownFolder(KnownFolder::Desktop, path));
    EXPECT_EQ(path, home + "/Desktop");
    ASSERT_TRUE(GetKnownFolder(KnownFolder::Downloads, path));
    EXPECT_EQ(path, home + "/Downloads");
}
