#pragma once

#include "widgets/ResultList.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The store's list of packs: one pack at a time, and nothing to delete.
class StoreResultList : public ResultList
{
public:
    explicit StoreResultList(const std::string& inName);
};
} // namespace Brevoni::JuceBrevoniLib
