#include "FolderArchive.h"

#include "basictools/CException.h"

#include <Poco/Delegate.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/Decompress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipFileInfo.h>
#include <Poco/Zip/ZipLocalFileHeader.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace Brevoni::zip
{
namespace fs = std::filesystem;

namespace
{
// Collects what the extractor reports instead of throwing.
class ExtractionErrors
{
public:
    void OnError(const void*, std::pair<const Poco::Zip::ZipLocalFileHeader, const std::string>& inError)
    {
        mErrors.push_back(inError.first.getFileName() + ": " + inError.second);
    }
    const std::vector<std::string>& Get() const { return mErrors; }

private:
    std::vector<std::string> mErrors;
};

void WriteArchive(std::ostream& ioStream, const std::string& inFolder, const std::string& inRootName)
{
    Poco::Zip::Compress compress(ioStream, true);
    Poco::Path folder(inFolder);
    folder.makeDirectory();
    if (inRootName.empty())
        compress.addRecursive(folder, Poco::Zip::ZipCommon::CL_MAXIMUM, true);
    else
        compress.addRecursive(folder, Poco::Zip::ZipCommon::CL_MAXIMUM, false, Poco::Path(inRootName));
    compress.close();
}
} // namespace

void CompressFolder(const std::string& inArchive, const std::string& inFolder, const std::string& inRootName)
{
    const fs::path target(inArchive);
    const fs::path partial = target.string() + ".partial";
    try
    {
        {
            std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
            if (!stream)
                throw CException("Cannot create archive " + partial.string(), __FILE__, __LINE__);
            WriteArchive(stream, inFolder, inRootName);
            stream.flush();
            if (!stream)
                throw CException("Cannot write archive " + partial.string(), __FILE__, __LINE__);
        }
        fs::rename(partial, target);
    }
    catch (const Poco::Exception& inError)
    {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw CException("Cannot archive " + inFolder + ": " + inError.displayText(), __FILE__, __LINE__);
    }
    catch (...)
    {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}

std::vector<std::string> ListArchiveEntries(const std::string& inArchive)
{
    std::ifstream stream(inArchive, std::ios::binary);
    if (!stream)
        throw CException("Cannot open archive " + inArchive, __FILE__, __LINE__);
    try
    {
        const Poco::Zip::ZipArchive archive(stream);
        std::vector<std::string> names;
        for (auto header = archive.headerBegin(); header != archive.headerEnd(); ++header)
            names.push_back(header->first);
        return names;
    }
    catch (const Poco::Exception& inError)
    {
        throw CException("Cannot read archive " + inArchive + ": " + inError.displayText(), __FILE__, __LINE__);
    }
}

// The local headers and the central directory are read separately and a hostile
// archive may make them disagree: each entry counts with the larger of its sizes.
ArchiveTotals GetArchiveTotals(const std::string& inArchive)
{
    std::ifstream stream(inArchive, std::ios::binary);
    if (!stream)
        throw CException("Cannot open archive " + inArchive, __FILE__, __LINE__);
    try
    {
        const Poco::Zip::ZipArchive archive(stream);
        std::map<std::string, uint64_t> sizes;
        std::size_t headers = 0;
        for (auto header = archive.headerBegin(); header != archive.headerEnd(); ++header, ++headers)
            sizes[header->first] = header->second.getUncompressedSize();
        std::size_t infos = 0;
        for (auto info = archive.fileInfoBegin(); info != archive.fileInfoEnd(); ++info, ++infos)
            sizes[info->first] = std::max(sizes[info->first], static_cast<uint64_t>(info->second.getUncompressedSize()));
        ArchiveTotals totals;
        totals.mEntries = std::max({headers, infos, sizes.size()});
        for (const auto& entry : sizes)
            totals.mExpandedBytes += entry.second;
        return totals;
    }
    catch (const Poco::Exception& inError)
    {
        throw CException("Cannot read archive " + inArchive + ": " + inError.displayText(), __FILE__, __LINE__);
    }
}

bool IsSafeEntryName(const std::string& inName)
{
    if (inName.empty() || inName.front() == '/' || inName.front() == '\\' || inName.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= inName.size())
    {
        const std::size_t end = inName.find_first_of("/\\", start);
        const std::string part = inName.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

void ExtractArchive(const std::string& inArchive, const std::string& inTarget)
{
    for (const std::string& name : ListArchiveEntries(inArchive))
        if (!IsSafeEntryName(name))
            throw CException("Illegal entry name: " + name, __FILE__, __LINE__);
    fs::create_directories(inTarget);
    std::ifstream stream(inArchive, std::ios::binary);
    ExtractionErrors errors;
    try
    {
        Poco::Zip::Decompress decompress(stream, Poco::Path(fs::absolute(inTarget).string() + "/"));
        decompress.EError += Poco::delegate(&errors, &ExtractionErrors::OnError);
        decompress.decompressAllFiles();
        decompress.EError -= Poco::delegate(&errors, &ExtractionErrors::OnError);
    }
    catch (const Poco::Exception& inError)
    {
        throw CException("Cannot extract archive " + inArchive + ": " + inError.displayText(), __FILE__, __LINE__);
    }
    if (!errors.Get().empty())
        throw CException("Cannot extract archive " + inArchive + ": " + errors.Get().front(), __FILE__, __LINE__);
}
} // namespace Brevoni::zip
