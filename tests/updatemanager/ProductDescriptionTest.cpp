#include "TestSupport.h"

#include "updatemanager/src/ProductDescription.h"
#include "updatemanager/src/ResourceServer.h"
#include "updatemanager/src/VersionNumber.h"

#include "basictools/Resources.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <sstream>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
constexpr std::uint64_t kPart1 = 1ULL << 48;
constexpr std::uint64_t kPart2 = 1ULL << 32;
constexpr std::uint64_t kPart3 = 1ULL << 16;

boost::property_tree::ptree Json(const std::string& inText)
{
    std::istringstream stream(inText);
    boost::property_tree::ptree tree;
    boost::property_tree::read_json(stream, tree);
    return tree;
}

// A complete entry for the product "A"; tests remove or change members.
boost::property_tree::ptree FullEntry()
{
    return Json(R"({
        "product_sku": "A", "product_id": 1234, "name": "Server name",
        "permalink": "https://files.example/a-1.2.exe", "version": "1.2.0.7",
        "links": {"product_page": {"href": "https://example/a"}},
        "resources_site_link": "https://example/site",
        "platform_min_version": "3.2", "platform_max_version": "", "platform_display_version": "Linux 3.2",
        "size": "1234", "checksum": "0123456789abcdef0123456789abcdef"})");
}

ProductDescription Product(const std::string& inName = "")
{
    return ProductDescription(ProductDefinition({"A", "soft"}, inName, "0.0", ""));
}

TEST(VersionNumberTest, ReadsFourSixteenBitParts)
{
    struct Case
    {
        std::string mText;
        std::uint64_t mVersion;
    };
    for (const Case& test :
         {Case{"1.2", kPart1 + 2 * kPart2}, Case{"1.2.3.4", kPart1 + 2 * kPart2 + 3 * kPart3 + 4},
          Case{"1.2.3.4.5", kPart1 + 2 * kPart2 + 3 * kPart3 + 4}, Case{"65535.0", 65535 * kPart1}, Case{"1", 0},
          Case{"1.x", 0}, Case{"1.70000", 0}, Case{"1..2", 0}, Case{"", 0}, Case{"0.0", 0}, Case{"not_installed", 0},
          Case{"unknown", 0}, Case{"+1.-1", kPart1 + 65535 * kPart2}})
    {
        EXPECT_EQ(ParseVersionNumber(test.mText), test.mVersion) << test.mText;
    }
}

TEST(ResourceServerTest, RequestAddressJoinsTheIdentifiers)
{
    EXPECT_EQ(BuildResourcesUrl("https://S", "soft", {"A", "B", "C"}, kPlatformWord, kLatestRelease),
              "https://S/api/resources/soft/A;B;C/linux/latest");
    EXPECT_EQ(BuildResourcesUrl("S", "soft", {}, kPlatformWord, kLatestRelease), "S/api/resources/soft//linux/latest");
}

TEST(ProductKeyTest, OrdersBySkuThenTypeAsUnsignedBytes)
{
    EXPECT_TRUE((ProductKey{"A", "soft"} < ProductKey{"B", "firmware"}));
    EXPECT_TRUE((ProductKey{"A", "firmware"} < ProductKey{"A", "soft"}));
    EXPECT_TRUE((ProductKey{"A", "soft"} < ProductKey{"AB", "soft"}));
    EXPECT_TRUE((ProductKey{"Z", "soft"} < ProductKey{"\xC3\xA9", "soft"}));
    EXPECT_TRUE((ProductKey{"A", "soft"} == ProductKey{"A", "soft"}));
}

class ProductDescriptionTest : public ::testing::Test
{
protected:
    LogCapture mLog;
};

