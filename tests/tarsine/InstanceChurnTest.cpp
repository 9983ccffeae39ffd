// A host whose user removes a track and adds another, again and again in one process:
// every instance is created with its component and controller connected, prepared, set
// from the host, plays a block and is destroyed before the next comes. Nothing of an
// instance may stay registered for a later one to call.
#include "BundleCopy.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TarsineTest
{
namespace
{
ProcessResult Churn(const std::string& inHost, const std::string& inBundle, const std::string& inEnvironment,
                    const std::string& inInstances)
{
    BundleCopy bundle(inBundle, BundleCopy::Resources::kKept);
    return RunCommand(bundle.Environment() + inEnvironment + Quoted(inHost) + " --bundle " +
                      Quoted(bundle.GetBundlePath().string()) + " --churn " + inInstances);
}

// A sanitized instance takes over a second to come and go: the two hundred come and go
// in five hosts of forty, each a suite of its own, which run beside each other.
class InstanceChurn : public testing::TestWithParam<int>
{
};
} // namespace

// Under the sanitizers: no instance touches what an earlier one freed.
TEST_P(InstanceChurn, FortyInstancesComeAndGoInOneHost)
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const ProcessResult result =
        Churn(TARSINE_TEST_HOST, TARSINE_BUNDLE_DIR,
              "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ", "40");
    ASSERT_EQ(result.mExitCode, 0) << "host " << GetParam() << "\n" << result.mOutput;
    EXPECT_EQ(result.Value("churned"), "40") << "host " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FirstHost, InstanceChurn, testing::Values(1));
INSTANTIATE_TEST_SUITE_P(SecondHost, InstanceChurn, testing::Values(2));
INSTANTIATE_TEST_SUITE_P(ThirdHost, InstanceChurn, testing::Values(3));
INSTANTIATE_TEST_SUITE_P(FourthHost, InstanceChurn, testing::Values(4));
INSTANTIATE_TEST_SUITE_P(FifthHost, InstanceChurn, testing::Values(5));

// With the system's allocator a freed address comes back at once, to an object of the
// next instance: a registration left behind calls into a destroyed object.
TEST(InstanceChurnWithTheSystemAllocator, TwoHundredInstancesComeAndGoInOneHost)
{
    const ProcessResult result = Churn(TARSINE_PLAIN_TEST_HOST, TARSINE_PLAIN_BUNDLE_DIR, "", "200");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    EXPECT_EQ(result.Value("churned"), "200");
}
} // namespace TarsineTest
