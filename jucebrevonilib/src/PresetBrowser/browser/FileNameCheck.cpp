#include "PresetBrowser/browser/FileNameCheck.h"

#include <algorithm>
#include <array>
#include <locale>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<std::string_view, 22> kReservedNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool IsReservedName(const std::string& inName)
{
    const std::locale locale;
    std::string upper = inName;
    for (char& character : upper)
        character = std::toupper(character, locale);
    return std::find(kReservedNames.begin(), kReservedNames.end(), upper) != kReservedNames.end();
}

bool IsForbiddenCharacter(char inCharacter)
{
    const auto code = static_cast<unsigned char>(inCharacter);
    return code < 0x20 || code == 0x7F || inCharacter == '/' || inCharacter == '\\';
}

bool IsBlankOrPeriod(char inCharacter)
{
    return inCharacter == ' ' || inCharacter == '.';
}
} // namespace

bool IsValidFileName(const std::string& inName)
{
    if (inName.empty() || IsReservedName(inName))
        return false;
    if (IsBlankOrPeriod(inName.front()) || IsBlankOrPeriod(inName.back()))
        return false;
    return std::none_of(inName.begin(), inName.end(), IsForbiddenCharacter);
}
} // namespace Brevoni::JuceBrevoniLib
