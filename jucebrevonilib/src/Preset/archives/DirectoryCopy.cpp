#include "Preset/archives/DirectoryCopy.h"

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

namespace
{
enum class EntryKind
{
    Folder,
    Link,
    File,
    // Devices, pipes, sockets: never read, and never equal to a copy.
    Other
};

struct TreeEntry
{
    EntryKind mKind;
    std::string mContent;

    bool operator==(const TreeEntry&) const = default;
};

std::string ReadFileBytes(const fs::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    if (!stream)
        throw std::runtime_error("Cannot read " + inPath.string());
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::map<fs::path, TreeEntry> ReadTree(const fs::path& inRoot)
{
    std::map<fs::path, TreeEntry> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(inRoot))
    {
        const fs::path relative = entry.path().lexically_relative(inRoot);
        if (entry.is_symlink())
            tree[relative] = {EntryKind::Link, fs::read_symlink(entry.path()).string()};
        else if (entry.is_directory())
            tree[relative] = {EntryKind::Folder, {}};
        else if (entry.is_regular_file())
            tree[relative] = {EntryKind::File, ReadFileBytes(entry.path())};
        else
            tree[relative] = {EntryKind::Other, entry.path().string()};
    }
    return tree;
}
} // namespace

void CopyDirectoryRecursively(const fs::path& inSource, const fs::path& inDestination)
{
    if (!fs::exists(inSource) || !fs::is_directory(inSource))
        throw std::runtime_error("Source directory " + inSource.string() + " does not exist or is not a directory");
    if (fs::exists(inDestination))
        throw std::runtime_error("Destination directory " + inDestination.string() + " already exists");
    if (!fs::create_directory(inDestination))
        throw std::runtime_error("Cannot create destination directory " + inDestination.string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(inSource))
    {
        const fs::path target = inDestination / entry.path().lexically_relative(inSource);
        if (entry.is_symlink())
            fs::copy_symlink(entry.path(), target);
        else if (entry.is_directory())
            fs::create_directory(target);
        else
            fs::copy_file(entry.path(), target);
    }
}

bool DirectoryTreesEqual(const fs::path& inFirst, const fs::path& inSecond)
{
    try
    {
        return ReadTree(inFirst) == ReadTree(inSecond);
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace Brevoni::JuceBrevoniLib
