#include "StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Brevoni
{
namespace
{
bool IsSeparator(char inCharacter)
{
    return inCharacter == '/' || inCharacter == '\\';
}

void RemoveTrailingSeparators(std::string& ioPath)
{
    while (!ioPath.empty() && IsSeparator(ioPath.back()))
        ioPath.pop_back();
}

int AutomaticDecimals(float inValue)
{
    const float magnitude = std::fabs(inValue);
    if (inValue == 0.0f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}
} // namespace

bool ReplaceAll(std::string& ioText, std::string_view inSearch, std::string_view inReplacement)
{
    if (inSearch.empty())
        return false;
    bool replaced = false;
    for (std::size_t position = ioText.find(inSearch); position != std::string::npos;
         position = ioText.find(inSearch, position + inReplacement.size()))
    {
        ioText.replace(position, inSearch.size(), inReplacement);
        replaced = true;
    }
    return replaced;
}

std::string ReplaceAllOccurrences(std::string inText, std::string_view inSearch, std::string_view inReplacement)
{
    ReplaceAll(inText, inSearch, inReplacement);
    return inText;
}

std::string ExpandConstants(const std::string& inText, const ConstantMap& inConstants)
{
    if (const auto whole = inConstants.find(inText); whole != inConstants.end())
        return whole->second;

    std::string expanded = inText;
    bool replaced = false;
    for (const auto& [name, value] : inConstants)
        replaced |= ReplaceAll(expanded, name, value);

    if (replaced)
    {
        if (const auto whole = inConstants.find(expanded); whole != inConstants.end())
            return whole->second;
    }
    return expanded;
}

std::vector<std::string> SplitString(const std::string& inText, const std::string& inDelimiter, bool inWholeString)
{
    std::vector<std::string> pieces;
    if (inWholeString)
    {
        if (inDelimiter.empty())
            return {inText};
        std::size_t position = inText.rfind(inDelimiter, 0) == 0 ? inDelimiter.size() : 0;
        for (;;)
        {
            const std::size_t next = inText.find(inDelimiter, position);
            if (next == std::string::npos)
            {
                pieces.push_back(inText.substr(position));
                return pieces;
            }
            pieces.push_back(inText.substr(position, next - position));
            position = next + inDelimiter.size();
        }
    }

    std::size_t start = inText.find_first_not_of(inDelimiter);
    while (start != std::string::npos)
    {
        const std::size_t end = inText.find_first_of(inDelimiter, start);
        pieces.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : inText.find_first_not_of(inDelimiter, end);
    }
    return pieces;
}

std::string GetParentFolder(const std::string& inPath)
{
    std::string folder = inPath;
    for (char& character : folder)
    {
        if (character == '\\')
            character = '/';
    }
    RemoveTrailingSeparators(folder);
    const std::size_t last = folder.rfind('/');
    if (last == std::string::npos)
        return {};
    folder.erase(last);
    RemoveTrailingSeparators(folder);
    return folder;
}

void UpperCaseDriveLetter(std::string& ioPath)
{
    if (ioPath.size() >= 3 && ioPath[1] == ':' && IsSeparator(ioPath[2]) && ioPath[0] >= 'a' && ioPath[0] <= 'z')
        ioPath[0] = static_cast<char>(ioPath[0] - 'a' + 'A');
}

bool GetKnownFolderPath(Platform::KnownFolder inFolder, std::string& outPath)
{
    return Platform::GetKnownFolder(inFolder, outPath);
}

int NormalizedToDiscreteIndex(float inValue, int inCount)
{
    if (inCount < 1)
        return 0;
    // Clamp before converting: a value far out of range (or NaN) must not reach the
    // float-to-int conversion.
    const double scaled = static_cast<double>(inCount) * inValue;
    if (!(scaled >= 1.0))
        return 0;
    if (scaled >= inCount)
        return inCount - 1;
    return static_cast<int>(scaled);
}

std::string FloatToStringWithPrecision(float inValue, int inDecimals)
{
    const int decimals = inDecimals < 0 ? AutomaticDecimals(inValue) : inDecimals;
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    if (!std::isfinite(rounded))
        rounded = inValue;
    if (std::fabs(rounded) < 0x1p-52)
        rounded = 0.0;

    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, rounded);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, rounded);
    return text;
}

bool IsIntegerString(std::string_view inText)
{
    std::string_view digits = inText;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    const auto isDigit = [](char inCharacter) { return inCharacter >= '0' && inCharacter <= '9'; };
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit);
}

bool IsValidConfigName(std::string_view inName, int inMaxLength, std::string& outMessage)
{
    static constexpr std::string_view kAllowed
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    if (static_cast<long long>(inName.size()) > inMaxLength)
    {
        outMessage = "The name's length cannot exceed " + std::to_string(inMaxLength) + " characters";
        return false;
    }
    if (inName.empty())
    {
        outMessage = "Please enter a name for this config";
        return false;
    }
    if (inName.find_first_not_of(kAllowed) != std::string_view::npos)
    {
        outMessage = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    return true;
}
} // namespace Brevoni
