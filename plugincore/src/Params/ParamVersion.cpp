#include "Params/ParamVersion.h"

#include <cstdlib>

namespace Brevoni::WrapperLib
{
namespace
{
// atoi's reading without its undefined behaviour on overflow: the value saturates.
int32_t ReadNumber(const std::string& inText, size_t inStart)
{
    if (inStart >= inText.size())
        return 0;
    const long long value = std::strtoll(inText.c_str() + inStart, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
} // namespace

ParamVersion ParseVersion(const std::string& inText)
{
    ParamVersion version;
    version.mMajor = ReadNumber(inText, 0);
    const size_t firstDot = inText.find('.');
    if (firstDot == std::string::npos)
        return version;
    version.mMinor = ReadNumber(inText, firstDot + 1);
    const size_t secondDot = inText.find('.', firstDot + 1);
    if (secondDot != std::string::npos)
        version.mPatch = ReadNumber(inText, secondDot + 1);
    return version;
}
} // namespace Brevoni::WrapperLib
