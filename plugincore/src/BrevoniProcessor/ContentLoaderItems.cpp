// The discrete items of a parameter or of a named item list.
#include "BrevoniProcessor/ContentLoader.h"

#include "Params/DescriptionAttributes.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace Brevoni::WrapperLib
{
namespace Attr = DescriptionAttributes;

namespace
{
constexpr const char* kChannel = "description";
constexpr size_t kMaxItemTextLength = 256;
constexpr size_t kContinuationIndent = 104;

bool IsElement(const XMLNode* inNode, const char* inName)
{
    return inNode->type() == rapidxml::node_element && std::string(inNode->name(), inNode->name_size()) == inName;
}

bool IsVersionedReference(const XMLNode* inNode)
{
    return IsElement(inNode, "item_list") && Attr::Has(inNode, "version");
}

// Versioned lists replace the whole item list, so they cannot be mixed with items
// the parameter lists itself.
bool CheckChildKinds(const XMLNode* inElement, const std::string& inName, bool inInsideItemList, size_t& outNbChildren)
{
    bool versioned = false;
    bool plain = false;
    outNbChildren = 0;
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        ++outNbChildren;
        if (IsVersionedReference(child))
        {
            if (inInsideItemList)
                BREVONI_THROW(inName + ": can't have versionned item_list inside another item_list.");
            versioned = true;
        }
        else
            plain = true;
    }
    if (versioned && plain)
        BREVONI_THROW(inName + ": can't have versionned item_list and normal items in the same param.");
    return versioned;
}

// The way a standard stream writes a float by default.
std::string FormatRangeNumber(float inValue, bool inWholeNumbers)
{
    std::ostringstream text;
    if (inWholeNumbers)
        text << static_cast<int64_t>(std::trunc(inValue));
    else
        text << inValue;
    return text.str();
}

bool IsWhole(float inValue)
{
    return std::trunc(inValue) == inValue;
}

void ReadRangeTo(const XMLNode* inItem, const ContentLoader::Tables& inTables, const std::string& inSuffix,
                 ParamDescriptor& ioDescriptor, int32_t& ioCounter)
{
    const std::string& name = ioDescriptor.mName;
    const int64_t from = Attr::EvaluateTruncated(Attr::GetRequiredText(inItem, "from"), inTables.doubleConstants, name);
    const int64_t to = Attr::EvaluateTruncated(Attr::GetRequiredText(inItem, "to"), inTables.doubleConstants, name);
    const int64_t step = to >= from ? 1 : -1;
    for (int64_t number = from;; number += step)
    {
        ioDescriptor.mItemNames.push_back(std::to_string(number) + inSuffix);
        ioDescriptor.mItemProcessorValues.push_back(ioCounter++);
        if (number == to)
            break;
    }
}

void ReadRangeCount(const XMLNode* inItem, const ContentLoader::Tables& inTables, const std::string& inSuffix,
                    ParamDescriptor& ioDescriptor, int32_t& ioCounter)
{
    const std::string& name = ioDescriptor.mName;
    const int64_t count = Attr::EvaluateTruncated(Attr::GetRequiredText(inItem, "nb"), inTables.doubleConstants, name);
    // Checked before any item is made for it.
    if (count < 0)
        BREVONI_THROW(name + ": 'nb' must not be negative: " + std::to_string(count));
    auto number = static_cast<float>(Attr::Evaluate(Attr::GetRequiredText(inItem, "from"), inTables.doubleConstants));
    const auto step = static_cast<float>(
        Attr::Evaluate(Attr::GetOptionalText(inItem, "step").value_or("1"), inTables.doubleConstants));
    const bool wholeNumbers = IsWhole(number) && IsWhole(step);
    for (int64_t item = 0; item < count; ++item)
    {
        ioDescriptor.mItemNames.push_back(FormatRangeNumber(number, wholeNumbers) + inSuffix);
        ioDescriptor.mItemProcessorValues.push_back(ioCounter++);
        number += step;
    }
}

void ReadRange(const XMLNode* inItem, const ContentLoader::Tables& inTables, ParamDescriptor& ioDescriptor,
               int32_t& ioCounter)
{
    const bool hasTo = Attr::Has(inItem, "to");
    const bool hasCount = Attr::Has(inItem, "nb");
    if (hasTo && hasCount)
        BREVONI_THROW(ioDescriptor.mName + ": 'to' and 'nb' are mutually exclusive.");
    if (!hasTo && !hasCount)
        BREVONI_THROW(ioDescriptor.mName + ": 'from' requires 'to' or 'nb'.");
    if (const auto first = Attr::GetOptionalText(inItem, "first-processor-value"))
        ioCounter = Attr::ReadLenientInt(*first);
    const std::string suffix = Attr::GetOptionalText(inItem, "text").value_or("");
    if (hasTo)
        ReadRangeTo(inItem, inTables, suffix, ioDescriptor, ioCounter);
    else
        ReadRangeCount(inItem, inTables, suffix, ioDescriptor, ioCounter);
}

int32_t ReadStatedProcessorValue(const std::string& inText, const std::string& inName)
{
    const double value = Attr::ReadLenientNumber(inText);
    if (value != std::floor(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
    {
        const std::string reason =
            " uses a non int discrete value, the items should be mapped to int values for the processor";
        BREVONI_LOG(kChannel, CLog::kError, "item" << reason);
        BREVONI_THROW(inName + reason);
    }
    return static_cast<int32_t>(value);
}

void ReadSingleItem(const XMLNode* inItem, ParamDescriptor& ioDescriptor, bool& ioAutomaticValues, int32_t& ioCounter)
{
    const std::string text = Attr::GetRequiredText(inItem, "text");
    if (text.size() > kMaxItemTextLength)
        BREVONI_THROW("Item too long " + text);
    ioDescriptor.mItemNames.push_back(text);

    if (const auto stated = Attr::GetOptionalText(inItem, "processorvalue"))
    {
        ioDescriptor.mItemProcessorValues.push_back(ReadStatedProcessorValue(*stated, ioDescriptor.mName));
        ioAutomaticValues = false;
    }
    else
    {
        if (!ioAutomaticValues)
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "item uses item without specifying the value for the processor\n"
                            << std::string(kContinuationIndent, ' ')
                            << "If you prefer to have automatic values use just never set the processor value for any "
                               "of the items and values will be starting at zero like an enumeration ");
            if (ioDescriptor.mSendToEngine)
                BREVONI_THROW("Attribute (processorvalue) required not defined");
        }
        ioDescriptor.mItemProcessorValues.push_back(ioCounter);
    }
    // An item that states its own value still uses up one counter value.
    ++ioCounter;
}

void ReadDefaultItem(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const size_t count = ioDescriptor.mItemNames.size();
    const auto text = Attr::GetOptionalText(inElement, "default_item");
    if (!text || count == 0)
    {
        ioDescriptor.mDefaultValue.SetFloat(0.0f);
        return;
    }
    const int32_t index = Attr::ReadLenientInt(*text);
    if (index < 0 || static_cast<size_t>(index) >= count)
        BREVONI_THROW(ioDescriptor.mName + ": default_item " + std::to_string(index) + " invalid. Parameter has " +
                      std::to_string(count) + " discrete values.");
    const float value = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    ioDescriptor.mDefaultValue.SetFloat(value);
    ioDescriptor.mResetValueNorm = value;
}
} // namespace

