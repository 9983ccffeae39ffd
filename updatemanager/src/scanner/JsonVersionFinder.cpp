#include "updatemanager/src/scanner/JsonVersionFinder.h"

#include "basictools/CLog.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

namespace Brevoni::UpdateManager
{
namespace
{
const char* const kChannel = "update_manager";

void LogBadFile(const std::filesystem::path& inPath, const std::string& inReason)
{
    BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning,
                "Bad json syntax in file '" << inPath.string() << "': " << inReason);
}
} // namespace

bool JsonVersionFinder::FindVersion(std::string& ioVersion, bool& outFound) const
{
    outFound = PathExists();
    if (!outFound)
        return false;
    try
    {
        boost::property_tree::ptree tree;
        boost::property_tree::read_json(mPath.string(), tree);
        ioVersion = tree.get<std::string>("version");
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        LogBadFile(mPath, error.message());
        return false;
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        LogBadFile(mPath, error.what());
        return false;
    }
    if (ioVersion.empty())
        return false;
    BREVONI_LOG(kChannel, ::Brevoni::CLog::kDebug,
                "JsonVersion: Found version " << ioVersion << " for item " << mPath.string());
    return true;
}
} // namespace Brevoni::UpdateManager
