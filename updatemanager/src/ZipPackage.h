#pragma once

#include <filesystem>

namespace Brevoni::UpdateManager
{
// Unpacks every entry of a zip package below inTarget (created when missing),
// keeping the entries' folders and replacing existing files. Every entry name is
// checked before anything is written: an absolute name, a drive name, or one that
// climbs out of inTarget (also through a link already inside it) is skipped with a
// warning, so nothing is ever written outside inTarget. Each file is written under a
// temporary name and renamed once complete and CRC-checked. False when the package
// cannot be opened or read as a zip archive, or when an entry cannot be unpacked;
// entries unpacked before the failing one stay.
bool UnpackZipPackage(const std::filesystem::path& inPackage, const std::filesystem::path& inTarget);
} // namespace Brevoni::UpdateManager
