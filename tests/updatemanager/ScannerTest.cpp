#include "InstallTestSupport.h"
#include "TestSupport.h"

#include "basictools/StringTools.h"
#include "updatemanager/src/scanner/Scanner.h"

#include <gtest/gtest.h>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

class ScannerTest : public ::testing::Test
{
protected:
    // Loads a definition whose "$HOME" stands for the test's home folder.
    bool Load(const std::string& inDefinition)
    {
        WriteFile(mDefinition, ReplaceAllOccurrences(inDefinition, "$HOME", mHome.string()));
        return mScanner.Load(mDefinition);
    }

    std::vector<std::string> Skus() const
    {
        std::vector<std::string> skus;
        for (const ProductDefinition& product : mScanner.GetProducts())
            skus.push_back(product.mKey.sku + "/" + product.mKey.type);
        return skus;
    }

    LogCapture mLog;
    const fs::path mFolder = TestFolder();
    const fs::path mHome = mFolder / "home";
    const ScopedVariable mHomeVariable{"HOME", mHome.string()};
    const fs::path mDefinition = mFolder / "scanner.json";
    Scanner mScanner{"windows"};
};

TEST_F(ScannerTest, EntriesTakeTheirMacrosDefaults)
{
    ASSERT_TRUE(Load(R"({
        "version": "1.4",
        "self": {"sku": "updater"},
        "macros": {
            "maker": {"name": "first"},
            "maker": {"type": "firmware", "name": "From Macro", "get_resources": "false",
                      "properties": {"folder": "Maker", "kind": "synth"},
                      "uninstaller": {"windows": "<pf86>/a;<user>/<folder>/<sku>/uninstall", "other": "x"}}
        },
        "scanner": [
            {"sku": "SYNTH", "name": "Synth", "get_resources": 0, "uninstaller": ";a;;b;",
             "uninstaller_min_version": {"linux": "9.0"}},
            {"product_id": 7, "macro": "maker", "properties": {"kind": "fx", "extra": "1"}},
            {"sku": "Plain", "name": "Plain", "get_resources": "maybe", "uninstaller": {"linux": "x"}}
        ]
    })"));

    EXPECT_EQ(Skus(), (std::vector<std::string>{"7/firmware", "Plain/soft", "SYNTH/soft"}));
    EXPECT_EQ(mScanner.GetFileVersion(), "1.4");
    EXPECT_EQ(mScanner.GetSelf().sku, "updater");
    EXPECT_EQ(mScanner.GetSelf().type, "soft");

    const ProductDefinition& fromMacro = mScanner.GetProducts()[0];
    EXPECT_EQ(fromMacro.mName, "From Macro");
    EXPECT_EQ(fromMacro.mLocalVersion, "not_installed");
    EXPECT_FALSE(fromMacro.mGetResources);
    EXPECT_EQ(fromMacro.mUninstallers,
              (std::vector<std::string>{"<pf86>/a", (mHome / "Maker" / "7" / "uninstall").string()}));
    std::vector<std::string> properties;
    for (const auto& [key, value] : fromMacro.mProperties)
        properties.push_back(key + "=" + value.data());
    EXPECT_EQ(properties, (std::vector<std::string>{"folder=Maker", "kind=fx", "extra=1"}));

    const ProductDefinition& plain = mScanner.GetProducts()[1];
    EXPECT_TRUE(plain.mGetResources);
    EXPECT_TRUE(plain.mUninstallers.empty());
    EXPECT_TRUE(plain.mDestinationFolder.empty());

    const ProductDefinition& synth = mScanner.GetProducts()[2];
    EXPECT_FALSE(synth.mGetResources);
    EXPECT_EQ(synth.mUninstallers, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(synth.mUninstallerMinVersion.empty());
    EXPECT_FALSE(synth.mHasUninstaller);
}

TEST_F(ScannerTest, ScanRunsPlatformRulesBeforeGeneralOnes)
{
    fs::create_directories(mHome / "Maker");
    WriteFile(mHome / "Maker" / "SYNTH.json", R"({"version": "2.0.1"})");
    WriteFile(mHome / "Maker" / "general.json", R"({"version": "1.0"})");
    WriteFile(mHome / "uninstall", "");
    ASSERT_TRUE(Load(R"({
        "macros": {"m": {"rules": [{"json": "<user>/Maker/general.json"}]}},
        "scanner": [
            {"sku": "SYNTH", "name": "Synth", "macro": "m", "uninstaller": "<user>/missing;<user>/uninstall",
             "rules_windows": [{"json": "<user>/Maker/<sku>.json"}]},
            {"sku": "OTHER", "name": "Other", "macro": "m"},
            {"sku": "GONE", "name": "Gone", "rules": [{"json": "<user>/nothing.json"}]}
        ]
    })"));

    const ProductDefinition synth = mScanner.ScanProduct({"SYNTH", "soft"});
    EXPECT_EQ(synth.mLocalVersion, "2.0.1");
    EXPECT_EQ(synth.mName, "Synth");
    EXPECT_TRUE(synth.mHasUninstaller);
    EXPECT_EQ(synth.mUninstallerIndex, 1U);
    EXPECT_EQ(mScanner.ScanProduct({"OTHER", "soft"}).mLocalVersion, "1.0");
    EXPECT_EQ(mScanner.ScanProduct({"GONE", "soft"}).mLocalVersion, "not_installed");
    EXPECT_TRUE(mLog.Contains("2 scan rules to find (SYNTH,soft)"));
    EXPECT_TRUE(mLog.Contains("Searching for SYNTH, Found Synth/2.0.1"));

    EXPECT_FALSE(mScanner.KnowsProduct({"SYNTH", "firmware"}));
    const ProductDefinition unknown = mScanner.ScanProduct({"SYNTH", "firmware"});
    EXPECT_EQ(unknown.mLocalVersion, "not_installed");
    EXPECT_TRUE(unknown.mName.empty());
}

TEST_F(ScannerTest, BadEntriesAreSkippedOneByOne)
{
    ASSERT_TRUE(Load(R"({"scanner": [
        {"sku": "BOTH", "product_id": 3, "name": "Both"},
        {"name": "Neither"},
        {"product_id": 4.5, "name": "Fraction"},
        {"sku": "NAMELESS"},
        {"sku": "GOOD", "name": "Good"}
    ]})"));
    EXPECT_EQ(Skus(), (std::vector<std::string>{"GOOD/soft"}));
    for (const char* name : {"Both", "Neither", "Fraction"})
        EXPECT_TRUE(mLog.Contains(std::string("Bad scanner definition for product '") + name +
                                  "': product requires product_id (int) OR sku (string)."))
            << name;
    EXPECT_TRUE(mLog.Contains("Bad scanner definition for product '': No such node (name)"));
}

