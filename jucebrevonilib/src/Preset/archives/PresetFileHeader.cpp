#include "Preset/archives/PresetFileHeader.h"

#include <cctype>
#include <fstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::string_view kReferenceLine = "22 serialization::archive 10 0 5";
constexpr size_t kVersionPosition = kReferenceLine.size() - 1;
} // namespace

int CheckPresetFileHeader(std::vector<std::string>& ioErrors, const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        ioErrors.push_back("Invalid file " + inPath);
    std::string line;
    for (int next = file.get(); file && next != '\n' && line.size() < kReferenceLine.size(); next = file.get())
        line.push_back(static_cast<char>(next));
    if (line.compare(0, kVersionPosition, kReferenceLine.substr(0, kVersionPosition)) != 0)
        ioErrors.push_back("Invalid Header Boost for file " + inPath + " : " + line);
    if (line.size() <= kVersionPosition || std::isdigit(static_cast<unsigned char>(line[kVersionPosition])) == 0)
        return 0;
    return line[kVersionPosition] - '0';
}
} // namespace Brevoni::JuceBrevoniLib
