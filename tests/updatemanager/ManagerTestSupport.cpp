#include "ManagerTestSupport.h"

#include <chrono>
#include <thread>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
constexpr auto kPatience = std::chrono::seconds(30);
}

void EventRecorder::Listen(UpdateManager& ioManager)
{
    ioManager.AddListener(static_cast<IEventListener<ProductListChangedEvent>*>(this));
    ioManager.AddListener(static_cast<IEventListener<ProductChangedEvent>*>(this));
    ioManager.AddListener(static_cast<IEventListener<DownloadProgressEvent>*>(this));
    ioManager.AddListener(static_cast<IEventListener<InstallFinishedEvent>*>(this));
}

void EventRecorder::onEvent(const ProductListChangedEvent&)
{
    ++mListChanged;
}

void EventRecorder::onEvent(const ProductChangedEvent& inEvent)
{
    const ProductInfo* info = mManager.FindProduct(inEvent.key);
    mChanged.push_back(inEvent.key.sku + ": " +
                       (info != nullptr ? GetProductStateName(info->mInstaller.mState.load()) : "<none>"));
}

void EventRecorder::onEvent(const DownloadProgressEvent& inEvent)
{
    mProgress.push_back(inEvent);
}

void EventRecorder::onEvent(const InstallFinishedEvent& inEvent)
{
    mFinished.push_back(inEvent);
}

void EventRecorder::Clear()
{
    mListChanged = 0;
    mChanged.clear();
    mProgress.clear();
    mFinished.clear();
}

ManagerTest::ManagerTest()
{
    mEvents.Listen(mManager);
}

ProductDefinition ManagerTest::Definition(const std::string& inSku, const std::string& inType,
                                          const std::string& inLocalVersion)
{
    return ProductDefinition({inSku, inType}, "Product " + inSku, inLocalVersion, "");
}

std::string ManagerTest::Entry(const std::string& inSku, const std::string& inId, const std::string& inFile,
                               const std::string& inContent, const std::string& inExtra) const
{
    return R"({"product_sku": ")" + inSku + R"(", "product_id": ")" + inId + R"(", "permalink": ")" +
           mServer.Url("/files/" + inFile) + R"(", "version": ")" + kLatest +
           R"(", "resources_site_link": "https://example/site", "size": ")" + std::to_string(inContent.size()) +
           R"(", "checksum": ")" + Md5Of(inContent) + "\"" + inExtra + "}";
}

void ManagerTest::ServeResources(const std::string& inType, const std::vector<std::string>& inSkus,
                                 const std::vector<std::string>& inEntries)
{
    std::string skus;
    for (const std::string& sku : inSkus)
        skus += (skus.empty() ? "" : "%3B") + sku;
    std::string entries;
    for (const std::string& entry : inEntries)
        entries += (entries.empty() ? "" : ", ") + entry;
    mServer.Serve("/api/resources/" + inType + "/" + skus + "/linux/latest",
                  LoopbackServer::Route{200, R"({"resources": [)" + entries + "]}"});
}

void ManagerTest::AddServedProduct(const std::string& inSku, const std::string& inFile, const std::string& inContent,
                                   const std::string& inLocalVersion)
{
    mServer.Serve("/files/" + inFile, LoopbackServer::Route{200, inContent});
    ServeResources("soft", {inSku}, {Entry(inSku, "", inFile, inContent)});
    mManager.AddProduct(Definition(inSku, "soft", inLocalVersion));
}

std::vector<std::string> ManagerTest::RequestedPaths(const std::string& inPrefix) const
{
    std::vector<std::string> paths;
    for (const LoopbackServer::Request& request : mServer.Requests())
        if (request.mUri.rfind(inPrefix, 0) == 0)
            paths.push_back(request.mUri);
    return paths;
}

ProductState ManagerTest::StateOf(const std::string& inSku) const
{
    return RecordOf(inSku).mState.load();
}

const Installer& ManagerTest::RecordOf(const std::string& inSku) const
{
    const ProductInfo* info = mManager.FindProduct({inSku, "soft"});
    if (info == nullptr)
        throw std::logic_error("no product " + inSku);
    return info->mInstaller;
}

void ManagerTest::FinishDownload(const std::string& inSku)
{
    const BackgroundDownloader& downloader = *mManager.FindProduct({inSku, "soft"})->mDownloader;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((downloader.GetStatus() == DownloadStatus::Idle || downloader.GetStatus() == DownloadStatus::Downloading) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mManager.ProcessProducts();
}

void ManagerTest::WaitForInstallResult()
{
    const std::size_t before = mEvents.mFinished.size();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (mEvents.mFinished.size() == before && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        mManager.ProcessInstallResults();
    }
}
} // namespace Brevoni::UpdateManager::Testing
