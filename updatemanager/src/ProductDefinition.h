#pragma once

#include "updatemanager/src/ProductKey.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager
{
// What the updater's caller or the scanner definition says about a product.
struct ProductDefinition
{
    ProductDefinition() = default;
    ProductDefinition(ProductKey inKey, std::string inName, std::string inLocalVersion,
                      std::string inDestinationFolder);

    ProductKey mKey;
    std::string mName;
    std::string mLocalVersion;
    std::vector<std::string> mUninstallers;
    bool mHasUninstaller = false;
    std::string mUninstallerMinVersion;
    std::uint32_t mUninstallerIndex = 0;
    std::string mDestinationFolder;
    bool mGetResources = true;
    boost::property_tree::ptree mProperties;
};
} // namespace Brevoni::UpdateManager
