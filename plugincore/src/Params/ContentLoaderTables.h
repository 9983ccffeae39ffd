#pragma once

#include "Params/ItemListEntry.h"

#include <map>
#include <string>
#include <unordered_map>

namespace Brevoni::WrapperLib
{
// What every reader of one description-file load shares: the named item lists and
// the constants that attribute texts may name. Empty at the start of each load.
struct ContentLoaderTables
{
    std::unordered_map<std::string, ItemListEntry> itemLists;
    // Values for arithmetic expressions in attributes.
    std::map<std::string, double> doubleConstants;
    // Texts substituted by name into attribute values.
    std::map<std::string, std::string> stringConstants;
};
} // namespace Brevoni::WrapperLib
