#include "updatemanager/src/ProductDescription.h"

#include "basictools/CLog.h"
#include "updatemanager/src/VersionNumber.h"
#include "updatemanager/src/system/SystemVersion.h"

#include "basictools/Resources.h"

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace Brevoni::UpdateManager
{
namespace
{
const char* const kChannel = "description";
const char* const kContext = "Brevoni::UpdateManager::ProductDescription::AddResourceServerInfo";

std::optional<bool> ReadBoolean(const boost::property_tree::ptree& inTree, const std::string& inKey)
{
    const std::string text = inTree.get<std::string>(inKey, "");
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

// The whole text as an unsigned decimal number, else 0.
std::uint64_t ReadSize(const std::string& inText)
{
    if (inText.empty())
        return 0;
    std::uint64_t size = 0;
    for (const char c : inText)
    {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (size > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return 0;
        size = size * 10 + digit;
    }
    return size;
}

std::vector<std::string> SplitAtDots(const std::string& inText)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t dot = inText.find('.'); dot != std::string::npos; dot = inText.find('.', begin))
    {
        parts.push_back(inText.substr(begin, dot - begin));
        begin = dot + 1;
    }
    parts.push_back(inText.substr(begin));
    return parts;
}

// A platform version part: leading blanks, one optional sign, then digits up to
// the first other character; its low 16 bits. Nothing when no digit starts it or
// the number does not fit 32 bits.
std::optional<std::uint16_t> ReadPlatformPart(const std::string& inPart)
{
    std::size_t i = inPart.find_first_not_of(" \t");
    if (i == std::string::npos)
        return std::nullopt;
    const bool negative = inPart[i] == '-';
    if (inPart[i] == '-' || inPart[i] == '+')
        ++i;
    if (i == inPart.size() || std::isdigit(static_cast<unsigned char>(inPart[i])) == 0)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < inPart.size() && std::isdigit(static_cast<unsigned char>(inPart[i])) != 0; ++i)
    {
        value = value * 10 + static_cast<std::uint64_t>(inPart[i] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    const auto number = static_cast<std::uint32_t>(negative ? 0 - value : value);
    return static_cast<std::uint16_t>(number & 0xFFFF);
}

struct PlatformVersion
{
    std::uint16_t major;
    std::uint16_t minor;
    std::uint16_t servicePack;
};

std::optional<PlatformVersion> ReadMinimum(const std::string& inText)
{
    const std::vector<std::string> parts = SplitAtDots(inText);
    std::array<std::uint16_t, 3> values{};
    for (std::size_t index = 0; index < values.size() && index < parts.size(); ++index)
    {
        const std::optional<std::uint16_t> value = ReadPlatformPart(parts[index]);
        if (!value)
            return std::nullopt;
        values[index] = *value;
    }
    return PlatformVersion{values[0], values[1], values[2]};
}

// The first version that is too new: a limit of 6.1 admits every 6.1 service
// pack, one of 6.1.1 admits up to service pack 1.
std::optional<PlatformVersion> ReadFirstRefused(const std::string& inText)
{
    const std::vector<std::string> parts = SplitAtDots(inText);
    std::array<std::uint16_t, 3> values{0xFFFF, 0xFFFF, 0xFFFF};
    for (std::size_t index = 0; index < values.size() && index < parts.size(); ++index)
    {
        const std::optional<std::uint16_t> value = ReadPlatformPart(parts[index]);
        if (!value)
            return std::nullopt;
        values[index] = index == 2 ? static_cast<std::uint16_t>(*value + 1) : *value;
    }
    return PlatformVersion{values[0], values[1], values[2]};
}

bool IsAtLeast(const PlatformVersion& inVersion)
{
    return IsSystemVersionAtLeast(inVersion.major, inVersion.minor, inVersion.servicePack);
}
} // namespace

ProductDescription::ProductDescription(const ProductDefinition& inDefinition)
    : ProductDefinition(inDefinition)
{
}

bool ProductDescription::AddResourceServerInfo(const boost::property_tree::ptree& inEntry)
{
    try
    {
        const std::string productSku = inEntry.get<std::string>("product_sku");
        const std::string productId = inEntry.get<std::string>("product_id", "");
        if (productSku != mKey.sku && productId != mKey.sku)
            return false;

        const std::string name = mName.empty() ? inEntry.get<std::string>("name") : mName;
        const std::string permalink = inEntry.get<std::string>("permalink");
        const std::string version = inEntry.get<std::string>("version");
        std::string productPage = inEntry.get<std::string>("links.product_page.href", "");
        if (productPage.empty())
            productPage = inEntry.get<std::string>("resources_site_link");

        const std::string releaseNotes = inEntry.get<std::string>("release_notes_html", "");
        const std::string releaseNotesUrl = releaseNotes.empty() ? std::string() : WriteReleaseNotes(releaseNotes);

        mPlatformMinVersion = inEntry.get<std::string>("platform_min_version", "");
        mPlatformMaxVersion = inEntry.get<std::string>("platform_max_version", "");
        mPlatformDisplayVersion = inEntry.get<std::string>("platform_display_version", "");
        mIs64BitOnly = ComputeIs64BitOnly(version);
        if (mIs64BitOnly && mPlatformDisplayVersion.find("64") == std::string::npos)
            mPlatformDisplayVersion += " 64 bit";
        mSize = ReadSize(inEntry.get<std::string>("size", ""));
        mChecksum = inEntry.get<std::string>("checksum", "");

        mName = name;
        mPermalink = permalink;
        mLatestVersion = version;
        mProductPage = productPage;
        mReleaseNotesUrl = releaseNotesUrl;
        return true;
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError, kContext << "Parse error: " << error.what());
        return false;
    }
}

bool ProductDescription::ComputeIs64BitOnly(const std::string& inVersion) const
{
    if (ReadBoolean(mProperties, "64bit_only").value_or(false))
        return true;
    const std::string first64BitOnly = mProperties.get<std::string>("first_64bit_only", "");
    if (first64BitOnly.empty())
        return false;
    return ParseVersionNumber(inVersion) >= ParseVersionNumber(first64BitOnly);
}

std::string ProductDescription::WriteReleaseNotes(const std::string& inHtml) const
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(Resources::GetInstance()->GetResourcesFolder()) / "temp";
    const std::string fileName = mKey.type + "_" + mKey.sku + ".html";
    // The name comes from the caller's product key: it must stay inside the folder.
    if (fileName.find('/') != std::string::npos)
        return {};
    try
    {
        if (!fs::exists(folder.parent_path()))
            return {};
        if (!fs::exists(folder))
            fs::create_directory(folder);

        const fs::path file = folder / fileName;
        fs::path temporary = file;
        temporary += ".tmp";
        {
            std::ofstream stream(temporary, std::ios::out | std::ios::trunc);
            if (!stream)
                return {};
            stream << inHtml;
            if (!stream.flush())
            {
                stream.close();
                fs::remove(temporary);
                return {};
            }
        }
        fs::rename(temporary, file);
        return "file://" + fs::absolute(file).string();
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG_PLAIN(kChannel, CLog::kError,
                          kContext << error.what() << CLog::NamedValue("dest_dir", folder.string()));
        return {};
    }
}

