#include "InstallTestSupport.h"

#include "TestSupport.h"

#include <Poco/Checksum.h>

#include <cstdint>
#include <cstdlib>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
// 2020-01-01, 00:00 in the archive's date and time fields.
constexpr std::uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint16_t kVersion = 20;

void Put16(std::string& ioBytes, std::uint32_t inValue)
{
    ioBytes += static_cast<char>(inValue & 0xFF);
    ioBytes += static_cast<char>((inValue >> 8) & 0xFF);
}

void Put32(std::string& ioBytes, std::uint32_t inValue)
{
    Put16(ioBytes, inValue & 0xFFFF);
    Put16(ioBytes, inValue >> 16);
}

std::uint32_t Crc32Of(const ZipEntry& inEntry)
{
    Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
    crc.update(inEntry.mContent.data(), static_cast<unsigned int>(inEntry.mContent.size()));
    return inEntry.mBadCrc ? crc.checksum() ^ 0xFFFFFFFFU : crc.checksum();
}

// The fields local and central headers share, from "version needed" to the lengths.
void PutCommonFields(std::string& ioBytes, const ZipEntry& inEntry)
{
    Put16(ioBytes, kVersion);
    Put16(ioBytes, 0); // flags
    Put16(ioBytes, 0); // stored
    Put16(ioBytes, 0); // time
    Put16(ioBytes, kDosDate);
    Put32(ioBytes, Crc32Of(inEntry));
    Put32(ioBytes, static_cast<std::uint32_t>(inEntry.mContent.size()));
    Put32(ioBytes, static_cast<std::uint32_t>(inEntry.mContent.size()));
    Put16(ioBytes, static_cast<std::uint32_t>(inEntry.mName.size()));
    Put16(ioBytes, 0); // extra field
}
} // namespace

std::string BuildZip(const std::vector<ZipEntry>& inEntries, bool inWithCentralDirectory)
{
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : inEntries)
    {
        const auto offset = static_cast<std::uint32_t>(archive.size());
        Put32(archive, 0x04034b50);
        PutCommonFields(archive, entry);
        archive += entry.mName;
        archive += entry.mContent;

        Put32(directory, 0x02014b50);
        Put16(directory, kVersion);
        PutCommonFields(directory, entry);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, entry.mName.back() == '/' ? 0x10 : 0);
        Put32(directory, offset);
        directory += entry.mName;
    }
    if (!inWithCentralDirectory)
        return archive;

    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(inEntries.size()));
    Put16(archive, static_cast<std::uint32_t>(inEntries.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

void WriteScript(const std::filesystem::path& inFile, const std::string& inBody)
{
    WriteFile(inFile, "#!/bin/sh\n" + inBody + "\n");
    std::filesystem::permissions(inFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

bool IsOwnerExecutable(const std::filesystem::path& inFile)
{
    return (std::filesystem::status(inFile).permissions() & std::filesystem::perms::owner_exec) !=
           std::filesystem::perms::none;
}

ScopedVariable::ScopedVariable(const char* inName, const std::string& inValue)
    : mName(inName)
{
    if (const char* old = std::getenv(inName))
        mOld = old;
    setenv(inName, inValue.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (mOld)
        setenv(mName, mOld->c_str(), 1);
    else
        unsetenv(mName);
}
} // namespace Brevoni::UpdateManager::Testing
