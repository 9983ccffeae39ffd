#pragma once

#include "updatemanager/src/EventSource.h"
#include "updatemanager/src/ProductDefinition.h"
#include "updatemanager/src/ProductInfo.h"
#include "updatemanager/src/ProductKey.h"
#include "updatemanager/src/SSLContextInitializer.h"
#include "updatemanager/src/UpdateEvents.h"
#include "updatemanager/src/scanner/Scanner.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager
{
// The update library's front: keeps the products it is told about, asks the
// resource server for their latest releases, and moves each product through its
// states as its owner polls it. Downloads run on each product's downloader and
// installs on the install thread; neither calls back: the owner's periodic
// ProcessProducts and ProcessInstallResults turn what they did into states and
// events. Everything here, events included, runs on the owner's thread.
class UpdateManager : public EventSource<ProductListChangedEvent>,
                      public EventSource<ProductChangedEvent>,
                      public EventSource<DownloadProgressEvent>,
                      public EventSource<InstallFinishedEvent>,
                      public SSLContextInitializer
{
public:
    using Products = std::map<ProductKey, ProductInfo>;

    // Bit of LaunchDownload's flags: start afresh whatever the product's state.
    static constexpr std::uint32_t kForceDownload = 1;

    // An empty scanner definition path leaves the scanner empty: every product then
    // comes from the caller.
    UpdateManager(const std::string& inScannerDefinitionPath, const std::string& inServer);
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    using EventSource<ProductListChangedEvent>::AddListener;
    using EventSource<ProductChangedEvent>::AddListener;
    using EventSource<DownloadProgressEvent>::AddListener;
    using EventSource<InstallFinishedEvent>::AddListener;
    using EventSource<ProductListChangedEvent>::RemoveListener;
    using EventSource<ProductChangedEvent>::RemoveListener;
    using EventSource<DownloadProgressEvent>::RemoveListener;
    using EventSource<InstallFinishedEvent>::RemoveListener;

    // Registers the product or updates its definition, asks the server about it and
    // computes its state.
    void AddProduct(const ProductDefinition& inDefinition);

    // Reads the product's definition again (a fresh scan when the scanner knows it),
    // asks the server again and recomputes its state; false for an unknown product.
    bool RefreshProduct(const ProductKey& inKey);

    // Merges the definitions into the products and asks the server about those that
    // want resources, one request per product type.
    void ProcessProductInfo(const std::vector<ProductDefinition>& inDefinitions);

    // Where a download of the address is saved: the download folder and the address's
    // file name. Empty, logged, when the address gives no usable file name.
    std::filesystem::path GetDownloadFilePath(const std::string& inUrl) const;

    // One polling pass over the products: download outcomes, validation of what lies
    // on disk, hand-over of scheduled installs.
    void ProcessProducts();

    // Takes back the jobs the install thread has finished. The first call starts the
    // install thread.
    void ProcessInstallResults();

    bool LaunchDownload(const ProductKey& inKey, std::uint32_t inFlags);
    bool StopDownload(const ProductKey& inKey);
    // Stops the download and deletes what it left on disk. Refused while the install
    // thread has the product's record: the file may be the installer it runs.
    bool CancelDownload(const ProductKey& inKey);

    // Schedules the installer of a confirmed download for the next pass; an empty
    // destination folder keeps the definition's.
    bool LaunchInstaller(const ProductKey& inKey, bool inSilent, const std::string& inArgument,
                         const std::string& inDestinationFolder);

    const Products& GetProducts() const { return mProducts; }
    // Null for an unknown product.
    const ProductInfo* FindProduct(const ProductKey& inKey) const;
    const std::string& GetDownloadFolder() const { return mDownloadFolder; }
    const std::string& GetScannerDefinitionPath() const { return mScannerDefinitionPath; }

private:
    // Product SKUs to ask about, by type.
    using ResourceGroups = std::map<std::string, std::vector<std::string>>;

    void LoadScannerDefinition(const std::string& inPath);
    void QueryResourceServer(const ResourceGroups& inGroups);
    void ApplyResourceEntry(const std::string& inType, const boost::property_tree::ptree& inEntry);
    ProductInfo* FindProductInfo(const ProductKey& inKey);
    void UpdateLocalStates(Products::iterator inFirst, Products::iterator inLast);
    void UpdateLocalState(const ProductKey& inKey, ProductInfo& ioInfo);
    void LogLocalData() const;

    void ProcessProduct(const ProductKey& inKey, ProductInfo& ioInfo);
    // False when the product is to be skipped for this pass.
    bool PollDownload(const ProductKey& inKey, ProductInfo& ioInfo);
    void ConfirmDownload(const ProductKey& inKey, ProductInfo& ioInfo);
    void HandOverJob(ProductInfo& ioInfo, ProductState inRunning, ProductState inWaiting);
    void ReportInstallResult(Installer& ioRecord);
    bool RefuseDownload(const ProductInfo& inInfo) const;
    bool CreateDownloadFolder(const std::filesystem::path& inFolder) const;
    bool DeleteDownloadFiles(const ProductInfo& inInfo) const;

    template <typename Event>
    void Fire(const Event& inEvent)
    {
        EventSource<Event>::FireEvent(inEvent);
    }

    Scanner mScanner;
    std::string mServer;
    Products mProducts;
    std::string mScannerDefinitionPath;
    std::string mPlatform;
    std::string mDownloadFolder;
};
} // namespace Brevoni::UpdateManager
