#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The one rule for a name that becomes a file or folder name (presets, banks,
// playlists, concerts): not empty, not a device name that another system reserves
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 in any case), no leading or
// trailing space or period, and no separator, NUL or control character: names also
// arrive from archives and bundles, past the editors' character filters, and one
// holding "/" or ".." would name a file outside its folder.
bool IsValidFileName(const std::string& inName);
} // namespace Brevoni::JuceBrevoniLib
