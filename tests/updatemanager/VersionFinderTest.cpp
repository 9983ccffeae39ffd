#include "InstallTestSupport.h"
#include "TestSupport.h"

#include "updatemanager/src/scanner/FileVersionFinder.h"
#include "updatemanager/src/scanner/JsonVersionFinder.h"
#include "updatemanager/src/scanner/Placeholders.h"
#include "updatemanager/src/scanner/RegKeyVersionFinder.h"
#include "updatemanager/src/scanner/VersionFinderSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

class VersionFinderTest : public ::testing::Test
{
protected:
    struct Result
    {
        bool mHasVersion;
        std::string mVersion;
        bool mFound;
    };

    static Result Run(const VersionFinder& inFinder, std::string inVersion = "before")
    {
        bool found = true;
        const bool hasVersion = inFinder.FindVersion(inVersion, found);
        return {hasVersion, inVersion, found};
    }

    LogCapture mLog;
    const fs::path mFolder = TestFolder();
};

TEST_F(VersionFinderTest, JsonFinderReadsTheTopLevelVersion)
{
    const fs::path file = mFolder / "version.json";
    struct Case
    {
        const char* mName;
        std::string mContent;
        bool mHasVersion;
        std::string mVersion;
    };
    const Case cases[] = {
        {"text", R"({"version": "1.2.3"})", true, "1.2.3"},
        {"number", R"({"version": 2.5})", true, "2.5"},
        {"empty text", R"({"version": ""})", false, ""},
        {"no version key", R"({"name": "x"})", false, "before"},
        {"not JSON", "{version", false, "before"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        WriteFile(file, testCase.mContent);
        const Result result = Run(JsonVersionFinder(file));
        EXPECT_EQ(result.mHasVersion, testCase.mHasVersion);
        EXPECT_EQ(result.mVersion, testCase.mVersion);
        EXPECT_TRUE(result.mFound);
    }
    EXPECT_TRUE(mLog.Contains("Bad json syntax in file '" + file.string() + "': No such node (version)"));

    const Result missing = Run(JsonVersionFinder(mFolder / "missing.json"));
    EXPECT_FALSE(missing.mHasVersion);
    EXPECT_FALSE(missing.mFound);
}

TEST_F(VersionFinderTest, FileFinderSeesTheFileButReadsNoVersionHere)
{
    WriteFile(mFolder / "program", "");
    const Result present = Run(FileVersionFinder(mFolder / "program"));
    EXPECT_FALSE(present.mHasVersion);
    EXPECT_TRUE(present.mFound);
    EXPECT_EQ(present.mVersion, "before");
    EXPECT_FALSE(Run(FileVersionFinder(mFolder / "missing")).mFound);
}

TEST_F(VersionFinderTest, RegistryFinderKnowsItsRootsButFindsNothingWithoutARegistry)
{
    const Result known = Run(RegKeyVersionFinder("hkey_local_machine\\Software\\Maker\\InstallDir", "app", ""));
    EXPECT_FALSE(known.mHasVersion);
    EXPECT_FALSE(known.mFound);
    EXPECT_FALSE(mLog.Contains("Reg Key is none of"));

    for (const char* path : {"HKLM\\Software\\Maker\\InstallDir", "Software\\Maker\\InstallDir", "InstallDir"})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Run(RegKeyVersionFinder(path, "app", "bin")).mFound);
    }
    EXPECT_TRUE(mLog.Contains("Reg Key is none of {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}\n"
                              " The registrykey could not be resolved."));
}

TEST_F(VersionFinderTest, SetTakesTheFirstVersionAndTellsWhatItSaw)
{
    WriteFile(mFolder / "program", "");
    WriteFile(mFolder / "empty.json", R"({"version": ""})");
    WriteFile(mFolder / "good.json", R"({"version": "3.1"})");
    const auto file = [&](const char* inName) { return std::make_unique<FileVersionFinder>(mFolder / inName); };
    const auto json = [&](const char* inName) { return std::make_unique<JsonVersionFinder>(mFolder / inName); };

    VersionFinderSet none;
    EXPECT_EQ(Run(none).mVersion, "not_installed");
    EXPECT_FALSE(Run(none).mFound);

    VersionFinderSet missing;
    missing.Add(file("missing"));
    missing.Add(json("missing.json"));
    EXPECT_EQ(Run(missing).mVersion, "not_installed");

    VersionFinderSet unreadable;
    unreadable.Add(file("missing"));
    unreadable.Add(file("program"));
    const Result unknown = Run(unreadable);
    EXPECT_FALSE(unknown.mHasVersion);
    EXPECT_TRUE(unknown.mFound);
    EXPECT_EQ(unknown.mVersion, "unknown");

    VersionFinderSet emptyJson;
    emptyJson.Add(json("empty.json"));
    emptyJson.Add(file("missing"));
    EXPECT_EQ(Run(emptyJson).mVersion, "");

    VersionFinderSet found;
    found.Add(file("program"));
    found.Add(json("good.json"));
    found.Add(json("empty.json"));
    const Result result = Run(found);
    EXPECT_TRUE(result.mHasVersion);
    EXPECT_EQ(result.mVersion, "3.1");
    EXPECT_TRUE(mLog.Contains("VersionFinderSet: Didn't find any version number."));
    EXPECT_TRUE(mLog.Contains("JsonVersion: Found version 3.1 for item " + (mFolder / "good.json").string()));
}

TEST(PlaceholderTest, PathMacrosBecomeTheInstallFolders)
{
    const ScopedVariable home("HOME", "/home/<data>/user/");
    const ScopedVariable data("TARSINE_DATA_ROOT", "/srv/data");
    const std::pair<std::string, std::string> cases[] = {
        {"<user>/x.json", "/home/<data>/user/x.json"},
        {"<data>/Maker/<pf64>", "/srv/data/Maker//opt"},
        {"<pf86>/a", "<pf86>/a"},
        {"<Pf86>/a <DATA>", "<Pf86>/a <DATA>"},
        {"<unknown><data>", "<unknown>/srv/data"},
        {"<data", "<data"},
        {"a<b<data>", "a<b<data>"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandPathMacros(text), expected) << text;
}

TEST(PlaceholderTest, ProductMacrosComeFromTheProductAndItsProperties)
{
    ProductDefinition product({"42", "soft"}, "Synth <sku>", "", "");
    product.mProperties.put("folder", "Maker");
    product.mProperties.push_back({"twice", boost::property_tree::ptree("1")});
    product.mProperties.push_back({"twice", boost::property_tree::ptree("2")});
    const std::pair<std::string, std::string> cases[] = {
        {"<name>/<sku>/<product_id>/<type>", "Synth <sku>/42/42/soft"},
        {"<folder>/<twice>/<missing>", "Maker/<twice>/<missing>"},
        {"<folder", "<folder"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandProductMacros(text, product), expected) << text;
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
