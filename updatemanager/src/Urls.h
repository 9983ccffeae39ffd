#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// Text-level helpers for the addresses the updater is given. They never throw, so
// that they can run before a URL has been validated and inside error paths.

// True when the text starts with a scheme followed by "://".
bool HasUrlScheme(const std::string& inUrl);

// The address with "https://" in front when it names no scheme: a bare host and
// path is reached over TLS.
std::string WithDefaultScheme(const std::string& inUrl);

// True when the address, once completed by WithDefaultScheme, is http or https.
bool IsHttpUrl(const std::string& inUrl);

// True when the address, once completed by WithDefaultScheme, is https.
bool IsSecureUrl(const std::string& inUrl);

// The address as it may appear in a log: user name, password, query and fragment
// removed, since signed download links and credentials must not reach log files.
std::string UrlForLog(const std::string& inUrl);

// A request target (path and query) without its query, for the same reason.
std::string TargetForLog(const std::string& inTarget);

// The name a download of the address is saved under: the last non-empty segment of
// its path (a text without a scheme is all path; query and fragment are no part of
// it). Empty, meaning refused, when that is no plain file name: empty, "." or "..",
// or holding a separator.
std::string GetDownloadFileName(const std::string& inUrl);
} // namespace Brevoni::UpdateManager
