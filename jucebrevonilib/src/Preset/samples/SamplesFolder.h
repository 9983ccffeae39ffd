#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The samples folder of an instrument (by its full display name; empty for the root
// of all instruments): under ProgramData when the product's samples live there,
// otherwise beside the plug-in. Created when missing.
std::string GetSamplesFolder(const std::string& inInstrumentName);
} // namespace Brevoni::JuceBrevoniLib
