#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The folder (absolute, ending with "/") of the resource search that holds
// inRelativePath. A file that only the working directory holds does not count: what
// the interface loads must not depend on where the host was started.
bool FindResourceFolder(const std::string& inRelativePath, std::string& outFolder, bool inWarnIfMissing);
} // namespace Brevoni::JuceBrevoniLib
