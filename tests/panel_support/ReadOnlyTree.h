#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace Brevoni::WrapperLib::Testing
{
// Takes the write permissions off a folder's tree for the test's time, as a read-only
// install has them. Root writes through them: tests check the bytes as well.
class ReadOnlyTree
{
public:
    explicit ReadOnlyTree(std::filesystem::path inFolder) : mFolder(std::move(inFolder)) { Set(false); }
    ~ReadOnlyTree() { Set(true); }
    ReadOnlyTree(const ReadOnlyTree&) = delete;
    ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

    // Every file below a folder, by its path, with its bytes.
    static std::map<std::filesystem::path, std::string> Files(const std::filesystem::path& inFolder)
    {
        std::map<std::filesystem::path, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(inFolder))
        {
            std::ifstream file(entry.path(), std::ios::binary);
            if (entry.is_regular_file())
                files[entry.path()] = std::string(std::istreambuf_iterator<char>(file), {});
        }
        return files;
    }

private:
    void Set(bool inWritable)
    {
        const auto options = inWritable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove;
        std::filesystem::permissions(mFolder, std::filesystem::perms::owner_write, options);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write, options);
    }

    std::filesystem::path mFolder;
};
} // namespace Brevoni::WrapperLib::Testing
