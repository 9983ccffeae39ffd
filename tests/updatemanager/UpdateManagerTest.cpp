#include "ManagerTestSupport.h"

#include "updatemanager/src/Urls.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <algorithm>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
namespace fs = std::filesystem;

std::uint16_t UnusedPort()
{
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::uint16_t port = socket.address().port();
    socket.close();
    return port;
}

std::size_t CountLines(const LogCapture& inLog, const std::string& inText)
{
    const std::vector<std::string> lines = inLog.Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& inLine)
                                                  { return inLine.find(inText) != std::string::npos; }));
}

TEST(ProductStateTest, NamesAreTheLoggedTexts)
{
    const std::vector<std::string> names{"unknown",
                                         "up-to-date",
                                         "update needed",
                                         "waiting for other downloads",
                                         "download in progress",
                                         "download paused",
                                         "download interrupted",
                                         "download error",
                                         "installer available",
                                         "installer start",
                                         "install in progress",
                                         "install complete",
                                         "uninstaller start",
                                         "uninstall in progress",
                                         "uninstall complete",
                                         "latest update doesn't support this OS",
                                         "error"};
    for (std::uint32_t state = 0; state < names.size(); ++state)
        EXPECT_EQ(GetProductStateName(state), names[state]) << state;
    EXPECT_STREQ(GetProductStateName(17U), "<error state unknown>");
    EXPECT_STREQ(GetProductStateName(0xFFFFFFFFU), "<error state unknown>");
    EXPECT_STREQ(GetProductStateName(ProductState::InstallerAvailable), "installer available");
}

TEST(EventSourceTest, ListenerIsCalledOnceWhileRegistered)
{
    struct Counter : IEventListener<ProductChangedEvent>
    {
        void onEvent(const ProductChangedEvent& inEvent) override { mSkus.push_back(inEvent.key.sku); }
        std::vector<std::string> mSkus;
    };
    EventSource<ProductChangedEvent> source;
    Counter counter;
    source.AddListener(&counter);
    source.AddListener(&counter);
    source.FireEvent(ProductChangedEvent{{"A", "soft"}});
    source.RemoveListener(&counter);
    source.RemoveListener(&counter);
    source.FireEvent(ProductChangedEvent{{"B", "soft"}});
    EXPECT_EQ(counter.mSkus, std::vector<std::string>{"A"});
}

TEST(DownloadFileNameTest, LastNonEmptyPathSegmentOrNothing)
{
    struct Case
    {
        std::string mUrl;
        std::string mName;
    };
    for (const Case& test : {Case{"https://files.example/a/setup-1.2.exe", "setup-1.2.exe"},
                             Case{"https://files.example/a/setup.exe/", "setup.exe"},
                             Case{"https://files.example/a//", "a"}, Case{"https://files.example/a.exe#part", "a.exe"},
                             Case{"files.example/a/b.zip", "b.zip"}, Case{"setup.exe", "setup.exe"},
                             Case{"https://files.example/", ""}, Case{"https://files.example", ""},
                             Case{"https://files.example/a/.", ""}, Case{"https://files.example/a/..", ""},
                             Case{"https://files.example/a/..\\..\\x.exe", ""},
                             Case{"https://files.example/setup.exe?token=1", "setup.exe"},
                             Case{"https://files.example/get?file=a/../setup.exe", "get"},
                             Case{"https://files.example/?file=setup.exe", ""}, Case{"", ""}, Case{"/", ""}})
    {
        EXPECT_EQ(GetDownloadFileName(test.mUrl), test.mName) << test.mUrl;
    }
}

TEST_F(ManagerTest, DownloadPathIsInsideTheDownloadsFolderOrRefused)
{
    EXPECT_EQ(mManager.GetDownloadFolder(), mDownloads.string());
    EXPECT_EQ(mManager.GetDownloadFilePath("https://files.example/a/setup.exe/"), mDownloads / "setup.exe");
    EXPECT_EQ(mManager.GetDownloadFilePath("https://files.example/a/"), mDownloads / "a");
    EXPECT_EQ(mManager.GetDownloadFilePath("https://files.example/"), fs::path());
    EXPECT_EQ(mManager.GetDownloadFilePath("https://files.example/.."), fs::path());
    EXPECT_TRUE(mLog.Contains("No usable file name in the download address https://files.example/.."));
}

