#include "PotardMappingTag.h"

#include "basictools/CException.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Brevoni::MappingTools
{
PotardMappingTag::PotardMappingTag(const std::string& inTag)
    : mTag(inTag)
    , mName(inTag.substr(0, inTag.rfind('(')))
{
    if (!TakesNoParameters(mName))
        ReadParameters();
}

bool PotardMappingTag::TakesNoParameters(const std::string& inName)
{
    // Their shape is fixed; whatever follows the name is ignored.
    return inName == "PotA" || inName == "EnveloppeTime" || inName == "MixerTime" || inName == "VuMeter";
}

void PotardMappingTag::ReadParameters()
{
    const std::size_t open = mTag.rfind('(');
    if (open == std::string::npos)
        return;
    // The last character is taken for the closing parenthesis without a check:
    // tags in existing description files rely on that leniency.
    const std::size_t first = open + 1;
    const std::size_t last = mTag.size() - 1;
    const std::string parameters = first < last ? mTag.substr(first, last - first) : std::string();
    const std::size_t comma = parameters.rfind(',');
    if (comma == std::string::npos)
    {
        mOrder = ReadNumber(parameters);
        return;
    }
    mOrder = ReadNumber(parameters.substr(0, comma));
    mCenter = ReadNumber(parameters.substr(comma + 1));
}

float PotardMappingTag::ReadNumber(const std::string& inText) const
{
    // Leading blanks and a plus sign are accepted and reading stops at the first
    // character that cannot continue the number. from_chars ignores the locale a
    // host may have set, so "0.3" reads the same everywhere.
    const char* begin = inText.data();
    const char* end = begin + inText.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || !std::isfinite(value))
        BREVONI_THROW("Not well formed mapping tag " + mTag
                      + " - Expected: Type(Order,Center), where order is a float and type can be "
                        "X,InvX,Exp,BipolarExp,BipolarX");
    return value;
}
} // namespace Brevoni::MappingTools
