#include "SoundStore/StoreResultList.h"

namespace Brevoni::JuceBrevoniLib
{
StoreResultList::StoreResultList(const std::string& inName, const ResultListAttributes& inAttributes,
                                 const IRowSource* inRowSource)
    : ResultList(inName, inAttributes, inRowSource)
{
    SetMultipleSelection(false);
    SetDeleteKey(false);
}
} // namespace Brevoni::JuceBrevoniLib
