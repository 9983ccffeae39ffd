#include "Preset/SndFileHandle.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib
{
bool SndFileHandle::OpenForReading(const std::string& inUtf8Path)
{
    Close();
    mInfo = SF_INFO{};
    mFile = mLibrary.sf_open(inUtf8Path.c_str(), SFM_READ, &mInfo);
    return mFile != nullptr;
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
