#pragma once

#include "ZipEntry.h"

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Brevoni::zip
{
// A small in-memory zip archive whose entries are stored uncompressed. Bundles are
// read from files users exchange, so reading treats every header as hostile: sizes
// beyond the stream, other compression methods and CRC mismatches are refused with
// a CException rather than trusted.
class ZipFile
{
public:
    using DataMap = std::map<std::string, std::string>;

    // False (with a log line) when the name is taken or the clock cannot be read.
    bool AddFile(const std::string& inName, std::istream& inStream);
    ZipFile& ReadFromStream(std::istream& inStream);

    // Entry name to bytes, in byte order of the names.
    const DataMap& GetDatas() const { return mDatas; }
    // In the order the entries were added, or as the central directory lists them.
    const std::vector<ZipEntry>& GetDirectory() const { return mDirectory; }

private:
    DataMap mDatas;
    std::vector<ZipEntry> mDirectory;
};

// Writes the archive from the start of the stream.
std::ostream& WriteZipFile(std::ostream& outStream, const ZipFile& inZip);
} // namespace Brevoni::zip
