#include "XMLBounds.h"

#include "XMLTagScanner.h"

#include <fstream>

namespace Brevoni
{
bool XMLBounds::ReadJoinedLines(const std::string& inPath, std::string& ioText)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file.is_open())
        return false;
    const std::size_t start = ioText.size();
    std::string line;
    while (ioText.size() - start <= kMaxBytes && std::getline(file, line))
        ioText += line;
    return true;
}

void XMLBounds::Parse(XMLDocument& outDocument, std::string& ioText, bool inFullParse)
{
    // Depth first: what comes before either fault is then within both limits, so
    // that a reader may salvage it.
    const std::size_t tooDeep = FindTooDeep(ioText);
    if (tooDeep != std::string::npos)
        throw rapidxml::parse_error("its elements are nested deeper than any this program writes",
                                    ioText.data() + tooDeep);
    if (ioText.size() > kMaxBytes)
        throw rapidxml::parse_error("the file is larger than any this program writes", ioText.data() + kMaxBytes);
    if (inFullParse)
        outDocument.parse<rapidxml::parse_full>(ioText.data());
    else
        outDocument.parse<rapidxml::parse_default>(ioText.data());
}

// Counted as the parser descends: a closing tag ends the element open, whatever its
// name.
std::size_t XMLBounds::FindTooDeep(const std::string& inText)
{
    XMLTagScanner scanner(inText, inText.size());
    XMLTagScanner::Tag tag;
    std::size_t depth = 0;
    while (scanner.Next(tag))
    {
        if (tag.mClosing)
            depth = depth > 0 ? depth - 1 : 0;
        else if (!tag.mSelfClosing && ++depth > kMaxDepth)
            return tag.mStart;
    }
    return std::string::npos;
}
} // namespace Brevoni