TEST_F(ProductDescriptionTest, EntryFillsTheDescription)
{
    ProductDescription product = Product();
    ASSERT_TRUE(product.AddResourceServerInfo(FullEntry()));
    EXPECT_EQ(product.mName, "Server name");
    EXPECT_EQ(product.mPermalink, "https://files.example/a-1.2.exe");
    EXPECT_EQ(product.mLatestVersion, "1.2.0.7");
    EXPECT_EQ(product.mProductPage, "https://example/a");
    EXPECT_EQ(product.mPlatformMinVersion, "3.2");
    EXPECT_EQ(product.mPlatformDisplayVersion, "Linux 3.2");
    EXPECT_EQ(product.mSize, 1234U);
    EXPECT_EQ(product.mChecksum, "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(product.mIs64BitOnly);
    EXPECT_EQ(product.mReleaseNotesUrl, "");
}

TEST_F(ProductDescriptionTest, EntryMatchesByProductIdOrSku)
{
    boost::property_tree::ptree entry = FullEntry();
    entry.put("product_sku", "other");
    entry.put("product_id", "A");
    EXPECT_TRUE(Product().AddResourceServerInfo(entry));

    entry.put("product_id", "1234");
    ProductDescription product = Product("Mine");
    EXPECT_FALSE(product.AddResourceServerInfo(entry));
    EXPECT_EQ(product.mName, "Mine");
    EXPECT_EQ(product.mPermalink, "");
    EXPECT_TRUE(mLog.Lines().empty());
}

TEST_F(ProductDescriptionTest, MissingRequiredMemberFailsAndChangesNothing)
{
    for (const std::string member : {"product_sku", "permalink", "version", "name"})
    {
        SCOPED_TRACE(member);
        boost::property_tree::ptree entry = FullEntry();
        entry.erase(member);
        entry.put("product_id", "A");

        ProductDescription product = Product();
        product.mPermalink = "old link";
        product.mLatestVersion = "1.0";
        EXPECT_FALSE(product.AddResourceServerInfo(entry));
        EXPECT_EQ(product.mPermalink, "old link");
        EXPECT_EQ(product.mLatestVersion, "1.0");
        EXPECT_EQ(product.mSize, 0U);
        EXPECT_TRUE(mLog.Contains("Brevoni::UpdateManager::ProductDescription::AddResourceServerInfoParse error: "
                                  "No such node (" +
                                  member + ")"));
    }
}

TEST_F(ProductDescriptionTest, ProductPageFallsBackToTheSiteLink)
{
    boost::property_tree::ptree entry = FullEntry();
    entry.put("links.product_page.href", "");
    ProductDescription product = Product();
    ASSERT_TRUE(product.AddResourceServerInfo(entry));
    EXPECT_EQ(product.mProductPage, "https://example/site");

    entry.erase("resources_site_link");
    EXPECT_FALSE(Product().AddResourceServerInfo(entry));

    entry = FullEntry();
    entry.erase("resources_site_link");
    EXPECT_TRUE(Product().AddResourceServerInfo(entry));
}

TEST_F(ProductDescriptionTest, ProductKeepsItsOwnName)
{
    ProductDescription product = Product("Given");
    ASSERT_TRUE(product.AddResourceServerInfo(FullEntry()));
    EXPECT_EQ(product.mName, "Given");
}

TEST_F(ProductDescriptionTest, SizeIsAWholeDecimalNumber)
{
    for (const auto& [text, size] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"1234", 1234}, {"12a", 0}, {"", 0}, {"-5", 0}, {"18446744073709551616", 0}})
    {
        boost::property_tree::ptree entry = FullEntry();
        entry.put("size", text);
        ProductDescription product = Product();
        ASSERT_TRUE(product.AddResourceServerInfo(entry));
        EXPECT_EQ(product.mSize, size) << text;
    }
    boost::property_tree::ptree entry = FullEntry();
    entry.erase("size");
    ProductDescription product = Product();
    ASSERT_TRUE(product.AddResourceServerInfo(entry));
    EXPECT_EQ(product.mSize, 0U);
}

