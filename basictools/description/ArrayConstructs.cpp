#include "basictools/description/ArrayConstructs.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Brevoni
{
namespace
{
constexpr const char* kLocation = "basictools/description/ArrayConstructs";
constexpr std::int64_t kLastLetterIndex = 25;

// How an alias shows its value: a decimal number, or a letter of one case.
struct AliasForm
{
    bool mLetter = false;
    bool mUpperCase = false;

    std::string GetText(std::int64_t inValue) const
    {
        if (!mLetter)
            return std::to_string(inValue);
        return std::string(1, static_cast<char>((mUpperCase ? 'A' : 'a') + inValue));
    }
};

// An alias that moves in step with the main one, at a fixed distance from it.
struct ExtraAlias
{
    std::string mName;
    std::int64_t mOffset = 0;
    AliasForm mForm;
};

struct ReplaceRange
{
    std::string mMainName;
    std::int64_t mFrom = 0;
    std::int64_t mTo = 0;
    AliasForm mForm;
    std::vector<ExtraAlias> mExtras;
};

bool IsSingleLetter(const XMLAttribute* inAttribute)
{
    if (inAttribute == nullptr)
        return false;
    const char* text = inAttribute->value();
    return text[0] != '\0' && text[1] == '\0' && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

std::int64_t GetLetterIndex(const XMLAttribute& inAttribute)
{
    return std::tolower(static_cast<unsigned char>(inAttribute.value()[0])) - 'a';
}

bool IsUpperCase(const XMLAttribute& inAttribute)
{
    return std::isupper(static_cast<unsigned char>(inAttribute.value()[0])) != 0;
}

std::int64_t GetBound(const XMLAttribute* inAttribute, const DescriptionConstants& inContext)
{
    return inAttribute != nullptr ? EvaluateTruncated(inAttribute->value(), inContext) : 0;
}

const XMLAttribute* FindAttribute(const XMLNode& inElement, const std::string& inName)
{
    return inElement.first_attribute(inName.c_str(), inName.size());
}

// A letter alias must stay within a to z over the whole range of the main value,
// whichever way that one counts.
void CheckLetterRange(const ReplaceRange& inRange, const ExtraAlias& inAlias)
{
    const std::int64_t lowest = std::min(inRange.mFrom, inRange.mTo) + inAlias.mOffset;
    const std::int64_t highest = std::max(inRange.mFrom, inRange.mTo) + inAlias.mOffset;
    if (highest > kLastLetterIndex)
        throw CException("Can't use letters in array node because it would go after Z.", kLocation, __LINE__);
    if (lowest < 0)
        throw CException("Can't use letters in array node because it would go before A.", kLocation, __LINE__);
}

ExtraAlias ReadExtraAlias(const XMLNode& inReplace, int inNumber, const XMLAttribute& inSource,
                          const ReplaceRange& inRange, const DescriptionConstants& inContext)
{
    ExtraAlias alias;
    alias.mName = inSource.value();
    const XMLAttribute* from = FindAttribute(inReplace, GetNumberedAttributeName("from", inNumber));
    if (IsSingleLetter(from))
    {
        alias.mForm = {true, IsUpperCase(*from)};
        alias.mOffset = GetLetterIndex(*from) - inRange.mFrom;
        CheckLetterRange(inRange, alias);
    }
    else
    {
        alias.mOffset = GetBound(from, inContext) - inRange.mFrom;
    }
    return alias;
}

ReplaceRange ReadReplaceRange(const XMLNode& inReplace, const DescriptionConstants& inContext)
{
    ReplaceRange range;
    if (const XMLAttribute* source = FindAttribute(inReplace, "src"))
        range.mMainName = source->value();
    const XMLAttribute* from = FindAttribute(inReplace, "from");
    const XMLAttribute* to = FindAttribute(inReplace, "to");
    if (IsSingleLetter(from) && IsSingleLetter(to))
    {
        range.mForm = {true, IsUpperCase(*from)};
        range.mFrom = GetLetterIndex(*from);
        range.mTo = GetLetterIndex(*to);
    }
    else
    {
        range.mFrom = GetBound(from, inContext);
        range.mTo = GetBound(to, inContext);
    }
    for (int number = 2;; ++number)
    {
        const XMLAttribute* source = FindAttribute(inReplace, GetNumberedAttributeName("src", number));
        if (source == nullptr)
            break;
        range.mExtras.push_back(ReadExtraAlias(inReplace, number, *source, range, inContext));
    }
    return range;
}

ConstantMap GetAliasesAt(const ReplaceRange& inRange, std::int64_t inValue)
{
    ConstantMap aliases;
    if (!inRange.mMainName.empty())
        aliases[inRange.mMainName] = inRange.mForm.GetText(inValue);
    for (const ExtraAlias& extra : inRange.mExtras)
        aliases[extra.mName] = extra.mForm.GetText(inValue + extra.mOffset);
    return aliases;
}

const char* GetRequiredValue(const XMLNode& inItem, const std::string& inName)
{
    const XMLAttribute* attribute = FindAttribute(inItem, inName);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, "");
    return attribute->value();
}

// Every "item" gives one duplicate; its "dest" texts may use the aliases set so far.
void AppendItemDuplicates(const XMLNode& inReplace, ConstantMap& ioAliases, XMLNode* inTarget,
                          std::vector<AliasedNode>& ioDuplicates)
{
    for (const XMLNode* item = inReplace.first_node("item"); item != nullptr; item = item->next_sibling("item"))
    {
        const std::string source = GetRequiredValue(*item, "src");
        const std::string destination = GetRequiredValue(*item, "dest");
        ioAliases[source] = ExpandConstants(destination, ioAliases);
        for (int number = 2;; ++number)
        {
            const XMLAttribute* extraSource = FindAttribute(*item, GetNumberedAttributeName("src", number));
            if (extraSource == nullptr)
                break;
            const std::string extraDestination = GetRequiredValue(*item, GetNumberedAttributeName("dest", number));
            ioAliases[extraSource->value()] = ExpandConstants(extraDestination, ioAliases);
        }
        ioDuplicates.push_back({ioAliases, inTarget});
        BREVONI_LOG_PLAIN(
            "gui", CLog::kNotice,
            "[XML] Array - Duplicate node - Item - Add one duplicate. Src = " << source << " Dest = " << destination);
    }
}

void AppendReplaceDuplicates(const XMLNode& inReplace, XMLNode* inTarget, const DescriptionConstants& inContext,
                             std::vector<AliasedNode>& ioDuplicates)
{
    const ReplaceRange range = ReadReplaceRange(inReplace, inContext);
    const bool hasItems = inReplace.first_node("item") != nullptr;
    const std::int64_t direction = range.mTo < range.mFrom ? -1 : 1;
    std::int64_t counter = std::min(range.mFrom, range.mTo);
    for (std::int64_t value = range.mFrom;; value += direction, ++counter)
    {
        ConstantMap aliases = GetAliasesAt(range, value);
        if (hasItems)
        {
            AppendItemDuplicates(inReplace, aliases, inTarget, ioDuplicates);
        }
        else
        {
            ioDuplicates.push_back({std::move(aliases), inTarget});
            BREVONI_LOG_PLAIN("gui", CLog::kNotice,
                              "[XML] Array - Duplicate node - No item - Add one duplicate. Src = "
                                  << range.mMainName << " Dest = " << counter);
        }
        if (value == range.mTo)
            break;
    }
}

// The element itself, then its "group" children; once a group has begun, everything
// after it must be a group too.
std::vector<XMLNode*> GetTargets(XMLNode& inElement)
{
    std::vector<XMLNode*> targets{&inElement};
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::string_view(child->name(), child->name_size()) == "group")
            targets.push_back(child);
        else if (targets.size() > 1)
            throw CException(std::string("Group failed in ") + inElement.name()
                                 + ": as soon as there is a group, we cant have different children - move it to a "
                                   "group wihtout replace",
                             "Brevoni::JuceBrevoniLib::DeclarativeUI::ReplaceNodeGetListOfAliasMap", __LINE__);
    }
    return targets;
}

