#include "updatemanager/src/Urls.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cctype>

namespace Brevoni::UpdateManager
{
namespace
{
const std::string kSchemeSeparator = "://";

// Length of the scheme at the start of the text (RFC 3986: a letter, then letters,
// digits, "+", "-" or "."), or 0 when the text does not start with one and "://".
std::size_t SchemeLength(const std::string& inUrl)
{
    const std::size_t separator = inUrl.find(kSchemeSeparator);
    if (separator == 0 || separator == std::string::npos)
        return 0;
    if (std::isalpha(static_cast<unsigned char>(inUrl[0])) == 0)
        return 0;
    for (std::size_t i = 1; i < separator; ++i)
    {
        const auto c = static_cast<unsigned char>(inUrl[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return separator;
}
} // namespace

bool HasUrlScheme(const std::string& inUrl)
{
    return SchemeLength(inUrl) > 0;
}

std::string WithDefaultScheme(const std::string& inUrl)
{
    return HasUrlScheme(inUrl) ? inUrl : "https://" + inUrl;
}

bool IsHttpUrl(const std::string& inUrl)
{
    const std::string url = WithDefaultScheme(inUrl);
    return boost::algorithm::istarts_with(url, "http://") || boost::algorithm::istarts_with(url, "https://");
}

bool IsSecureUrl(const std::string& inUrl)
{
    return boost::algorithm::istarts_with(WithDefaultScheme(inUrl), "https://");
}

std::string UrlForLog(const std::string& inUrl)
{
    const std::size_t schemeLength = SchemeLength(inUrl);
    const std::size_t authorityStart = schemeLength > 0 ? schemeLength + kSchemeSeparator.size() : 0;
    std::size_t authorityEnd = inUrl.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = inUrl.size();

    std::size_t hostStart = authorityStart;
    const std::size_t at = inUrl.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at != std::string::npos && at >= authorityStart && at < authorityEnd)
        hostStart = at + 1;

    std::size_t pathEnd = inUrl.find_first_of("?#", authorityEnd);
    if (pathEnd == std::string::npos)
        pathEnd = inUrl.size();

    return inUrl.substr(0, authorityStart) + inUrl.substr(hostStart, pathEnd - hostStart);
}

std::string TargetForLog(const std::string& inTarget)
{
    return inTarget.substr(0, inTarget.find_first_of("?#"));
}

std::string GetDownloadFileName(const std::string& inUrl)
{
    std::size_t pathStart = 0;
    if (const std::size_t schemeLength = SchemeLength(inUrl); schemeLength > 0)
    {
        pathStart = inUrl.find_first_of("/?#", schemeLength + kSchemeSeparator.size());
        if (pathStart == std::string::npos)
            return {};
    }
    // Neither the query (a signed link's token) nor the fragment names the file.
    const std::string rest = inUrl.substr(pathStart, inUrl.find_first_of("?#", pathStart) - pathStart);

    const std::size_t end = rest.find_last_not_of('/');
    if (end == std::string::npos)
        return {};
    const std::size_t slash = rest.rfind('/', end);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = rest.substr(start, end + 1 - start);
    if (name == "." || name == ".." || name.find('\\') != std::string::npos)
        return {};
    return name;
}
} // namespace Brevoni::UpdateManager
