#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The name of the sub-folder that holds the user's own presets of parameter blocks,
// beside the factory ones.
std::wstring GetUserFolderPath();
} // namespace Brevoni::JuceBrevoniLib
