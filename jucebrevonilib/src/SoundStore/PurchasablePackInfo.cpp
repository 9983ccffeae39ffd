#include "SoundStore/PurchasablePackInfo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    std::stringstream stream(inText);
    std::string part;
    while (std::getline(stream, part, inSeparator))
        parts.push_back(part);
    return parts;
}
} // namespace

std::string PurchasablePackInfo::EncodeParents(const std::vector<Parent>& inParents)
{
    std::string text;
    for (const auto& [id, name] : inParents)
        text += (text.empty() ? "" : ";") + std::to_string(id) + "," + name;
    return text;
}

std::vector<PurchasablePackInfo::Parent> PurchasablePackInfo::DecodeParents(const std::string& inText)
{
    std::vector<Parent> parents;
    for (const std::string& part : Split(inText, ';'))
    {
        const std::vector<std::string> fields = Split(part, ',');
        if (fields.empty())
            continue;
        const int id = static_cast<int>(std::strtol(fields[0].c_str(), nullptr, 10));
        parents.emplace_back(id, fields.size() >= 2 ? fields[1] : std::string());
    }
    std::stable_sort(parents.begin(), parents.end(),
                     [](const Parent& inA, const Parent& inB) { return inA.second < inB.second; });
    return parents;
}

std::string PurchasablePackInfo::GetIconPath() const
{
    const std::string folder = mIconsFolder.empty() ? std::string() : mIconsFolder + "/";
    const std::string own = folder + std::to_string(mProductId) + ".png";
    std::error_code error;
    return std::filesystem::exists(own, error) ? own : folder + "default.png";
}
} // namespace Brevoni::JuceBrevoniLib