bool IsWholeNumber(const std::string& inText, double& outValue)
{
    const char* end = inText.data() + inText.size();
    const auto [stop, error] = std::from_chars(inText.data(), end, outValue);
    return !inText.empty() && error == std::errc() && stop == end;
}
} // namespace

std::vector<AliasedNode> ReplaceNodeGetListOfAliasMap(XMLNode& inElement, const DescriptionConstants& inContext)
{
    std::vector<AliasedNode> duplicates;
    for (XMLNode* target : GetTargets(inElement))
    {
        const XMLNode* replace = target->first_node("replace");
        if (replace == nullptr)
            duplicates.push_back({{}, target});
        for (; replace != nullptr; replace = replace->next_sibling("replace"))
            AppendReplaceDuplicates(*replace, target, inContext, duplicates);
    }
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "[XML] Array - Duplicate node " << duplicates.size() << " times.");
    return duplicates;
}

void ApplyAliasConstants(const ConstantMap& inAliases, ConstantMap& ioStringConstants)
{
    for (const auto& [name, text] : inAliases)
    {
        const auto constant = ioStringConstants.find(name);
        if (constant == ioStringConstants.end())
            throw CException("Constants " + name + " has not be defined in constants", kLocation, __LINE__);
        constant->second = ExpandConstants(text, ioStringConstants);
    }
}

void ForEachAliasedNode(XMLNode& inElement, DescriptionConstants& ioContext, const std::string& inFilter,
                        const ElementVisitor& inVisitor, bool inNumericAliases)
{
    for (const AliasedNode& duplicate : ReplaceNodeGetListOfAliasMap(inElement, ioContext))
    {
        ApplyAliasConstants(duplicate.mAliases, ioContext.mStringConstants);
        if (inNumericAliases)
        {
            for (const auto& [name, text] : duplicate.mAliases)
                if (double value = 0; IsWholeNumber(text, value))
                    ioContext.mNumericConstants[name] = value;
        }
        for (XMLNode* child = duplicate.mTarget->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string_view name(child->name(), child->name_size());
            if (name == "replace" || (!inFilter.empty() && name != inFilter))
                continue;
            inVisitor(child);
        }
    }
}
} // namespace Brevoni
