#pragma once

#include "updatemanager/src/BackgroundDownloader.h"
#include "updatemanager/src/Installer.h"
#include "updatemanager/src/ProductDescription.h"

#include <memory>

namespace Brevoni::UpdateManager
{
// Everything the update manager keeps about one product. The installer record's
// address is handed to the install thread, so an entry never moves once made.
struct ProductInfo
{
    explicit ProductInfo(const ProductDefinition& inDefinition)
        : mDescription(inDefinition)
    {
    }

    ProductDescription mDescription;
    Installer mInstaller;
    std::shared_ptr<BackgroundDownloader> mDownloader = std::make_shared<BackgroundDownloader>();
};
} // namespace Brevoni::UpdateManager
