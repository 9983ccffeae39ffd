#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
} // namespace rapidxml

namespace Brevoni::WrapperLib
{
// A named item list of the description file, shared by the parameters that use it.
struct ItemListEntry
{
    // The "item_list" element; valid only while the file is being read.
    const rapidxml::xml_node<char>* mElement = nullptr;
    std::vector<std::string> mItemNames;
    std::vector<int32_t> mItemProcessorValues; // one per item
    bool mAutomaticValues = false;
};
} // namespace Brevoni::WrapperLib
