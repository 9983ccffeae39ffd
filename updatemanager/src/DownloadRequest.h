#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::UpdateManager
{
// What BackgroundDownloader::Start is asked to fetch.
struct DownloadRequest
{
    std::string mUrl;
    std::string mDestination;
    // Expected MD5 of the file as lowercase hex text; empty when unknown.
    std::string mChecksum;
    // Expected size in bytes; 0 when unknown.
    std::int64_t mExpectedSize = 0;
    // Bytes of a partial download on disk as the caller knows them.
    std::int64_t mOffset = 0;
};
} // namespace Brevoni::UpdateManager
