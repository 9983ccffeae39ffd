#pragma once

#include "basictools/XMLTools.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// Values kept for the user from one run of the plug-in to the next, by parameter
// name, in the preferences file: float values, data values, and the "gui" values
// the file carries that are written back unchanged. A float value of a list
// parameter also keeps the name of its item, which still finds the item once the
// list has grown.
class Preferences
{
public:
    using FloatPreference = std::pair<std::string, float>;
    using DataPreference = std::pair<std::string, std::vector<uint8_t>>;

    virtual ~Preferences() = default;

    void SetPath(const std::string& inPath) { mPath = inPath; }
    const std::string& GetPath() const { return mPath; }

    // The first entry of the name takes the value; a new name is appended. An empty
    // item name drops the one kept before.
    void SetFloat(const std::string& inName, float inValue, const std::string& inItemName = {});
    void SetData(const std::string& inName, const void* inBytes, size_t inByteCount);
    // The plug-in's own named values ("gui" entries), such as whether the tutorial is
    // offered at the next start; a new name is added.
    void SetGuiValue(const std::string& inName, float inValue) { mGuiValues[inName] = inValue; }

    // Replaces the three collections by the file's entries; false, logged, when the
    // file cannot be read, or is damaged: then it is copied aside (DamagedFile) and
    // every entry that can still be read is kept, for the next save to write back.
    bool Load();
    // Writes a new file beside the path and renames it over the previous one, so a
    // failed save leaves that file as it was.
    bool Save() const;

    // In insertion order; a name may repeat after a load.
    const std::vector<FloatPreference>& GetFloatPreferences() const { return mFloats; }
    const std::vector<DataPreference>& GetDataPreferences() const { return mData; }
    const std::map<std::string, float>& GetGuiValues() const { return mGuiValues; }
    // Empty when the entry was written without one (by an older version, or for a
    // parameter that is not a list).
    std::string GetItemName(const std::string& inName) const;

private:
    // False, logged, when the entry is malformed.
    bool ReadEntryOrLog(const XMLNode& inElement);
    void ReadEntry(const XMLNode& inElement);

    std::vector<FloatPreference> mFloats;
    std::vector<DataPreference> mData;
    std::map<std::string, float> mGuiValues;
    std::map<std::string, std::string> mItemNames;
    std::string mPath;
};
} // namespace Brevoni::WrapperLib
