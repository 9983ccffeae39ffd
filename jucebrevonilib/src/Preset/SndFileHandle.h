#pragma once

#include "Preset/SndFileLibrary.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One open sample file of one user.
class SndFileHandle
{
public:
    explicit SndFileHandle(SndFileLibrary& inLibrary) : mLibrary(inLibrary) {}
    ~SndFileHandle() { Close(); }
    SndFileHandle(const SndFileHandle&) = delete;
    SndFileHandle& operator=(const SndFileHandle&) = delete;

    // Closes the file held, then opens inUtf8Path for reading; false when the library
    // cannot read it (the reason through GetLastError).
    bool OpenForReading(const std::string& inUtf8Path);
    void Close();
    // The library's text for the last failure to open.
    std::string GetLastError() const;

    SNDFILE* mFile = nullptr;
    SF_INFO mInfo{};

private:
    SndFileLibrary& mLibrary;
};
} // namespace Brevoni::JuceBrevoniLib
