// A host's whole life with the module, in a child process under the leak checker: the
// module must stop and join every thread it started, and free what it holds, by the
// time it is unloaded, in every state the host leaves it in.
#include "BundleCopy.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TarsineTest
{
namespace
{
struct LifetimeCase
{
    BundleCopy::Resources mResources;
    const char* mMode;
};

// A host that leaks a component leaks what it holds: leaks are checked only where the
// host released everything.
std::string SanitizerOptions(const std::string& inMode)
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string leaks = inMode == "leaked" ? ":detect_leaks=0" : ":detect_leaks=1";
    return "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + leaks) + " ";
}

class ModuleLifetime : public testing::TestWithParam<LifetimeCase>
{
};
} // namespace

TEST_P(ModuleLifetime, TheChildLoadsAndUnloadsTheModuleAndExitsCleanly)
{
    const LifetimeCase& row = GetParam();
    const bool resources = row.mResources == BundleCopy::Resources::kKept;
    BundleCopy bundle(TARSINE_BUNDLE_DIR, row.mResources);
    const ProcessResult result = RunCommand(bundle.Environment() + SanitizerOptions(row.mMode) +
                                            Quoted(TARSINE_LIFETIME_PROBE) + " " +
                                            Quoted(bundle.GetModulePath().string()) + " " + row.mMode);
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_NE(result.mOutput.find("\nunloaded\n"), std::string::npos) << result.mOutput;
    // The host sees the plug-in, and then its error, whether or not it has its files.
    EXPECT_EQ(result.Value("classes"), "2");
    if (std::string(row.mMode) != "never")
        EXPECT_EQ(result.Value("processor initialize"), resources ? "ok" : "refused") << result.mOutput;
    if (std::string(row.mMode) == "released")
        EXPECT_EQ(result.Value("controller initialize"), resources ? "ok" : "refused") << result.mOutput;
}

INSTANTIATE_TEST_SUITE_P(
    ResourcesAndInstances, ModuleLifetime,
    testing::Values(LifetimeCase{BundleCopy::Resources::kKept, "never"},
                    LifetimeCase{BundleCopy::Resources::kKept, "released"},
                    LifetimeCase{BundleCopy::Resources::kKept, "alive"},
                    LifetimeCase{BundleCopy::Resources::kKept, "leaked"},
                    LifetimeCase{BundleCopy::Resources::kRemoved, "never"},
                    LifetimeCase{BundleCopy::Resources::kRemoved, "released"},
                    LifetimeCase{BundleCopy::Resources::kRemoved, "alive"},
                    LifetimeCase{BundleCopy::Resources::kRemoved, "leaked"}),
    [](const testing::TestParamInfo<LifetimeCase>& inInfo) {
        return std::string(inInfo.param.mResources == BundleCopy::Resources::kKept ? "WithResources_"
                                                                                   : "WithoutResources_") +
               inInfo.param.mMode;
    });
} // namespace TarsineTest
