#include "Preset/samples/ISamplesManager.h"

#include "Preset/archives/PortableArchiveReader.h"
#include "Preset/archives/PortableArchiveWriter.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

void ReadSample(const std::string& inData, ISamplesManager::AudioSample& ioSample)
{
    PortableArchiveReader reader(inData);
    reader.SkipPreamble();
    reader.ReadBytes(ioSample.mPath, sizeof(ioSample.mPath));
    // Stored data may carry no terminator or claim more bytes than the array holds.
    ioSample.mPath[ISamplesManager::AudioSample::kMaxPathLength] = '\0';
    ioSample.mLength = static_cast<uint64_t>(reader.ReadInteger(0, std::numeric_limits<int64_t>::max()));
    ioSample.mLength = std::min<uint64_t>(ioSample.mLength, std::strlen(ioSample.mPath));
    ioSample.mIndexerId = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
    ioSample.mIndex = static_cast<int32_t>(reader.ReadInteger(kInt32Min, kInt32Max));
}
} // namespace

ISamplesManager::AudioSample::AudioSample()
{
    std::memset(mPath, 0, sizeof(mPath));
}

// A reference cut short is no reference: half of one could name another file.
ISamplesManager::AudioSample::AudioSample(const std::string& inArchiveData) : AudioSample()
{
    try
    {
        ReadSample(inArchiveData, *this);
    }
    catch (const PortableArchiveError& error)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "[AudioSample]: Unable to deserialize audio sample data, boost exception: " << error.what());
        *this = AudioSample();
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "[AudioSample]: Unable to deserialize audio sample data with error : " << error.what());
        *this = AudioSample();
    }
}

void ISamplesManager::AudioSample::SetPath(const std::string& inPath)
{
    std::memset(mPath, 0, sizeof(mPath));
    mLength = std::min(inPath.size(), kMaxPathLength);
    std::memcpy(mPath, inPath.data(), mLength);
}

std::string ISamplesManager::AudioSample::GetPath() const
{
    return std::string(mPath, std::min<uint64_t>(mLength, std::strlen(mPath)));
}

std::string SaveAudioSampleToString(const ISamplesManager::AudioSample& inSample)
{
    PortableArchiveWriter writer;
    writer.WritePreamble();
    writer.WriteBytes(inSample.mPath, sizeof(inSample.mPath));
    writer.WriteInteger(static_cast<int64_t>(inSample.mLength));
    writer.WriteInteger(inSample.mIndexerId);
    writer.WriteInteger(inSample.mIndex);
    return writer.GetData();
}
} // namespace Brevoni::JuceBrevoniLib
