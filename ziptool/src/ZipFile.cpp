#include "ZipFile.h"

#include "ZipCrc32.h"
#include "ZipStreamReader.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <ctime>
#include <iterator>
#include <sstream>

namespace Brevoni::zip
{
namespace
{
constexpr uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr uint32_t kCentralRecordSignature = 0x02014B50u;
constexpr uint32_t kEndRecordSignature = 0x06054B50u;
constexpr uint64_t kLocalHeaderSize = 30;

[[noreturn]] void Fail(const std::string& inMessage, const char* inFile, int inLine)
{
    BREVONI_LOG("common", CLog::kError, inMessage);
    throw CException(inMessage, inFile, inLine);
}
#define ZIP_FAIL(message) Fail((message), __FILE__, __LINE__)

void WriteU16(std::ostream& outStream, uint16_t inValue)
{
    const char bytes[2] = {static_cast<char>(inValue & 0xFF), static_cast<char>(inValue >> 8)};
    outStream.write(bytes, 2);
}

void WriteU32(std::ostream& outStream, uint32_t inValue)
{
    WriteU16(outStream, static_cast<uint16_t>(inValue & 0xFFFF));
    WriteU16(outStream, static_cast<uint16_t>(inValue >> 16));
}

// The fields a local header and a central record share, from "version needed" to the
// name's length.
void WriteSharedFields(std::ostream& outStream, const ZipEntry& inEntry)
{
    WriteU16(outStream, inEntry.mVersionNeeded);
    WriteU16(outStream, inEntry.mFlags);
    WriteU16(outStream, inEntry.mCompressionMethod);
    WriteU16(outStream, inEntry.mTime);
    WriteU16(outStream, inEntry.mDate);
    WriteU32(outStream, inEntry.mCrc32);
    WriteU32(outStream, inEntry.mCompressedSize);
    WriteU32(outStream, inEntry.mUncompressedSize);
    WriteU16(outStream, static_cast<uint16_t>(inEntry.mFileName.size()));
}

void WriteLocalHeader(std::ostream& outStream, const ZipEntry& inEntry)
{
    WriteU32(outStream, kLocalHeaderSignature);
    WriteSharedFields(outStream, inEntry);
    WriteU16(outStream, 0);
    outStream << inEntry.mFileName;
}

void WriteCentralRecord(std::ostream& outStream, const ZipEntry& inEntry)
{
    WriteU32(outStream, kCentralRecordSignature);
    WriteU16(outStream, inEntry.mVersionMadeBy);
    WriteSharedFields(outStream, inEntry);
    WriteU16(outStream, static_cast<uint16_t>(inEntry.mExtraField.size()));
    WriteU16(outStream, static_cast<uint16_t>(inEntry.mFileComment.size()));
    WriteU16(outStream, inEntry.mDiskNumberStart);
    WriteU16(outStream, inEntry.mInternalAttributes);
    WriteU32(outStream, inEntry.mExternalAttributes);
    WriteU32(outStream, inEntry.mLocalHeaderOffset);
    outStream << inEntry.mFileName << inEntry.mExtraField << inEntry.mFileComment;
}

ZipEntry ReadCentralRecord(ZipStreamReader& ioReader)
{
    const uint32_t signature = ioReader.ReadU32();
    if (signature != kCentralRecordSignature)
        ZIP_FAIL("incorrect file format, signature of dir central in zip file is " + std::to_string(signature));
    ZipEntry entry;
    entry.mVersionMadeBy = ioReader.ReadU16();
    entry.mVersionNeeded = ioReader.ReadU16();
    entry.mFlags = ioReader.ReadU16();
    entry.mCompressionMethod = ioReader.ReadU16();
    entry.mTime = ioReader.ReadU16();
    entry.mDate = ioReader.ReadU16();
    entry.mCrc32 = ioReader.ReadU32();
    entry.mCompressedSize = ioReader.ReadU32();
    entry.mUncompressedSize = ioReader.ReadU32();
    const uint16_t nameLength = ioReader.ReadU16();
    const uint16_t extraLength = ioReader.ReadU16();
    const uint16_t commentLength = ioReader.ReadU16();
    entry.mDiskNumberStart = ioReader.ReadU16();
    entry.mInternalAttributes = ioReader.ReadU16();
    entry.mExternalAttributes = ioReader.ReadU32();
    entry.mLocalHeaderOffset = ioReader.ReadU32();
    entry.mFileName = ioReader.ReadBytes(nameLength);
    entry.mExtraField = ioReader.ReadBytes(extraLength);
    entry.mFileComment = ioReader.ReadBytes(commentLength);
    // Only stored entries can be handed out as they are; anything else would reach
    // callers as compressed or encrypted garbage.
    if (entry.mCompressionMethod != 0)
        ZIP_FAIL("unsupported compression method " + std::to_string(entry.mCompressionMethod) + " for "
                 + entry.mFileName);
    if (entry.mCompressedSize != entry.mUncompressedSize)
        ZIP_FAIL("stored entry " + entry.mFileName + " has different compressed and uncompressed sizes");
    return entry;
}

void AppendFieldLine(std::ostringstream& ioText, const std::string& inLocal, const std::string& inDirectory)
{
    ioText << inLocal << "[" << inDirectory << "]\n";
}

void CheckLocalHeader(const ZipEntry& inEntry, uint32_t inCrc, uint32_t inCompressed, uint32_t inUncompressed,
                      uint16_t inMethod, const std::string& inName)
{
    if (inCrc == inEntry.mCrc32 && inCompressed == inEntry.mCompressedSize
        && inUncompressed == inEntry.mUncompressedSize && inMethod == inEntry.mCompressionMethod
        && inName == inEntry.mFileName)
        return;
    std::ostringstream text;
    text << "incorrect local header always <local value>[<directory value>]\n" << std::string(284, ' ')
         << "crc32, compressedsize, uncompressed, compressmethod, filename \n";
    AppendFieldLine(text, std::to_string(inCrc), std::to_string(inEntry.mCrc32));
    AppendFieldLine(text, std::to_string(inCompressed), std::to_string(inEntry.mCompressedSize));
    AppendFieldLine(text, std::to_string(inUncompressed), std::to_string(inEntry.mUncompressedSize));
    AppendFieldLine(text, std::to_string(inMethod), std::to_string(inEntry.mCompressionMethod));
    AppendFieldLine(text, inName, inEntry.mFileName);
    ZIP_FAIL(text.str());
}

std::string ReadLocalData(ZipStreamReader& ioReader, const ZipEntry& inEntry)
{
    ioReader.Seek(inEntry.mLocalHeaderOffset);
    const uint32_t signature = ioReader.ReadU32();
    if (signature != kLocalHeaderSignature)
        ZIP_FAIL("incorrect file format, signature of local header in zip file is " + std::to_string(signature));
    ioReader.Skip(4); // version needed, flags
    const uint16_t method = ioReader.ReadU16();
    ioReader.Skip(4); // time, date
    const uint32_t crc = ioReader.ReadU32();
    const uint32_t compressed = ioReader.ReadU32();
    const uint32_t uncompressed = ioReader.ReadU32();
    const uint16_t nameLength = ioReader.ReadU16();
    const uint16_t extraLength = ioReader.ReadU16();
    const std::string name = ioReader.ReadBytes(nameLength);
    ioReader.Skip(extraLength);
    CheckLocalHeader(inEntry, crc, compressed, uncompressed, method, name);
    std::string data = ioReader.ReadBytes(compressed);
    if (ComputeCrc32(data) != inEntry.mCrc32)
        ZIP_FAIL("CRC mismatch in zip entry " + inEntry.mFileName);
    return data;
}

// Walks the local headers as they were written and answers where the central
// directory begins, leaving the reader on the first signature after them.
uint64_t WalkLocalHeaders(ZipStreamReader& ioReader, uint32_t& ioSignature)
{
    while (ioSignature == kLocalHeaderSignature)
    {
        ioReader.Skip(14);
        const uint32_t compressed = ioReader.ReadU32();
        ioReader.Skip(4);
        const uint16_t nameLength = ioReader.ReadU16();
        const uint16_t extraLength = ioReader.ReadU16();
        ioReader.Skip(uint64_t{nameLength} + extraLength + compressed);
        ioSignature = ioReader.ReadU32();
    }
    return ioReader.GetPosition() - 4;
}

void WalkCentralRecords(ZipStreamReader& ioReader, uint32_t& ioSignature)
{
    while (ioSignature == kCentralRecordSignature)
    {
        ioReader.Skip(24);
        const uint16_t nameLength = ioReader.ReadU16();
        const uint16_t extraLength = ioReader.ReadU16();
        const uint16_t commentLength = ioReader.ReadU16();
        ioReader.Skip(12 + uint64_t{nameLength} + extraLength + commentLength);
        ioSignature = ioReader.ReadU32();
    }
}

uint16_t ReadEntryCount(ZipStreamReader& ioReader, uint32_t inSignature)
{
    if (inSignature != kEndRecordSignature)
        ZIP_FAIL("incorrect file format, signature of end dir central in zip file is " + std::to_string(inSignature));
    const uint16_t disk = ioReader.ReadU16();
    const uint16_t centralDisk = ioReader.ReadU16();
    if (disk != 0 || centralDisk != 0)
        ZIP_FAIL("We dont support more than one disk, this disk id is " + std::to_string(disk)
                 + "the central dir records start on disk " + std::to_string(centralDisk));
    const uint16_t entriesOnDisk = ioReader.ReadU16();
    const uint16_t totalEntries = ioReader.ReadU16();
    if (entriesOnDisk != totalEntries)
        ZIP_FAIL("We dont support more than one disk, this disk id is ");
    return totalEntries;
}

bool CurrentDosTime(uint16_t& outTime, uint16_t& outDate)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return false;
    outTime = static_cast<uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    outDate = static_cast<uint16_t>((local.tm_year - 80) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
    return true;
}
} // namespace

bool ZipFile::AddFile(const std::string& inName, std::istream& inStream)
{
    if (mDatas.count(inName) != 0)
    {
        BREVONI_LOG("common", CLog::kWarning, "This file " << inName << " is already in the ZipFile");
        return false;
    }
    inStream.clear();
    inStream.seekg(0, std::ios::beg);
    std::string bytes{std::istreambuf_iterator<char>(inStream), std::istreambuf_iterator<char>()};

    ZipEntry entry;
    if (!CurrentDosTime(entry.mTime, entry.mDate))
    {
        BREVONI_LOG("internal", CLog::kError, "error retrieving localtime ");
        return false;
    }
    uint64_t offset = 0;
    for (const ZipEntry& previous : mDirectory)
    {
        const auto found = mDatas.find(previous.mFileName);
        if (found == mDatas.end())
        {
            BREVONI_LOG("common", CLog::kWarning,
                        "This file " << previous.mFileName << " is in the directories entry but not in the data map");
            return false;
        }
        offset += kLocalHeaderSize + previous.mFileName.size() + found->second.size();
    }
    entry.mCrc32 = ComputeCrc32(bytes);
    entry.mCompressedSize = static_cast<uint32_t>(bytes.size());
    entry.mUncompressedSize = entry.mCompressedSize;
    entry.mLocalHeaderOffset = static_cast<uint32_t>(offset);
    entry.mFileName = inName;
    mDatas.emplace(inName, std::move(bytes));
    mDirectory.push_back(std::move(entry));
    return true;
}

ZipFile& ZipFile::ReadFromStream(std::istream& inStream)
{
    ZipStreamReader reader(inStream);
    if (reader.GetLength() < 4 || reader.ReadU32() != kLocalHeaderSignature)
    {
        BREVONI_LOG("common", CLog::kWarning, "there is no data in this zip, or it is corrupted");
        return *this;
    }
    uint32_t signature = kLocalHeaderSignature;
    const uint64_t centralStart = WalkLocalHeaders(reader, signature);
    WalkCentralRecords(reader, signature);
    const uint16_t entryCount = ReadEntryCount(reader, signature);
    reader.Skip(4); // size of the central directory
    if (reader.ReadU32() != centralStart)
        BREVONI_LOG("common", CLog::kError,
                    "the position of the central directory computed by parsing the file and the one using the end "
                    "central dir are different");

    // Built aside so that a refused archive leaves this one as it was.
    std::vector<ZipEntry> directory;
    DataMap datas;
    reader.Seek(centralStart);
    for (uint16_t i = 0; i < entryCount; ++i)
        directory.push_back(ReadCentralRecord(reader));
    for (const ZipEntry& entry : directory)
    {
        std::string data = ReadLocalData(reader, entry);
        datas.emplace(entry.mFileName, std::move(data));
    }
    mDirectory = std::move(directory);
    mDatas = std::move(datas);
    return *this;
}

std::ostream& WriteZipFile(std::ostream& outStream, const ZipFile& inZip)
{
    outStream.seekp(0);
    const auto base = outStream.tellp();
    const auto& datas = inZip.GetDatas();
    for (const ZipEntry& entry : inZip.GetDirectory())
    {
        const auto found = datas.find(entry.mFileName);
        if (found == datas.end())
            ZIP_FAIL("ZipFile is corrupted, a directory entry does not exist in datas");
        WriteLocalHeader(outStream, entry);
        outStream << found->second;
    }
    const auto centralStart = outStream.tellp() - base;
    for (const ZipEntry& entry : inZip.GetDirectory())
        WriteCentralRecord(outStream, entry);
    const auto centralEnd = outStream.tellp() - base;
    const auto count = static_cast<uint16_t>(inZip.GetDirectory().size());
    WriteU32(outStream, kEndRecordSignature);
    WriteU16(outStream, 0);
    WriteU16(outStream, 0);
    WriteU16(outStream, count);
    WriteU16(outStream, count);
    WriteU32(outStream, static_cast<uint32_t>(centralEnd - centralStart));
    WriteU32(outStream, static_cast<uint32_t>(centralStart));
    WriteU16(outStream, 0);
    return outStream;
}
} // namespace Brevoni::zip
