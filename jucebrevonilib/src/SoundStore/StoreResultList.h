#pragma once

#include "widgets/ResultList.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The store's list of packs: one pack at a time, and nothing to delete.
class StoreResultList : public ResultList
{
public:
    StoreResultList(const std::string& inName, const ResultListAttributes& inAttributes,
                    const IRowSource* inRowSource);
};
} // namespace Brevoni::JuceBrevoniLib
