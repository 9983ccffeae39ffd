#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Paths travel through archives as UTF-8; in memory they are wide. Bytes that are
// not UTF-8 decode to U+FFFD rather than failing the whole archive.
std::string WideToUtf8(const std::wstring& inText);
std::wstring Utf8ToWide(const std::string& inText);
} // namespace Brevoni::JuceBrevoniLib
