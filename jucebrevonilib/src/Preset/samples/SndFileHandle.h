#pragma once

#include "Preset/samples/SndFileLibrary.h"

#include <string>
#include <vector>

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
    // Closes the file held, then opens inPath for reading. An empty path leaves the
    // handle closed and answers true; a file the library cannot read answers false
    // without a log line (callers that show the failure ask GetLastError).
    bool Open(const std::wstring& inPath);
    void Close();
    // Reads every frame of the open file as floats: a mono file into outFirst, a stereo
    // one into outFirst (first channel) and outSecond (second channel); when both name
    // the same vector, the second channel is what stays. Other channel counts are not
    // read, nor is a frame count that is negative or above kMaxReadFrames.
    // True only when every frame arrived; frames that did not arrive are 0.
    bool ReadFloatFrames(std::vector<float>& outFirst, std::vector<float>& outSecond);
    // The library's text for the last failure to open.
    std::string GetLastError() const;

    // The most frames ReadFloatFrames accepts (about 23 minutes at 48 kHz, 256 MB a
    // channel): a damaged header must not make it allocate without bound.
    static constexpr sf_count_t kMaxReadFrames = sf_count_t{1} << 26;
    // Frames per read of a stereo file.
    static constexpr sf_count_t kStereoChunkFrames = 512;

    SNDFILE* mFile = nullptr;
    SF_INFO mInfo{};

private:
    SndFileLibrary& mLibrary;
};
} // namespace Brevoni::JuceBrevoniLib
