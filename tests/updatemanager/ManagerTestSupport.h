#pragma once

#include "InstallTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"

#include "updatemanager/src/UpdateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager::Testing
{
// Writes down every event of a manager, each product event with the state the
// product had when it was fired.
class EventRecorder : public IEventListener<ProductListChangedEvent>,
                      public IEventListener<ProductChangedEvent>,
                      public IEventListener<DownloadProgressEvent>,
                      public IEventListener<InstallFinishedEvent>
{
public:
    explicit EventRecorder(const UpdateManager& inManager)
        : mManager(inManager)
    {
    }

    void Listen(UpdateManager& ioManager);

    void onEvent(const ProductListChangedEvent& inEvent) override;
    void onEvent(const ProductChangedEvent& inEvent) override;
    void onEvent(const DownloadProgressEvent& inEvent) override;
    void onEvent(const InstallFinishedEvent& inEvent) override;

    void Clear();

    int mListChanged = 0;
    // "sku: state name"
    std::vector<std::string> mChanged;
    std::vector<DownloadProgressEvent> mProgress;
    std::vector<InstallFinishedEvent> mFinished;

private:
    const UpdateManager& mManager;
};

// A manager on a loopback resource server, with a home of its own so that its
// Downloads folder is the test's.
class ManagerTest : public ::testing::Test
{
protected:
    static constexpr const char* kLatest = "1.2.0.7";

    ManagerTest();

    static ProductDefinition Definition(const std::string& inSku, const std::string& inType = "soft",
                                        const std::string& inLocalVersion = "0.0");

    // One resource entry whose installer is served at /files/<inFile>.
    std::string Entry(const std::string& inSku, const std::string& inId, const std::string& inFile,
                      const std::string& inContent, const std::string& inExtra = "") const;
    // Serves the reply to the request for these SKUs of the type.
    void ServeResources(const std::string& inType, const std::vector<std::string>& inSkus,
                        const std::vector<std::string>& inEntries);
    // A product of type "soft" whose latest release is the file, registered.
    void AddServedProduct(const std::string& inSku, const std::string& inFile, const std::string& inContent,
                          const std::string& inLocalVersion = "0.0");
    std::vector<std::string> RequestedPaths(const std::string& inPrefix) const;

    ProductState StateOf(const std::string& inSku) const;
    const Installer& RecordOf(const std::string& inSku) const;
    // Waits, boundedly, until the product's download has ended, then runs one pass.
    void FinishDownload(const std::string& inSku);
    // Runs the result step until an install result has been reported.
    void WaitForInstallResult();

    LogCapture mLog;
    LoopbackServer mServer;
    const std::filesystem::path mFolder = TestFolder();
    ScopedVariable mHome{"HOME", mFolder.string()};
    ScopedVariable mConfigHome{"XDG_CONFIG_HOME", (mFolder / ".config").string()};
    const std::filesystem::path mDownloads = mFolder / "Downloads";
    UpdateManager mManager{"", mServer.Url("")};
    EventRecorder mEvents{mManager};
};
} // namespace Brevoni::UpdateManager::Testing
