#include "updatemanager/src/ZipPackage.h"

#include "basictools/CLog.h"

#include <Poco/Exception.h>
#include <Poco/StreamCopier.h>
#include <Poco/Zip/ParseCallback.h>
#include <Poco/Zip/SkipCallback.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipException.h>
#include <Poco/Zip/ZipLocalFileHeader.h>
#include <Poco/Zip/ZipStream.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace Brevoni::UpdateManager
{
namespace fs = std::filesystem;

namespace
{
const char* const kChannel = "install";

// Where an entry lands below inTarget (an absolute, canonical folder), or nothing
// when its name would put it anywhere else. Both separators count, as archives made
// on Windows may use "\".
std::optional<fs::path> EntryDestination(const std::string& inName, const fs::path& inTarget)
{
    if (inName.empty() || inName.front() == '/' || inName.front() == '\\')
        return std::nullopt;
    if (inName.size() >= 2 && std::isalpha(static_cast<unsigned char>(inName[0])) != 0 && inName[1] == ':')
        return std::nullopt;

    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= inName.size())
    {
        const std::size_t end = std::min(inName.find_first_of("/\\", begin), inName.size());
        const std::string part = inName.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part != "..")
            parts.push_back(part);
        else if (parts.empty())
            return std::nullopt;
        else
            parts.pop_back();
    }
    if (parts.empty())
        return std::nullopt;

    fs::path destination = inTarget;
    for (const std::string& part : parts)
        destination /= part;

    // A link inside the target may still lead out of it.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(destination, error);
    if (error)
        return std::nullopt;
    const fs::path relative = resolved.lexically_relative(inTarget);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".")
        return std::nullopt;
    return destination;
}

using Destinations = std::map<std::string, fs::path>;

// Reads the whole archive once without writing anything, so that a package that is
// not a complete zip archive fails before the first file is touched. Answers the
// destination of every entry that may be unpacked.
std::optional<Destinations> PlanEntries(std::istream& ioStream, const fs::path& inPackage, const fs::path& inTarget)
{
    const Poco::Zip::ZipArchive archive(ioStream);
    std::set<std::string> listed;
    for (auto info = archive.fileInfoBegin(); info != archive.fileInfoEnd(); ++info)
        listed.insert(info->first);

    std::size_t entries = 0;
    Destinations destinations;
    for (auto header = archive.headerBegin(); header != archive.headerEnd(); ++header, ++entries)
    {
        // An entry the central directory does not list means a cut-off archive.
        if (listed.count(header->first) == 0)
        {
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                        "Incomplete zip package " << inPackage.string() << ": no directory entry for "
                                                  << header->first);
            return std::nullopt;
        }
        if (const std::optional<fs::path> destination = EntryDestination(header->first, inTarget))
            destinations.emplace(header->first, *destination);
        else
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning,
                        "Skipped zip entry outside the destination folder: " << header->first);
    }
    if (entries == 0)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError, "No zip entries found in " << inPackage.string());
        return std::nullopt;
    }
    return destinations;
}

// Writes the planned entries while the archive is read a second time; any error of
// an entry throws and ends the unpacking.
class EntryWriter : public Poco::Zip::ParseCallback
{
public:
    explicit EntryWriter(const Destinations& inDestinations)
        : mDestinations(inDestinations)
    {
    }

    bool handleZipEntry(std::istream& ioZipStream, const Poco::Zip::ZipLocalFileHeader& inHeader) override
    {
        const auto planned = mDestinations.find(inHeader.getFileName());
        if (planned != mDestinations.end())
        {
            if (inHeader.isDirectory())
                fs::create_directories(planned->second);
            else
            {
                WriteFile(ioZipStream, inHeader, planned->second);
                return true;
            }
        }
        return mSkip.handleZipEntry(ioZipStream, inHeader);
    }

private:
    static void WriteFile(std::istream& ioZipStream, const Poco::Zip::ZipLocalFileHeader& inHeader,
                          const fs::path& inDestination)
    {
        if (!inHeader.hasSupportedCompressionMethod())
            throw Poco::Zip::ZipException("Unsupported compression method", inHeader.getFileName());
        fs::create_directories(inDestination.parent_path());
        fs::path temporary = inDestination;
        temporary += ".unpacking";
        try
        {
            Poco::Zip::ZipInputStream input(ioZipStream, inHeader, false);
            {
                std::ofstream output(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
                Poco::StreamCopier::copyStream(input, output);
                output.close();
                if (!output)
                    throw Poco::Zip::ZipException("Cannot write", temporary.string());
            }
            if (input.bad() || !input.crcValid())
                throw Poco::Zip::ZipException("CRC mismatch", inHeader.getFileName());
            if (!inHeader.searchCRCAndSizesAfterData() && fs::file_size(temporary) != inHeader.getUncompressedSize())
                throw Poco::Zip::ZipException("Size mismatch", inHeader.getFileName());
            fs::rename(temporary, inDestination);
        }
        catch (...)
        {
            std::error_code error;
            fs::remove(temporary, error);
            throw;
        }
    }

    const Destinations& mDestinations;
    Poco::Zip::SkipCallback mSkip;
};
} // namespace

bool UnpackZipPackage(const fs::path& inPackage, const fs::path& inTarget)
{
    std::ifstream stream(inPackage, std::ios::in | std::ios::binary);
    if (!stream)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError, "Cannot open zip package " << inPackage.string());
        return false;
    }
    try
    {
        const fs::path target = fs::weakly_canonical(fs::absolute(inTarget.empty() ? fs::path(".") : inTarget));
        const std::optional<Destinations> destinations = PlanEntries(stream, inPackage, target);
        if (!destinations)
            return false;

        fs::create_directories(target);
        stream.clear();
        stream.seekg(0);
        EntryWriter writer(*destinations);
        const Poco::Zip::ZipArchive unpacked(stream, writer);
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kInfo, "Unpacked " << inPackage.string() << " into " << target.string());
        return true;
    }
    catch (const Poco::Exception& error)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    "Failed to unpack " << inPackage.string() << ": " << error.displayText());
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    "Failed to unpack " << inPackage.string() << ": " << error.what());
    }
    return false;
}
} // namespace Brevoni::UpdateManager
