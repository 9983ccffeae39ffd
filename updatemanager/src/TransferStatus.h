#pragma once

#include <cstdint>

namespace Brevoni::UpdateManager
{
// Outcome of the HttpClient's current request. The values are those the download
// task and the resource-server query act upon; 2 is not used.
enum class TransferStatus : std::int32_t
{
    UnderWay = 0,
    Complete = 1,
    RequestFailed = 3,
    Interrupted = 4,
    ConnectionFailed = 5
};
} // namespace Brevoni::UpdateManager
