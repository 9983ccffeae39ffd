#include "DamagedFile.h"

#include "UserNotices.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace Brevoni
{
namespace
{
namespace fs = std::filesystem;

bool ReadBytes(const fs::path& inPath, std::string& outBytes)
{
    std::error_code error;
    if (!fs::is_regular_file(inPath, error))
        return false;
    std::ifstream file(inPath, std::ios::binary);
    if (!file.is_open())
        return false;
    outBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Written under a temporary name and renamed, so that a copy that failed half way
// (a full disk) never passes for the user's file.
bool WriteCopy(const fs::path& inTarget, const std::string& inBytes)
{
    const fs::path temporary = inTarget.string() + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(inBytes.data(), static_cast<std::streamsize>(inBytes.size()));
        file.flush();
        if (!file.good())
        {
            std::error_code ignored;
            file.close();
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, inTarget, error);
    if (error)
        fs::remove(temporary, error);
    return !error;
}

// What the file is to the musician.
std::string Subject(const std::string& inPath)
{
    static const std::pair<const char*, const char*> kSubjects[] = {
        {"plugin.prefmidi.xml", "Your MIDI assignments"},
        {"plugin.pref.xml", "Your preferences"},
        {"plugin.concert.xml", "Your playlists"},
        {"project_info.xml", "Your list of concerts"},
    };
    const std::string name = fs::path(inPath).filename().string();
    for (const auto& [file, subject] : kSubjects)
        if (name == file)
            return subject;
    return "Your file " + name;
}

// The path of the copy; empty when none could be made.
std::string MakeCopy(const std::string& inPath)
{
    std::string bytes;
    if (!ReadBytes(inPath, bytes))
        return {};
    std::string target = inPath + ".damaged";
    for (int n = 1; n < 1000; ++n)
    {
        std::error_code error;
        if (!fs::exists(target, error) && !error)
            return WriteCopy(target, bytes) ? target : std::string();
        std::string existing;
        if (ReadBytes(target, existing) && existing == bytes)
            return target;
        target = inPath + ".damaged-" + std::to_string(n);
    }
    return {};
}
} // namespace

std::string DamagedFile::KeepCopy(const std::string& inPath, const std::string& inReason)
{
    const std::string copy = MakeCopy(inPath);
    // The musician reads what it means; the path and the reader's message, for support,
    // are in the log and behind the notice.
    const std::string details = copy.empty() ? "The damaged file " + inPath + " could not be copied aside (" + inReason + ")."
                                             : "A copy of the damaged file " + inPath + " is kept beside it as " +
                                                   fs::path(copy).filename().string() + " (" + inReason + ").";
    const std::string kept =
        copy.empty() ? " The old file could not be kept." : " The old file is kept as " + fs::path(copy).filename().string() + ".";
    UserNotices::GetInstance()->Post(NoticeKey(inPath),
                                     Subject(inPath) + " could not be read in full: what could be read is in use." + kept,
                                     details);
    return copy;
}

std::string DamagedFile::NoticeKey(const std::string& inPath)
{
    return "damaged:" + inPath;
}
} // namespace Brevoni
