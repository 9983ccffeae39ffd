#include "Preset/samples/SampleFileIdentity.h"

#include "Preset/archives/Md5Digest.h"

#include <fstream>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

fs::path MakeNumberedPath(const fs::path& inPath, int inNumber)
{
    fs::path numbered = inPath;
    numbered.replace_filename(inPath.stem().string() + "_" + std::to_string(inNumber) + inPath.extension().string());
    return numbered;
}

std::string ComputeStreamMd5(std::istream& ioStream)
{
    Md5Digest digest;
    char block[8192];
    while (ioStream)
    {
        ioStream.read(block, sizeof(block));
        digest.Update(block, static_cast<size_t>(ioStream.gcount()));
    }
    return digest.Finish();
}

bool IsSameFileContent(const fs::path& inPath, const std::string& inData)
{
    std::error_code error;
    const auto size = fs::file_size(inPath, error);
    if (error || size != inData.size())
        return false;
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        return false;
    std::istringstream data(inData);
    return ComputeStreamMd5(file) == ComputeStreamMd5(data);
}
} // namespace Brevoni::JuceBrevoniLib
