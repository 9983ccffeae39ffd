#include "updatemanager/src/ProductState.h"

#include <array>

namespace Brevoni::UpdateManager
{
namespace
{
constexpr std::array<const char*, 17> kStateNames{"unknown",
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
} // namespace

const char* GetProductStateName(std::uint32_t inState)
{
    return inState < kStateNames.size() ? kStateNames[inState] : "<error state unknown>";
}
} // namespace Brevoni::UpdateManager
