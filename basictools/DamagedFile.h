#pragma once

#include <string>

namespace Brevoni
{
// A user's file that can no longer be read whole is copied aside, byte for byte,
// before anything may write the file again: whatever the reader could not make sense
// of stays for the user (or support) to recover. The panel is told what happened and
// where the copy is (UserNotices).
class DamagedFile
{
public:
    // Copies inPath to "<path>.damaged" (then ".damaged-1", ...), reusing a copy that
    // already holds the same bytes, so that the readers of one file (both components)
    // make one copy. Logs, posts the notice and answers the copy's path; empty when
    // the copy could not be made.
    static std::string KeepCopy(const std::string& inPath, const std::string& inReason);

    // The key of the notice about inPath.
    static std::string NoticeKey(const std::string& inPath);
};
} // namespace Brevoni
