#include "Preset/WideText.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& ioText, char32_t inCode)
{
    if (inCode > 0x10FFFF || (inCode >= 0xD800 && inCode <= 0xDFFF))
        inCode = kReplacement;
    if (inCode < 0x80)
    {
        ioText.push_back(static_cast<char>(inCode));
        return;
    }
    const int extraBytes = inCode < 0x800 ? 1 : (inCode < 0x10000 ? 2 : 3);
    static constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    ioText.push_back(static_cast<char>(kLeadMarks[extraBytes] | (inCode >> (6 * extraBytes))));
    for (int shift = 6 * (extraBytes - 1); shift >= 0; shift -= 6)
        ioText.push_back(static_cast<char>(0x80 | ((inCode >> shift) & 0x3F)));
}
} // namespace

std::string WideToUtf8(const std::wstring& inText)
{
    std::string result;
    for (wchar_t character : inText)
        AppendUtf8(result, static_cast<char32_t>(character));
    return result;
}

std::wstring Utf8ToWide(const std::string& inText)
{
    std::wstring result;
    size_t index = 0;
    while (index < inText.size())
    {
        const auto lead = static_cast<unsigned char>(inText[index++]);
        int extraBytes = lead < 0x80 ? 0 : (lead >= 0xF0 && lead < 0xF8) ? 3 : (lead >= 0xE0) ? 2 : (lead >= 0xC0) ? 1 : -1;
        if (lead >= 0xF8)
            extraBytes = -1;
        if (extraBytes < 0)
        {
            result.push_back(static_cast<wchar_t>(kReplacement));
            continue;
        }
        char32_t code = extraBytes == 0 ? lead : (lead & (0x3F >> extraBytes));
        bool valid = true;
        for (int byte = 0; byte < extraBytes; ++byte)
        {
            if (index >= inText.size() || (static_cast<unsigned char>(inText[index]) & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(inText[index++]) & 0x3F);
        }
        result.push_back(static_cast<wchar_t>(valid ? code : kReplacement));
    }
    return result;
}
} // namespace Brevoni::JuceBrevoniLib
