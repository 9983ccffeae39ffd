#include "UpdaterTestSupport.h"

#include "TestSupport.h"
#include "updater/src/CommandLine.h"
#include "updater/src/Relaunch.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Brevoni::Updater::Testing
{
namespace
{
const std::string kUsage =
    "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n"
    "Example: updater --product-sku myproduct -- \"/Application/Brevoni/My Product.app\" myarg1 myarg2\n";

struct CommandLineCase
{
    std::vector<std::string> mArguments;
    bool mUsable;
    std::string mSku;
    std::string mServer;
    std::vector<std::string> mRelaunch;
    // Also given to the program itself, which answers with its usage.
    bool mRunProgram = false;
};

const CommandLineCase kCases[] = {
    {{"--product-sku"}, false, "", "", {}, true},
    {{"--server", "X"}, false, "", "X", {}, true},
    {{"--product-sku", "A", "--product-sku", "B"}, true, "B", "", {}},
    {{"X", "--product-sku", "A", "X"}, true, "A", "", {}},
    {{"--product-sku", "A", "--", "--product-sku", "B"}, true, "A", "", {"--product-sku", "B"}},
    {{"--product-sku", "--", "X"}, true, "--", "", {}},
    {{"--server", "--product-sku", "A"}, false, "", "--product-sku", {}, true},
    {{}, false, "", "", {}},
    {{"--product-sku", ""}, false, "", "", {}},
    {{"--product-sku", "A", "--product-sku"}, false, "A", "", {}},
    {{"--PRODUCT-SKU", "A"}, false, "", "", {}},
    {{"--product-sku", "A", "--server"}, true, "A", "", {}},
    {{"--server", "https://one", "--product-sku", "A", "--server", "https://two"}, true, "A", "https://two", {}},
    {{"--product-sku", "A", "--", "\"/opt/My Product/run\"", "a b", "", "--"},
     true,
     "A",
     "",
     {"\"/opt/My Product/run\"", "a b", "", "--"}},
    {{"--product-sku", "A", "--", "--server", "X"}, true, "A", "", {"--server", "X"}},
};

std::string Describe(const std::vector<std::string>& inArguments)
{
    std::string text;
    for (const std::string& argument : inArguments)
        text += (text.empty() ? "[" : ", [") + argument + "]";
    return text;
}
} // namespace

TEST(CommandLine, ArgumentsAreScannedOnceLeftToRight)
{
    for (const CommandLineCase& testCase : kCases)
    {
        SCOPED_TRACE(Describe(testCase.mArguments));
        const CommandLine commandLine = CommandLine::Parse(testCase.mArguments);
        EXPECT_EQ(commandLine.IsUsable(), testCase.mUsable);
        if (testCase.mUsable)
            EXPECT_EQ(commandLine.GetSku(), testCase.mSku);
        EXPECT_EQ(commandLine.GetServer(), testCase.mServer);
        EXPECT_EQ(commandLine.GetRelaunchArguments(), testCase.mRelaunch);
    }
}

// Without a SKU the program prints its usage and ends before it opens any window.
TEST(CommandLine, TheProgramAnswersAnUnusableCommandLineWithItsUsage)
{
    const std::filesystem::path folder = UpdateManager::Testing::TestFolder();
    for (const CommandLineCase& testCase : kCases)
    {
        if (!testCase.mRunProgram)
            continue;
        ASSERT_FALSE(testCase.mUsable);
        SCOPED_TRACE(Describe(testCase.mArguments));
        const std::filesystem::path output = folder / "stdout";
        ChildProcess child(UPDATER_PROGRAM, testCase.mArguments, {{"HOME", folder.string()}}, output);
        EXPECT_EQ(child.Wait(), 1);
        EXPECT_EQ(UpdateManager::Testing::ReadFile(output), kUsage);
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"stdout"});
}

TEST(CommandLine, UsageLines)
{
    std::ostringstream stream;
    CommandLine::PrintUsage(stream);
    EXPECT_EQ(stream.str(), kUsage);
}

TEST(Relaunch, ProgramPathLosesOneQuoteAtEachEnd)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\"/opt/My Product/run\"", "/opt/My Product/run"},
        {"/usr/bin/product", "/usr/bin/product"},
        {"\"", ""},
        {"\"\"", ""},
        {"\"/opt/run", "/opt/run"},
        {"/opt/run\"", "/opt/run"},
        {"\"\"/opt/run\"\"", "\"/opt/run\""},
        {"", ""},
    };
    for (const auto& [argument, path] : cases)
        EXPECT_EQ(GetRelaunchProgramPath(argument), path) << argument;
}
} // namespace Brevoni::Updater::Testing
