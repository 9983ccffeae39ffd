#include "UserXMLFile.h"

#include "CLog.h"
#include "DamagedFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace Brevoni
{
namespace
{
constexpr const char* kChannel = "files";
constexpr const char* kRootNodeName = "rootnode";

struct Skippable
{
    const char* mOpening;
    const char* mClosing;
};

// Comments, sections and declarations hold no element.
constexpr Skippable kSkippables[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};

// The end of the tag opening at inStart (after its ">"), quotes respected; npos when
// it does not end before inLimit.
std::size_t TagEnd(const std::string& inText, std::size_t inStart, std::size_t inLimit)
{
    char quote = 0;
    for (std::size_t index = inStart + 1; index < inLimit; ++index)
    {
        const char character = inText[index];
        if (quote != 0)
        {
            if (character == quote)
                quote = 0;
        }
        else if (character == '"' || character == '\'')
            quote = character;
        else if (character == '>')
            return index + 1;
    }
    return std::string::npos;
}

// As the other readers take a file: line breaks dropped, which files written over
// several lines rely on.
bool ReadJoinedLines(const std::string& inPath, std::string& outText)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file.is_open())
        return false;
    std::string line;
    while (std::getline(file, line))
        outText += line;
    return true;
}

std::string TagName(const std::string& inText, std::size_t inNameStart, std::size_t inTagEnd)
{
    std::size_t end = inNameStart;
    while (end < inTagEnd && std::strchr(" \t\r\n/>", inText[end]) == nullptr)
        ++end;
    return inText.substr(inNameStart, end - inNameStart);
}
} // namespace

UserXMLFile::UserXMLFile(std::string inPath) : mPath(std::move(inPath))
{
}

XMLNode* UserXMLFile::Open()
{
    std::string text;
    if (!ReadJoinedLines(mPath, text) || text.empty())
        return nullptr;
    mText = text;
    try
    {
        mDocument.parse<rapidxml::parse_default>(mText.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        const std::size_t offset = static_cast<std::size_t>(error.where<char>() - mText.data());
        return Salvage(text, offset, std::string("it does not parse: ") + error.what());
    }
    if (XMLNode* root = FindRoot())
        return root;
    return Salvage(text, text.size(), "it has no rootnode element");
}

XMLNode* UserXMLFile::FindRoot()
{
    for (XMLNode* node = mDocument.first_node(kRootNodeName); node != nullptr; node = node->next_sibling(kRootNodeName))
    {
        if (node->type() == rapidxml::node_element)
            return node;
    }
    return nullptr;
}

XMLNode* UserXMLFile::Salvage(const std::string& inText, std::size_t inFaultOffset, const std::string& inReason)
{
    mDamaged = true;
    mKeptCopy = DamagedFile::KeepCopy(mPath, inReason);
    mDocument.clear();
    mText = SalvageText(inText, inFaultOffset);
    if (mText.empty())
        return nullptr;
    try
    {
        mDocument.parse<rapidxml::parse_default>(mText.data());
        XMLNode* root = FindRoot();
        BREVONI_LOG(kChannel, CLog::kWarning,
                    "Read " << (root != nullptr ? "what could be read" : "nothing") << " of " << mPath);
        return root;
    }
    catch (const rapidxml::parse_error& error)
    {
        BREVONI_LOG(kChannel, CLog::kWarning, "Nothing could be read of " << mPath << ": " << error.what());
    }
    mDocument.clear();
    return nullptr;
}

std::string UserXMLFile::SalvageText(const std::string& inText, std::size_t inFaultOffset)
{
    const std::size_t limit = std::min(inFaultOffset, inText.size());
    std::vector<std::string> open;
    std::vector<std::string> openAtSafeEnd;
    std::size_t safeEnd = 0;
    std::size_t position = 0;
    while (true)
    {
        const std::size_t start = inText.find('<', position);
        if (start == std::string::npos || start >= limit)
            break;
        std::size_t end = std::string::npos;
        bool skipped = false;
        for (const Skippable& skippable : kSkippables)
        {
            if (inText.compare(start, std::strlen(skippable.mOpening), skippable.mOpening) != 0)
                continue;
            const std::size_t closing = inText.find(skippable.mClosing, start + std::strlen(skippable.mOpening));
            if (closing != std::string::npos)
                end = closing + std::strlen(skippable.mClosing);
            skipped = true;
            break;
        }
        if (!skipped)
            end = TagEnd(inText, start, limit);
        if (end == std::string::npos || end > limit)
            break;
        position = end;
        if (skipped)
            continue;
        const bool closing = inText[start + 1] == '/';
        const std::string name = TagName(inText, start + (closing ? 2 : 1), end);
        if (name.empty())
            break;
        if (closing)
        {
            if (open.empty() || open.back() != name)
                break;
            open.pop_back();
        }
        else if (inText[end - 2] != '/')
            open.push_back(name);
        // Only a place inside the document element can be closed into a document.
        if (!open.empty())
        {
            safeEnd = end;
            openAtSafeEnd = open;
        }
    }
    if (safeEnd == 0)
        return {};
    std::string salvaged = inText.substr(0, safeEnd);
    for (auto name = openAtSafeEnd.rbegin(); name != openAtSafeEnd.rend(); ++name)
        salvaged += "</" + *name + ">";
    return salvaged;
}
} // namespace Brevoni
