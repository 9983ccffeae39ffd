#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The current concert's name as the concert index "project_info.xml" at inPath names
// it (rootnode > current [name]); empty when the file is missing, names none or is
// corrupt, which is logged.
std::string ReadCurrentConcertName(const std::string& inPath);
} // namespace Brevoni::JuceBrevoniLib
