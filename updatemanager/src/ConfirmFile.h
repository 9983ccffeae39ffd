#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Brevoni::UpdateManager
{
// A verified download is vouched for by a small JSON side file next to it, holding
// its size, MD5 and the extension that decides how it is installed. A download whose
// side file is missing or does not match its size is a partial one.

// The side file of a download: its path with ".confirm" appended.
std::filesystem::path GetConfirmFilePath(const std::filesystem::path& inDownloadFile);

// The file name's extension from its last "." on, "." included; empty without one.
std::string GetFileNameExtension(const std::filesystem::path& inFile);

// Writes {"size", "checksum", "extension"} (all strings) into the side file through a
// temporary file and a rename, so a failed write never leaves a half side file. False,
// logged, when it cannot be written.
bool WriteConfirmFile(const std::filesystem::path& inDownloadFile, std::uint64_t inSize,
                      const std::string& inChecksum, const std::string& inExtension);

// The "size" recorded in the side file; 0 when the member is missing or not a number,
// and 0, logged, when the file cannot be opened or is not JSON.
std::uint64_t ReadConfirmedSize(const std::filesystem::path& inConfirmFile);

// The extension recorded in the download's side file, else the file name's own.
std::string GetPackageExtension(const std::filesystem::path& inDownloadFile);
} // namespace Brevoni::UpdateManager
