#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One extra file to carry in a bundle: where it is read from and where it goes
// inside the bundle.
struct FileToExport
{
    std::string mSourcePath;
    std::wstring mPathInBundle;
};
} // namespace Brevoni::JuceBrevoniLib
