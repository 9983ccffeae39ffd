#include "ZipStreamReader.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

namespace Brevoni::zip
{
ZipStreamReader::ZipStreamReader(std::istream& inStream)
    : mStream(inStream)
{
    mStream.clear();
    mStream.seekg(0, std::ios::end);
    const auto end = mStream.tellg();
    mLength = end < 0 ? 0 : static_cast<uint64_t>(end);
    Seek(0);
}

void ZipStreamReader::Require(uint64_t inCount) const
{
    if (inCount > mLength - mPosition)
    {
        const std::string message = "zip file is truncated or corrupted: " + std::to_string(inCount)
            + " bytes needed at offset " + std::to_string(mPosition) + " of " + std::to_string(mLength);
        BREVONI_LOG("common", CLog::kError, message);
        BREVONI_THROW(message);
    }
}

void ZipStreamReader::Seek(uint64_t inPosition)
{
    if (inPosition > mLength)
    {
        mPosition = mLength;
        Require(inPosition - mLength);
    }
    mStream.clear();
    mStream.seekg(static_cast<std::streamoff>(inPosition));
    mPosition = inPosition;
}

void ZipStreamReader::Skip(uint64_t inCount)
{
    Require(inCount);
    Seek(mPosition + inCount);
}

std::string ZipStreamReader::ReadBytes(uint64_t inCount)
{
    Require(inCount);
    std::string bytes(static_cast<size_t>(inCount), '\0');
    mStream.read(bytes.data(), static_cast<std::streamsize>(inCount));
    if (static_cast<uint64_t>(mStream.gcount()) != inCount)
    {
        BREVONI_LOG("common", CLog::kError, "zip file could not be read");
        BREVONI_THROW("zip file could not be read");
    }
    mPosition += inCount;
    return bytes;
}

uint16_t ZipStreamReader::ReadU16()
{
    const std::string b = ReadBytes(2);
    return static_cast<uint16_t>(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
}

uint32_t ZipStreamReader::ReadU32()
{
    const std::string b = ReadBytes(4);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
    return value;
}
} // namespace Brevoni::zip
