#include "VST3/PresetStateStream.h"

#include "Preset/archives/PresetArchive.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

bool WritePresetStateToStream(IBStream& ioStream, const JuceBrevoniLib::PresetData& inPreset)
{
    std::ostringstream archive;
    JuceBrevoniLib::WritePresetDataToStream(archive, inPreset);
    const std::string text = archive.str();
    int32 written = 0;
    const tresult result = ioStream.write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), &written);
    if (result != kResultOk || written != static_cast<int32>(text.size()))
    {
        BREVONI_LOG("preset", CLog::kError, "error while writing in IBstream");
        return false;
    }
    return true;
}

bool HasPresetState(IBStream* inStream)
{
    if (inStream == nullptr)
    {
        BREVONI_LOG("state", CLog::kNotice, "Empty state");
        return false;
    }
    int64 start = 0;
    char probe = 0;
    int32 probed = 0;
    if (inStream->tell(&start) != kResultOk || inStream->read(&probe, 1, &probed) != kResultOk || probed <= 0)
    {
        BREVONI_LOG("state", CLog::kNotice, "Size null");
        return false;
    }
    inStream->seek(start, IBStream::kIBSeekSet, nullptr);
    return true;
}

void ReadPresetStateFromStream(JuceBrevoniLib::PresetData& outPreset, IBStream& ioStream)
{
    int64 start = 0;
    int64 end = 0;
    if (ioStream.tell(&start) != kResultOk || ioStream.seek(0, IBStream::kIBSeekEnd, &end) != kResultOk ||
        ioStream.seek(start, IBStream::kIBSeekSet, nullptr) != kResultOk || end < start)
        throw std::runtime_error("the state stream cannot be measured");
    std::string text(static_cast<size_t>(end - start), '\0');
    int32 read = 0;
    if (!text.empty() && (ioStream.read(text.data(), static_cast<int32>(text.size()), &read) != kResultOk ||
                          read != static_cast<int32>(text.size())))
    {
        BREVONI_LOG("preset", CLog::kError, "error while reading in IBstream");
        text.resize(static_cast<size_t>(std::max<int32>(read, 0)));
    }
    std::istringstream archive(text);
    JuceBrevoniLib::ReadPresetDataFromStream(outPreset, archive);
}
} // namespace Brevoni::WrapperLib
