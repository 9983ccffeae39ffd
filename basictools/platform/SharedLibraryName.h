#pragma once

#include <string>

namespace Brevoni::Platform
{
// The file name the platform gives the shared library built from inBaseName
// ("engine" is "libengine.so").
std::string GetSharedLibraryFileName(const std::string& inBaseName);
} // namespace Brevoni::Platform
