#include "PresetBrowser/search/SmartFilledIcon.h"

#include <filesystem>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kImageKey = "bg-image";
}

void SmartFilledIcon::OnItemRefreshed(FilterItem& ioItem, const std::string& inName, bool /*inOn*/,
                                      bool /*inAvailable*/)
{
    if (ioItem.GetBackgroundImagePath() == inName)
        return;
    std::error_code error;
    if (!inName.empty() && std::filesystem::is_regular_file(inName, error) && ioItem.AddImage(kImageKey, inName, false))
    {
        ioItem.SetImage(kImageKey);
        return;
    }
    // Items are reused by refills: the picture of the item's last value goes with it.
    ioItem.RemoveNamedImage(kImageKey);
}
} // namespace Brevoni::JuceBrevoniLib