TEST_F(ManagerTest, ProductsOfOneTypeShareOneRequest)
{
    ProductDefinition local = Definition("D");
    local.mGetResources = false;
    mManager.ProcessProductInfo({Definition("B"), Definition("C", "firmware"), local, Definition("A")});

    EXPECT_EQ(RequestedPaths("/api/"), (std::vector<std::string>{"/api/resources/firmware/C/linux/latest",
                                                                  "/api/resources/soft/B%3BA/linux/latest"}));
    EXPECT_EQ(mManager.GetProducts().size(), 4U);
    // Registered but not computed yet.
    EXPECT_EQ(StateOf("A"), ProductState::Error);
    EXPECT_FALSE(RecordOf("A").mConfigured);
    EXPECT_TRUE(mLog.Contains(" Getting descriptions for all products"));
    EXPECT_TRUE(mLog.Contains("ProcessProductInfo : "));
}

TEST_F(ManagerTest, RepliesAreMatchedByProductIdFirst)
{
    const std::string content = "installer";
    ServeResources("soft", {"A", "1234", "B"},
                   {Entry("A", "1234", "by-id.exe", content), R"({"name": "nobody"})",
                    Entry("X", "9999", "stranger.exe", content), Entry("B", "", "b.exe", content),
                    R"({"product_sku": "A", "product_id": "", "version": "2.0"})"});
    mManager.ProcessProductInfo({Definition("A"), Definition("1234"), Definition("B")});

    const auto permalinkOf = [&](const std::string& inSku)
    { return mManager.FindProduct({inSku, "soft"})->mDescription.mPermalink; };
    EXPECT_EQ(permalinkOf("1234"), mServer.Url("/files/by-id.exe"));
    EXPECT_EQ(permalinkOf("B"), mServer.Url("/files/b.exe"));
    EXPECT_EQ(permalinkOf("A"), "");
    EXPECT_EQ(CountLines(mLog, "Server gave an unknown sku/product_id: "), 1U);
    EXPECT_TRUE(mLog.Contains("Server gave an unknown sku/product_id: \n[LOG] ## sku = X\n[LOG] ## product_id = 9999"));
    EXPECT_TRUE(mLog.Contains(" Could not get product information for A: invalid description data"));
}

TEST_F(ManagerTest, UnreachableServerStopsTheQuery)
{
    const std::string server = "https://localhost:" + std::to_string(UnusedPort());
    UpdateManager manager("", server);
    manager.ProcessProductInfo({Definition("C", "firmware"), Definition("A")});

    EXPECT_EQ(CountLines(mLog, " Could not connect to resources server."), 1U);
    EXPECT_TRUE(mLog.Contains("Error connecting to " + server + "/api/resources/firmware/C/linux/latest"));
    EXPECT_FALSE(mLog.Contains("/api/resources/soft/"));
    EXPECT_EQ(manager.GetProducts().size(), 2U);
}

TEST_F(ManagerTest, InvalidReplyGoesOnWithTheNextType)
{
    mServer.Serve("/api/resources/firmware/C%3BE/linux/latest", LoopbackServer::Route{200, "not json"});
    ServeResources("soft", {"A"}, {Entry("A", "", "a.exe", "x")});
    mManager.ProcessProductInfo({Definition("C", "firmware"), Definition("A"), Definition("E", "firmware")});

    EXPECT_TRUE(mLog.Contains(" Could not get product information for C;E: "
                              "invalid response (no response or invalid json format)"));
    EXPECT_EQ(RequestedPaths("/api/").size(), 2U);
    EXPECT_EQ(mManager.FindProduct({"A", "soft"})->mDescription.mPermalink, mServer.Url("/files/a.exe"));
}

TEST_F(ManagerTest, AddedProductIsConfiguredOnceAndAskedAboutEveryTime)
{
    ServeResources("soft", {"A"}, {Entry("A", "", "a.exe", "x")});
    mManager.AddProduct(Definition("A"));

    EXPECT_TRUE(RecordOf("A").mConfigured);
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    EXPECT_EQ(RecordOf("A").mDownloadFile, mDownloads / "a.exe");
    EXPECT_EQ(mEvents.mChanged, std::vector<std::string>{"A: update needed"});
    EXPECT_EQ(mEvents.mListChanged, 1);
    EXPECT_TRUE(mLog.Contains("  Local computed data:"));
    EXPECT_TRUE(mLog.Contains("  Status:         update needed"));

    ProductDefinition newer = Definition("A", "soft", "1.2.0.7");
    newer.mName = "Renamed";
    mManager.AddProduct(newer);
    EXPECT_EQ(mManager.GetProducts().size(), 1U);
    EXPECT_EQ(mManager.FindProduct({"A", "soft"})->mDescription.mName, "Renamed");
    EXPECT_EQ(StateOf("A"), ProductState::UpToDate);
    EXPECT_EQ(mEvents.mChanged.size(), 1U);
    EXPECT_EQ(mEvents.mListChanged, 2);
    EXPECT_EQ(RequestedPaths("/api/").size(), 2U);

    EXPECT_TRUE(mManager.RefreshProduct({"A", "soft"}));
    EXPECT_EQ(RequestedPaths("/api/").size(), 3U);
    EXPECT_FALSE(mManager.RefreshProduct({"A", "firmware"}));
    EXPECT_EQ(RequestedPaths("/api/").size(), 3U);
}

