#include "DamagedFile.h"

#include "UserNotices.h"

#include <filesystem>
#include <fstream>
#include <iterator>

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
    // Posting logs the text as well. The copy's name comes before the reason: a long
    // path must not push it out of the panel's line.
    const std::string text = copy.empty()
                                 ? "The damaged file " + inPath + " could not be copied aside (" + inReason + ")."
                                 : "A copy of the damaged file " + inPath + " is kept beside it as " +
                                       fs::path(copy).filename().string() + " (" + inReason + ").";
    UserNotices::GetInstance()->Post(NoticeKey(inPath), text);
    return copy;
}

std::string DamagedFile::NoticeKey(const std::string& inPath)
{
    return "damaged:" + inPath;
}
} // namespace Brevoni
