#include "ParamActions/Preferences.h"

#include "basictools/Base64.h"
#include "basictools/CLog.h"
#include "basictools/DamagedFile.h"
#include "basictools/UserXMLFile.h"
#include "basictools/XMLTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/Preferences";
constexpr const char* kChannel = "gui";

// Six decimals, as "%f" prints them.
std::string FormatValue(float inValue)
{
    const double value = inValue;
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string TextOf(const XMLAttribute& inAttribute)
{
    return {inAttribute.value(), inAttribute.value_size()};
}

template <typename Entry>
Entry* FindFirst(std::vector<Entry>& ioEntries, const std::string& inName)
{
    const auto found = std::find_if(ioEntries.begin(), ioEntries.end(),
                                    [&inName](const Entry& inEntry) { return inEntry.first == inName; });
    return found != ioEntries.end() ? &*found : nullptr;
}
} // namespace

void Preferences::SetFloat(const std::string& inName, float inValue, const std::string& inItemName)
{
    if (FloatPreference* entry = FindFirst(mFloats, inName))
        entry->second = inValue;
    else
        mFloats.emplace_back(inName, inValue);
    if (inItemName.empty())
        mItemNames.erase(inName);
    else
        mItemNames[inName] = inItemName;
}

std::string Preferences::GetItemName(const std::string& inName) const
{
    const auto found = mItemNames.find(inName);
    return found != mItemNames.end() ? found->second : std::string();
}

void Preferences::SetData(const std::string& inName, const void* inBytes, size_t inByteCount)
{
    const auto* bytes = static_cast<const uint8_t*>(inBytes);
    std::vector<uint8_t> copy(bytes, bytes + inByteCount);
    if (DataPreference* entry = FindFirst(mData, inName))
        entry->second = std::move(copy);
    else
        mData.emplace_back(inName, std::move(copy));
}

// A damaged file is copied aside before anything can save over it, and every entry
// that can still be read is kept: a malformed one is skipped, not the ones after it.
bool Preferences::Load()
{
    mFloats.clear();
    mGuiValues.clear();
    mData.clear();
    mItemNames.clear();
    UserXMLFile file(mPath);
    const XMLNode* root = file.Open();
    if (root == nullptr)
    {
        BREVONI_LOG(kChannel, CLog::kError, " Error on opening preferences XML file : " << mPath);
        return false;
    }
    bool whole = !file.IsDamaged();
    for (const XMLNode* child = root->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element && !ReadEntryOrLog(*child))
            whole = false;
    }
    if (!whole && !file.IsDamaged())
        DamagedFile::KeepCopy(mPath, "it holds a malformed entry");
    return whole;
}

bool Preferences::ReadEntryOrLog(const XMLNode& inElement)
{
    try
    {
        ReadEntry(inElement);
        return true;
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Error on parse preferences file " << mPath << " : " << inError.what());
    }
    return false;
}

void Preferences::ReadEntry(const XMLNode& inElement)
{
    const XMLAttribute* nameAttribute = inElement.first_attribute("name");
    ThrowIfAttributeMissing(nameAttribute, kLocation, __LINE__, "name", {});
    const std::string name = TextOf(*nameAttribute);
    if (const XMLAttribute* data = inElement.first_attribute("data"))
    {
        std::vector<uint8_t> bytes;
        if (!DecodeBase64(TextOf(*data), bytes))
            BREVONI_LOG("Preferences ", CLog::kError,
                        " Error while reading preference (bad data for data pref " << name << ")");
        mData.emplace_back(name, std::move(bytes));
        return;
    }
    const XMLAttribute* valueAttribute = inElement.first_attribute("value");
    ThrowIfAttributeMissing(valueAttribute, kLocation, __LINE__, "value", {});
    // A value that is no number, or none a float holds, would come back as 0 or as
    // infinity and be saved so: the entry is left out and its default stays.
    const std::string text = TextOf(*valueAttribute);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(parsed) || std::fabs(parsed) > double(std::numeric_limits<float>::max()))
    {
        BREVONI_LOG(kChannel, CLog::kWarning, "The preference " << name << " has no usable value (" << text << "): left out");
        return;
    }
    const auto value = static_cast<float>(parsed);
    const std::string_view elementName(inElement.name(), inElement.name_size());
    if (elementName == "param")
    {
        mFloats.emplace_back(name, value);
        if (const XMLAttribute* item = inElement.first_attribute("item"))
            mItemNames.emplace(name, TextOf(*item));
    }
    else if (elementName == "gui")
        mGuiValues[name] = value;
}

bool Preferences::Save() const
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    for (const auto& [name, value] : mFloats)
    {
        XMLNode* entry = AddXMLNodeWithAttributes(document, "param", root, "name", name, "value", FormatValue(value));
        const std::string item = GetItemName(name);
        if (!item.empty() && entry != nullptr)
            AddXMLAttribute(document, entry, "item", item);
    }
    for (const auto& [name, value] : mGuiValues)
        AddXMLNodeWithAttributes(document, "gui", root, "name", name, "value", FormatValue(value));
    for (const auto& [name, bytes] : mData)
        AddXMLNodeWithAttributes(document, "param", root, "name", name, "data", EncodeBase64(bytes.data(), bytes.size()));
    if (SaveXMLDocument(mPath, &document))
        return true;
    BREVONI_LOG(kChannel, CLog::kError, " Failed to save preferences on file " << mPath);
    return false;
}
} // namespace Brevoni::WrapperLib
