#pragma once

#include "basictools/XMLTools.h"

#include <cstddef>
#include <string>

namespace Brevoni
{
// The limits on any XML text read from a file: the parser descends one call per
// nested element, so a file nested deep enough (damaged, or made to harm) would
// overflow the stack of whichever thread reads it, a host's scanning thread
// included, at every start. Both limits lie far above anything the product writes
// (a handful of levels, at most a few megabytes for thousands of playlists).
class XMLBounds
{
public:
    static constexpr std::size_t kMaxDepth = 256;
    static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;

    // Reads the file into ioText (appended) with its line breaks dropped, as every
    // reader takes such files: an attribute value written over two lines reads as one
    // word, which existing files depend on. Stops once it holds more than kMaxBytes,
    // which Parse then refuses. False when the file cannot be opened.
    static bool ReadJoinedLines(const std::string& inPath, std::string& ioText);

    // Parses ioText in place, as XMLDocument::parse does, once it is known to lie
    // within both limits; beyond them throws rapidxml::parse_error pointing at the
    // first byte or tag too many, as for a syntax error there.
    static void Parse(XMLDocument& outDocument, std::string& ioText, bool inFullParse);

    // The offset of the first tag nested deeper than kMaxDepth; npos when none is.
    static std::size_t FindTooDeep(const std::string& inText);
};
} // namespace Brevoni
