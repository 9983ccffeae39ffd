#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// What a hardware controller's two-line display shows of one browsable entry.
struct BrowseInfo
{
    static constexpr size_t kLineLength = 16;

    std::string mGroup;
    std::string mValue;
    bool mSelected = false;

    // The group with a colon when it is short enough, then the selection mark and the
    // value; each line at most kLineLength characters, cut between characters.
    std::string ToDisplayText() const;
};

// inText's first inCount characters; a cut never falls inside a UTF-8 sequence, and
// text that is not UTF-8 is cut by bytes.
std::string Utf8Prefix(const std::string& inText, size_t inCount);
} // namespace Brevoni::JuceBrevoniLib
