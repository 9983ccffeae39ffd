#include "Preset/samples/SamplePathTools.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

fs::path Utf8ToPath(const std::string& inUtf8)
{
    return fs::path(inUtf8);
}

std::string ToSlashUtf8Path(const fs::path& inPath)
{
    std::string text = inPath.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

fs::path NormalizePathLexically(const fs::path& inPath)
{
    fs::path normal = inPath.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    if (normal == ".")
        return {};
    return normal;
}

fs::path WeaklyCanonicalPath(const fs::path& inPath)
{
    if (inPath.empty())
        return {};
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(inPath, error);
    if (error)
        return NormalizePathLexically(inPath);
    return NormalizePathLexically(canonical);
}

std::string NormalizeUtf8Path(const std::string& inUtf8)
{
    return ToSlashUtf8Path(NormalizePathLexically(Utf8ToPath(inUtf8)));
}

bool IsLexicallyInside(const fs::path& inPath, const fs::path& inRoot)
{
    const fs::path root = NormalizePathLexically(inRoot);
    const fs::path path = NormalizePathLexically(inPath.is_absolute() ? inPath : inRoot / inPath);
    const auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return mismatch.first == root.end() && mismatch.second != path.end();
}

bool IsCanonicallyInside(const fs::path& inPath, const fs::path& inRoot)
{
    std::error_code error;
    const fs::path path = fs::weakly_canonical(inPath, error);
    if (error)
        return false;
    const fs::path root = fs::weakly_canonical(inRoot, error);
    if (error)
        return false;
    const auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return mismatch.first == root.end() && mismatch.second != path.end();
}
} // namespace Brevoni::JuceBrevoniLib
