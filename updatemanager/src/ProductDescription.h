#pragma once

#include "updatemanager/src/ProductDefinition.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::UpdateManager
{
// A product's definition together with what the resource server publishes about
// its latest release. Copied by value.
struct ProductDescription : ProductDefinition
{
    ProductDescription() = default;
    explicit ProductDescription(const ProductDefinition& inDefinition);

    // Fills the description from one entry of a resource-server reply. False when
    // the entry is another product's or cannot be read; every required member is
    // read before anything changes, so a rejected entry leaves the description as
    // it was.
    bool AddResourceServerInfo(const boost::property_tree::ptree& inEntry);

    // Whether the latest release can run on this computer.
    bool IsPlatformSupported() const;

    std::string mLatestVersion;
    std::string mPermalink;
    std::string mProductPage;
    std::string mReleaseNotesUrl;
    std::string mPlatformMinVersion;
    std::string mPlatformMaxVersion;
    std::string mPlatformDisplayVersion;
    bool mIs64BitOnly = false;
    std::uint64_t mSize = 0;
    std::string mChecksum;

private:
    bool ComputeIs64BitOnly(const std::string& inVersion) const;
    std::string WriteReleaseNotes(const std::string& inHtml) const;
};

// Debug dump of one product on the "update_manager" channel.
void LogProductData(const std::string& inName, const std::string& inUrl, const std::string& inSku,
                    const std::string& inType, const std::string& inLocalVersion, const std::string& inLatestVersion,
                    const std::string& inInstallerFile, const std::string& inStatus);
} // namespace Brevoni::UpdateManager
