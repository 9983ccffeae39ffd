#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One extra file travelling with a preset in a bundle.
struct FileToImport
{
    std::wstring mPath;
    // The file's bytes.
    std::string mData;
};
} // namespace Brevoni::JuceBrevoniLib
