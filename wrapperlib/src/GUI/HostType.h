#pragma once

#include <string>

namespace Brevoni::WrapperLib
{
// The host application, told by the running program's path; 0 for an unknown host.
using HostType = int;

// The first known fragment found, case-insensitively, in the program's file name (or,
// for some, its full path), decides.
HostType GetHostTypeFromPath(const std::string& inFullPath);
// For the running program; never fails (an unreadable path gives 0).
HostType GetHostType();

// The family whose windows need the view's bounds set once more after a resize.
bool IsWavelabHost(HostType inType);
} // namespace Brevoni::WrapperLib
