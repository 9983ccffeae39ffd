#include "updatemanager/src/ConfirmFile.h"

#include "basictools/CLog.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <fstream>
#include <optional>
#include <system_error>

namespace Brevoni::UpdateManager
{
namespace fs = std::filesystem;

namespace
{
const char* const kChannel = "update_manager";

// Parses the side file; nothing when it cannot be opened or parsed, after logging
// why when inLogErrors is set.
std::optional<boost::property_tree::ptree> ReadConfirmTree(const fs::path& inConfirmFile, bool inLogErrors)
{
    std::ifstream stream(inConfirmFile, std::ios::in | std::ios::binary);
    if (!stream)
    {
        if (inLogErrors)
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kError, "Error reading confirm file " << inConfirmFile.string());
        return std::nullopt;
    }
    try
    {
        boost::property_tree::ptree tree;
        boost::property_tree::read_json(stream, tree);
        return tree;
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        if (inLogErrors)
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                        "Error reading confirm file " << inConfirmFile.string() << "(" << error.message() << ")");
        return std::nullopt;
    }
}
} // namespace

fs::path GetConfirmFilePath(const fs::path& inDownloadFile)
{
    fs::path confirm = inDownloadFile;
    confirm += ".confirm";
    return confirm;
}

std::string GetFileNameExtension(const fs::path& inFile)
{
    const std::string name = inFile.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool WriteConfirmFile(const fs::path& inDownloadFile, std::uint64_t inSize, const std::string& inChecksum,
                      const std::string& inExtension)
{
    boost::property_tree::ptree tree;
    tree.put("size", std::to_string(inSize));
    tree.put("checksum", inChecksum);
    tree.put("extension", inExtension);

    const fs::path confirm = GetConfirmFilePath(inDownloadFile);
    fs::path temporary = confirm;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream stream(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
        try
        {
            if (stream)
                boost::property_tree::write_json(stream, tree);
        }
        catch (const boost::property_tree::json_parser_error&)
        {
            stream.setstate(std::ios::failbit);
        }
        stream.close();
        if (!stream)
        {
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kError, "Failed to write confirm file " << confirm.string());
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, confirm, error);
    if (error)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    "Failed to write confirm file " << confirm.string() << "(" << error.message() << ")");
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::uint64_t ReadConfirmedSize(const fs::path& inConfirmFile)
{
    const std::optional<boost::property_tree::ptree> tree = ReadConfirmTree(inConfirmFile, true);
    if (!tree)
        return 0;
    return tree->get_optional<std::uint64_t>("size").value_or(0);
}

std::string GetPackageExtension(const fs::path& inDownloadFile)
{
    const std::string own = GetFileNameExtension(inDownloadFile);
    const std::optional<boost::property_tree::ptree> tree = ReadConfirmTree(GetConfirmFilePath(inDownloadFile), false);
    if (!tree)
        return own;
    const std::string recorded = tree->get<std::string>("extension", "");
    return recorded.empty() ? own : recorded;
}
} // namespace Brevoni::UpdateManager
