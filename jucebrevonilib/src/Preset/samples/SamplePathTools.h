#pragma once

#include <filesystem>
#include <string>

// Every comparison of sample paths goes through these, so that a path written on one
// machine, or typed by the user, compares equal to the same file found on disk.
// Stored paths are UTF-8 with "/" separators.
namespace Brevoni::JuceBrevoniLib
{
std::filesystem::path Utf8ToPath(const std::string& inUtf8);
// Backslashes become "/" as well: paths stored on other systems use them.
std::string ToSlashUtf8Path(const std::filesystem::path& inPath);
// Removes "." elements (a trailing separator counts as one) and resolves ".." without
// touching the file system; ".." that cancels nothing stays at the front.
std::filesystem::path NormalizePathLexically(const std::filesystem::path& inPath);
// The canonical form of the longest existing start of the path, joined with the rest
// normalized lexically.
std::filesystem::path WeaklyCanonicalPath(const std::filesystem::path& inPath);
std::string NormalizeUtf8Path(const std::string& inUtf8);
// Whether inPath, normalized lexically, stays inside inRoot (relative paths are taken
// below inRoot).
bool IsLexicallyInside(const std::filesystem::path& inPath, const std::filesystem::path& inRoot);
// Whether inPath lies below inRoot once links are resolved (as far as both exist);
// false when either cannot be resolved.
bool IsCanonicallyInside(const std::filesystem::path& inPath, const std::filesystem::path& inRoot);
} // namespace Brevoni::JuceBrevoniLib