bool ProductDescription::IsPlatformSupported() const
{
    if (mIs64BitOnly && !IsSystem64Bit())
        return false;

    bool supported = true;
    if (!mPlatformMinVersion.empty())
    {
        const std::optional<PlatformVersion> minimum = ReadMinimum(mPlatformMinVersion);
        if (!minimum)
            return false;
        supported = IsAtLeast(*minimum);
    }
    if (!mPlatformMaxVersion.empty())
    {
        const std::optional<PlatformVersion> firstRefused = ReadFirstRefused(mPlatformMaxVersion);
        if (!firstRefused)
            return false;
        supported = supported && !IsAtLeast(*firstRefused);
    }
    return supported;
}

void LogProductData(const std::string& inName, const std::string& inUrl, const std::string& inSku,
                    const std::string& inType, const std::string& inLocalVersion, const std::string& inLatestVersion,
                    const std::string& inInstallerFile, const std::string& inStatus)
{
    BREVONI_LOG_PLAIN("update_manager", CLog::kDebug,
                      "Data for " << inName << ":"
                                  << "\n  URL:            " << inUrl << "\n  SKU:            " << inSku
                                  << "\n  Type:           " << inType << "\n  Local version:  " << inLocalVersion
                                  << "\n  Latest Version: " << inLatestVersion
                                  << "\n  Installer File: " << inInstallerFile << "\n  Status:         " << inStatus);
}
} // namespace Brevoni::UpdateManager
