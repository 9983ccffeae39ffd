#include "updatemanager/src/scanner/Placeholders.h"

#include "updatemanager/src/system/InstallFolders.h"

#include <array>
#include <utility>

namespace Brevoni::UpdateManager
{
std::string ExpandPlaceholders(std::string inText, const PlaceholderLookup& inLookup)
{
    std::size_t position = 0;
    while (true)
    {
        const std::size_t open = inText.find('<', position);
        if (open == std::string::npos)
            break;
        const std::size_t close = inText.find('>', open + 1);
        if (close == std::string::npos)
            break;
        const std::optional<std::string> value = inLookup(inText.substr(open + 1, close - open - 1));
        if (!value)
        {
            position = close + 1;
            continue;
        }
        inText.replace(open, close - open + 1, *value);
        position = open + value->size();
    }
    return inText;
}

std::string ExpandPathMacros(const std::string& inText)
{
    static const std::array<std::pair<const char*, InstallFolder>, 4> sFolders{{
        {"pf86", InstallFolder::ProgramFiles32},
        {"pf64", InstallFolder::ProgramFiles64},
        {"data", InstallFolder::ProgramData},
        {"user", InstallFolder::Profile},
    }};
    return ExpandPlaceholders(inText,
                              [](const std::string& inName) -> std::optional<std::string>
                              {
                                  for (const auto& [name, folder] : sFolders)
                                  {
                                      std::string path;
                                      if (inName == name && GetInstallFolder(folder, path))
                                          return path;
                                  }
                                  return std::nullopt;
                              });
}

std::string ExpandProductMacros(const std::string& inText, const ProductDefinition& inProduct)
{
    return ExpandPlaceholders(inText,
                              [&](const std::string& inName) -> std::optional<std::string>
                              {
                                  if (inName == "name")
                                      return inProduct.mName;
                                  if (inName == "sku" || inName == "product_id")
                                      return inProduct.mKey.sku;
                                  if (inName == "type")
                                      return inProduct.mKey.type;
                                  // A key given twice is ambiguous and replaces nothing.
                                  if (inProduct.mProperties.count(inName) != 1)
                                      return std::nullopt;
                                  return inProduct.mProperties.find(inName)->second.data();
                              });
}
} // namespace Brevoni::UpdateManager
