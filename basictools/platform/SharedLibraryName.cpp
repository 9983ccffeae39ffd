#include "SharedLibraryName.h"

namespace Brevoni::Platform
{
std::string GetSharedLibraryFileName(const std::string& inBaseName)
{
    return "lib" + inBaseName + ".so";
}
} // namespace Brevoni::Platform