TEST_F(ScannerTest, SameKeyFromNumberAndTextIsReportedAsDuplicate)
{
    ASSERT_TRUE(Load(R"({"scanner": [
        {"product_id": 42, "name": "Number"},
        {"sku": "42", "name": "Text"}
    ]})"));
    EXPECT_EQ(Skus(), (std::vector<std::string>{"42/soft", "42/soft"}));
    EXPECT_TRUE(mLog.Contains("Duplicate product in scanner file! sku: 42 type: soft"));
    EXPECT_EQ(mScanner.ScanProduct({"42", "soft"}).mName, "Number");
}

TEST_F(ScannerTest, UnknownMacroFailsTheLoadWithoutThrowing)
{
    bool loaded = true;
    EXPECT_NO_THROW(loaded = Load(R"({"scanner": [
        {"sku": "FIRST", "name": "First"},
        {"sku": "SECOND", "name": "Second", "macro": "nowhere"}
    ]})"));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(mScanner.IsLoaded());
    EXPECT_TRUE(mScanner.GetProducts().empty());
    EXPECT_FALSE(mScanner.KnowsProduct({"FIRST", "soft"}));
    EXPECT_TRUE(mLog.Contains("Scanner definition file: Unknown macro nowhere"));
}

TEST_F(ScannerTest, UnusableRulesAreSkippedWithAWarning)
{
    WriteFile(mFolder / "v.json", R"({"version": "5.0"})");
    WriteFile(mFolder / "program", "");
    ASSERT_TRUE(Load(R"({"scanner": [{"sku": "R", "name": "R", "rules": [
        {"regkey": ["HKEY_LOCAL_MACHINE\\Software\\R\\Dir"]},
        {"exe": "x"},
        {},
        {"file": ")" + (mFolder / "program").string() + R"(", "json": ")" + (mFolder / "v.json").string() + R"("},
        {"regkey": ["HKEY_LOCAL_MACHINE\\Software\\R\\Dir", "r.exe"]}
    ]}]})"));
    EXPECT_TRUE(mLog.Contains("Missing a string in RegkeyVersionFinder definition in json 'regkey'"));
    EXPECT_TRUE(mLog.Contains("Could not add Unknown Rule 'exe'"));
    EXPECT_TRUE(mLog.Contains("2 scan rules to find (R,soft)"));
    // Only the file rule was built, and it sees the file without reading a version.
    EXPECT_EQ(mScanner.ScanProduct({"R", "soft"}).mLocalVersion, "unknown");
}

TEST_F(ScannerTest, UnreadableFilesLeaveTheScannerEmpty)
{
    EXPECT_FALSE(mScanner.Load(mFolder / "missing.json"));
    EXPECT_TRUE(mLog.Contains("Could not find scanner definition file: " + (mFolder / "missing.json").string()));

    EXPECT_TRUE(Load(R"({"scanner": [{"sku": "A", "name": "A"}]})"));
    EXPECT_FALSE(Load(R"({"scanner": [)"));
    EXPECT_TRUE(mScanner.GetProducts().empty());
    EXPECT_TRUE(mLog.Contains(" Caught exception while parsing json file " + mDefinition.string() + ": "));
}

TEST_F(ScannerTest, FileWithoutScannerNodeLoadsEmpty)
{
    EXPECT_TRUE(Load(R"({"version": "2", "products": []})"));
    EXPECT_TRUE(mScanner.IsLoaded());
    EXPECT_TRUE(mScanner.GetProducts().empty());
    EXPECT_EQ(mScanner.GetFileVersion(), "2");
    EXPECT_TRUE(mLog.Contains("'scanner' node not found in scanner definition file: No such node (scanner)"));
}

TEST_F(ScannerTest, BackupIsLoadedOnlyFromAGivenPath)
{
    EXPECT_FALSE(mScanner.LoadBackup(""));
    EXPECT_FALSE(mScanner.IsLoaded());
    WriteFile(mDefinition, R"({"scanner": [{"sku": "A", "name": "A"}]})");
    EXPECT_TRUE(mScanner.LoadBackup(mDefinition));
    EXPECT_TRUE(mScanner.IsLoaded());
    EXPECT_TRUE(mScanner.KnowsProduct({"A", "soft"}));
}

TEST(EmptyScannerTest, KnowsNoProduct)
{
    Scanner scanner("windows");
    EXPECT_FALSE(scanner.IsLoaded());
    EXPECT_FALSE(scanner.KnowsProduct({"A", "soft"}));
    const ProductDefinition product = scanner.ScanProduct({"A", "soft"});
    EXPECT_EQ(product.mLocalVersion, "not_installed");
    EXPECT_EQ(product.mKey.sku, "A");
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