TEST_F(ProductDescriptionTest, SixtyFourBitOnlyComesFromTheProperties)
{
    struct Case
    {
        std::string mProperties;
        std::string mVersion;
        std::string mDisplay;
        bool mIs64BitOnly;
        std::string mDisplayAfter;
    };
    for (const Case& test : {Case{R"({"64bit_only": true})", "1.0", "Windows 7", true, "Windows 7 64 bit"},
                             Case{R"({"64bit_only": "1"})", "1.0", "x64", true, "x64"},
                             Case{R"({"64bit_only": "maybe"})", "1.0", "", false, ""},
                             Case{R"({"first_64bit_only": "2.0"})", "2.0.1", "", true, " 64 bit"},
                             Case{R"({"first_64bit_only": "2.0"})", "1.9", "", false, ""},
                             Case{R"({"64bit_only": false, "first_64bit_only": "2.0"})", "2.0", "", true, " 64 bit"}})
    {
        SCOPED_TRACE(test.mProperties + " " + test.mVersion);
        ProductDescription product = Product();
        product.mProperties = Json(test.mProperties);
        boost::property_tree::ptree entry = FullEntry();
        entry.put("version", test.mVersion);
        entry.put("platform_display_version", test.mDisplay);
        ASSERT_TRUE(product.AddResourceServerInfo(entry));
        EXPECT_EQ(product.mIs64BitOnly, test.mIs64BitOnly);
        EXPECT_EQ(product.mPlatformDisplayVersion, test.mDisplayAfter);
    }
}

TEST_F(ProductDescriptionTest, ReleaseNotesAreWrittenBesideTheResources)
{
    const std::filesystem::path resources = TestFolder() / "resources";
    std::filesystem::create_directories(resources);
    Resources::GetInstance()->SetResourcesFolder(resources.string());

    boost::property_tree::ptree entry = FullEntry();
    entry.put("release_notes_html", "<p>What is new</p>");
    ProductDescription product = Product();
    ASSERT_TRUE(product.AddResourceServerInfo(entry));

    const std::filesystem::path notes = resources / "temp" / "soft_A.html";
    EXPECT_EQ(product.mReleaseNotesUrl, "file://" + notes.string());
    EXPECT_EQ(ReadFile(notes), "<p>What is new</p>");

    // Without a resources folder nothing is written, and the entry still counts.
    Resources::GetInstance()->SetResourcesFolder("");
    ProductDescription unsaved = Product();
    ASSERT_TRUE(unsaved.AddResourceServerInfo(entry));
    EXPECT_EQ(unsaved.mReleaseNotesUrl, "");
    EXPECT_TRUE(mLog.Contains("Resources Folder not yet defined"));
}

// The running kernel's major and minor numbers, against which the limits are set.
std::pair<int, int> RunningRelease()
{
    utsname names{};
    uname(&names);
    int major = 0;
    int minor = 0;
    std::sscanf(names.release, "%d.%d", &major, &minor);
    return {major, minor};
}

TEST_F(ProductDescriptionTest, PlatformLimitsAreComparedWithTheRunningSystem)
{
    const auto [major, minor] = RunningRelease();
    const std::string current = std::to_string(major) + "." + std::to_string(minor);
    struct Case
    {
        std::string mMin;
        std::string mMax;
        bool mSupported;
    };
    for (const Case& test :
         {Case{"", "", true}, Case{current, "", true}, Case{"", current, true}, Case{"", std::to_string(major), true},
          Case{std::to_string(major + 1), "", false}, Case{"", std::to_string(major - 1), false}, Case{"x", "", false},
          Case{"", "99999999999", false}, Case{" 1.0", "", true}})
    {
        SCOPED_TRACE("min '" + test.mMin + "' max '" + test.mMax + "'");
        ProductDescription product = Product();
        product.mPlatformMinVersion = test.mMin;
        product.mPlatformMaxVersion = test.mMax;
        EXPECT_EQ(product.IsPlatformSupported(), test.mSupported);
    }
}

TEST_F(ProductDescriptionTest, ProductDumpListsEveryField)
{
    LogProductData("Name", "https://x/a.exe", "A", "soft", "0.0", "1.2", "/tmp/a.exe", "update needed");
    EXPECT_TRUE(mLog.Contains("Data for Name:\n  URL:            https://x/a.exe\n  SKU:            A\n"
                              "  Type:           soft\n  Local version:  0.0\n  Latest Version: 1.2\n"
                              "  Installer File: /tmp/a.exe\n  Status:         update needed"));
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
