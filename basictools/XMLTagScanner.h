#pragma once

#include <cstddef>
#include <string>

namespace Brevoni
{
// Walks the element tags of an XML text without building anything and without
// recursion, so that any text, however deep or damaged, is walked in constant stack.
// Comments, sections, declarations and processing instructions are stepped over.
class XMLTagScanner
{
public:
    struct Tag
    {
        std::size_t mStart = 0;
        // Just after the tag's ">".
        std::size_t mEnd = 0;
        bool mClosing = false;
        bool mSelfClosing = false;
    };

    // Walks inText up to inLimit (its end when larger).
    XMLTagScanner(const std::string& inText, std::size_t inLimit);

    // The next element tag; false at the limit or at a tag or section that does not
    // end before it.
    bool Next(Tag& outTag);
    // The element's name as the tag spells it; empty for a tag without one.
    std::string Name(const Tag& inTag) const;

private:
    std::size_t TagEnd(std::size_t inStart) const;

    const std::string& mText;
    std::size_t mLimit;
    std::size_t mPosition = 0;
};
} // namespace Brevoni
