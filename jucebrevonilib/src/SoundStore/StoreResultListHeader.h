#pragma once

#include "widgets/lists/ResultListHeader.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The header of the store's preset list: "Name", "Designer", "Instrument" and "Type"
// over the list's four columns, without a title. Element "storeresultlistheader".
class StoreResultListHeader : public ResultListHeader
{
public:
    StoreResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes);

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
};
} // namespace Brevoni::JuceBrevoniLib
