#include "Preset/samples/SndFileHandle.h"

#include "Preset/WideText.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <array>

namespace Brevoni::JuceBrevoniLib
{
bool SndFileHandle::OpenForReading(const std::string& inUtf8Path)
{
    Close();
    mInfo = SF_INFO{};
    mFile = mLibrary.sf_open(inUtf8Path.c_str(), SFM_READ, &mInfo);
    return mFile != nullptr;
}

bool SndFileHandle::Open(const std::wstring& inPath)
{
    Close();
    mInfo = SF_INFO{};
    if (inPath.empty())
        return true;
    // The system library has no wide-character entry point; it takes UTF-8 paths.
    const std::string path = WideToUtf8(inPath);
    if (!OpenForReading(path))
        return false;
    BREVONI_LOG("audio_engine", CLog::kNotice, "libsndfile: Opened sample file " << path);
    return true;
}

bool SndFileHandle::ReadFloatFrames(std::vector<float>& outFirst, std::vector<float>& outSecond)
{
    const sf_count_t frames = mInfo.frames;
    if (mFile == nullptr || frames < 0 || frames > kMaxReadFrames)
        return false;
    if (mInfo.channels == 1)
    {
        outFirst.assign(static_cast<std::size_t>(frames), 0.0f);
        return mLibrary.sf_readf_float(mFile, outFirst.data(), frames) == frames;
    }
    if (mInfo.channels != 2)
        return false;
    outFirst.assign(static_cast<std::size_t>(frames), 0.0f);
    outSecond.assign(static_cast<std::size_t>(frames), 0.0f);
    std::array<float, 2 * kStereoChunkFrames> chunk{};
    sf_count_t done = 0;
    while (done < frames)
    {
        const sf_count_t wanted = std::min(kStereoChunkFrames, frames - done);
        const sf_count_t got = std::min(mLibrary.sf_readf_float(mFile, chunk.data(), wanted), wanted);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i)
        {
            outFirst[static_cast<std::size_t>(done + i)] = chunk[static_cast<std::size_t>(2 * i)];
            outSecond[static_cast<std::size_t>(done + i)] = chunk[static_cast<std::size_t>(2 * i + 1)];
        }
        done += got;
    }
    return done == static_cast<sf_count_t>(outFirst.size());
}

void SndFileHandle::Close()
{
    if (mFile == nullptr)
        return;
    if (mLibrary.sf_close(mFile) != 0)
        BREVONI_LOG("audio_engine", CLog::kError, "libsndfile: error while closing sample file");
    mFile = nullptr;
}

std::string SndFileHandle::GetLastError() const
{
    const char* text = mLibrary.sf_strerror(nullptr);
    return text != nullptr ? text : "";
}
} // namespace Brevoni::JuceBrevoniLib
