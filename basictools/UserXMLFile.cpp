#include "UserXMLFile.h"

#include "CLog.h"
#include "DamagedFile.h"
#include "XMLBounds.h"
#include "XMLTagScanner.h"

#include <utility>
#include <vector>

namespace Brevoni
{
namespace
{
constexpr const char* kChannel = "files";
constexpr const char* kRootNodeName = "rootnode";
} // namespace

UserXMLFile::UserXMLFile(std::string inPath) : mPath(std::move(inPath))
{
}

XMLNode* UserXMLFile::Open()
{
    std::string text;
    if (!XMLBounds::ReadJoinedLines(mPath, text) || text.empty())
        return nullptr;
    mText = text;
    try
    {
        XMLBounds::Parse(mDocument, mText, false);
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
    XMLTagScanner scanner(inText, inFaultOffset);
    XMLTagScanner::Tag tag;
    std::vector<std::string> open;
    std::vector<std::string> openAtSafeEnd;
    std::size_t safeEnd = 0;
    while (scanner.Next(tag))
    {
        const std::string name = scanner.Name(tag);
        if (name.empty())
            break;
        if (tag.mClosing)
        {
            if (open.empty() || open.back() != name)
                break;
            open.pop_back();
        }
        else if (!tag.mSelfClosing)
            open.push_back(name);
        // Only a place inside the document element can be closed into a document.
        if (!open.empty())
        {
            safeEnd = tag.mEnd;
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