TEST_F(ManagerTest, RefreshScansWithTheBackupDefinition)
{
    const fs::path definition = mFolder / "scanner.json";
    fs::create_directories(mFolder / "Maker");
    WriteFile(mFolder / "Maker" / "SYNTH.json", std::string(R"({"version": ")") + kLatest + "\"}");
    WriteFile(mFolder / "scanner.json_backup",
              R"({"scanner": [{"sku": "SYNTH", "name": "Synth", "rules": [{"json": "<user>/Maker/<sku>.json"}]}]})");
    ServeResources("soft", {"SYNTH"}, {Entry("SYNTH", "", "synth.exe", "x")});

    UpdateManager manager(definition.string(), mServer.Url(""));
    EXPECT_EQ(manager.GetScannerDefinitionPath(), definition.string() + "_backup");
    manager.AddProduct(Definition("SYNTH"));
    EXPECT_EQ(manager.FindProduct({"SYNTH", "soft"})->mInstaller.mState.load(), ProductState::UpdateNeeded);

    ASSERT_TRUE(manager.RefreshProduct({"SYNTH", "soft"}));
    EXPECT_EQ(manager.FindProduct({"SYNTH", "soft"})->mDescription.mLocalVersion, kLatest);
    EXPECT_EQ(manager.FindProduct({"SYNTH", "soft"})->mInstaller.mState.load(), ProductState::UpToDate);
}

TEST_F(ManagerTest, LocalStateFollowsVersionsAndPlatform)
{
    struct Case
    {
        std::string mSku;
        std::string mLocal;
        std::string mEntry;
        ProductState mState;
    };
    const std::string tooNew = R"(, "platform_min_version": "60000.0")";
    for (const Case& test :
         {Case{"NEW", "1.0", Entry("NEW", "", "n.exe", "x"), ProductState::UpdateNeeded},
          Case{"SAME", kLatest, Entry("SAME", "", "s.exe", "x"), ProductState::UpToDate},
          Case{"OLDOS", "1.0", Entry("OLDOS", "", "o.exe", "x", tooNew), ProductState::UnsupportedSystem},
          Case{"CURRENT", "2.0", Entry("CURRENT", "", "c.exe", "x", tooNew), ProductState::UpToDate},
          Case{"NOVERSION", "1.0",
               R"({"product_sku": "NOVERSION", "permalink": "https://x/v.exe", "version": "",)"
               R"( "resources_site_link": "x"})",
               ProductState::Unknown}})
    {
        ServeResources("soft", {test.mSku}, {test.mEntry});
        mManager.AddProduct(Definition(test.mSku, "soft", test.mLocal));
        EXPECT_EQ(StateOf(test.mSku), test.mState) << test.mSku;
    }
    // Computed again before a launch, the update still cannot run here.
    EXPECT_FALSE(mManager.LaunchDownload({"OLDOS", "soft"}, 0));
    EXPECT_EQ(StateOf("OLDOS"), ProductState::UnsupportedSystem);
    EXPECT_TRUE(mLog.Contains("but status is latest update doesn't support this OS"));
}

TEST_F(ManagerTest, AddressWithoutAFileNameCannotBeDownloaded)
{
    mServer.Serve("/files/setup.exe", LoopbackServer::Route{200, "x"});
    ServeResources("soft", {"A"}, {Entry("A", "", "..", "x")});
    mManager.AddProduct(Definition("A"));

    EXPECT_EQ(RecordOf("A").mDownloadFile, fs::path());
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    EXPECT_FALSE(mManager.LaunchDownload({"A", "soft"}, UpdateManager::kForceDownload));
    EXPECT_EQ(StateOf("A"), ProductState::UpdateNeeded);
    EXPECT_TRUE(mLog.Contains("No download file for Product A (soft/A): its address gives no usable file name"));
    EXPECT_FALSE(fs::exists(mDownloads));
    EXPECT_EQ(RequestedPaths("/files/").size(), 0U);
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