void ContentLoader::ReadDiscreteParamAttributes(const XMLNode* inElement, const Tables& inTables,
                                                ParamDescriptor& ioDescriptor, bool inInsideItemList,
                                                bool& outAutomaticValues)
{
    ioDescriptor.mIsDiscrete = true;
    ioDescriptor.mItemNames.clear();
    ioDescriptor.mVersionedEntries.clear();
    ioDescriptor.mItemProcessorValues.clear();

    size_t nbChildren = 0;
    const bool versioned = CheckChildKinds(inElement, ioDescriptor.mName, inInsideItemList, nbChildren);
    outAutomaticValues = true;
    const bool onlyNode = versioned || nbChildren < 2;
    int32_t counter = 0;

    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (IsElement(child, "item_list"))
        {
            bool listAutomatic = true;
            ReadVersionedItemLists(inTables, ioDescriptor, child, onlyNode, listAutomatic);
            if (!listAutomatic)
                outAutomaticValues = false;
            counter = ioDescriptor.mItemProcessorValues.empty() ? 0 : ioDescriptor.mItemProcessorValues.back() + 1;
        }
        else if (IsElement(child, "item"))
        {
            if (Attr::Has(child, "from"))
                ReadRange(child, inTables, ioDescriptor, counter);
            else
                ReadSingleItem(child, ioDescriptor, outAutomaticValues, counter);
        }
    }
    ReadDefaultItem(inElement, ioDescriptor);
}

void ContentLoader::ReadVersionedItemLists(const Tables& inTables, ParamDescriptor& ioDescriptor,
                                           const XMLNode* inItemList, bool inOnlyNode, bool& outAutomaticValues)
{
    const std::string listName = Attr::GetRequiredText(inItemList, "name");
    const auto found = inTables.itemLists.find(listName);
    if (found == inTables.itemLists.end())
        BREVONI_THROW("Item List " + listName + " not existing");
    const ItemListEntry& list = found->second;
    if (!list.mAutomaticValues && !inOnlyNode)
        BREVONI_THROW("Can't use item_list with processor_value attributes when it's not the only node.");

    if (const auto versionText = Attr::GetOptionalText(inItemList, "version"))
    {
        const ParamVersion version = ParseVersion(ExpandConstants(*versionText, inTables.stringConstants));
        auto& entries = ioDescriptor.mVersionedEntries;
        if (!entries.empty() && version < entries.back().mVersion)
            BREVONI_THROW("Versionned item lists must be ordered by version number");
        VersionedParamEntry entry;
        entry.mVersion = version;
        entry.mItemNames = list.mItemNames;
        entry.mItemProcessorValues = list.mItemProcessorValues;
        entries.push_back(std::move(entry));
        ioDescriptor.mItemNames = list.mItemNames;
        ioDescriptor.mItemProcessorValues = list.mItemProcessorValues;
    }
    else
    {
        // Automatic lists continue the numbering of the items before them.
        const auto offset = static_cast<int32_t>(ioDescriptor.mItemProcessorValues.size());
        ioDescriptor.mItemNames.insert(ioDescriptor.mItemNames.end(), list.mItemNames.begin(), list.mItemNames.end());
        for (const int32_t value : list.mItemProcessorValues)
            ioDescriptor.mItemProcessorValues.push_back(value + offset);
    }
    outAutomaticValues = list.mAutomaticValues;
}
} // namespace Brevoni::WrapperLib
