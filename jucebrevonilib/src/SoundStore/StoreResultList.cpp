#include "SoundStore/StoreResultList.h"

namespace Brevoni::JuceBrevoniLib
{
StoreResultList::StoreResultList(const std::string& inName) : ResultList(inName)
{
    SetMultipleSelection(false);
    SetDeleteKey(false);
}
} // namespace Brevoni::JuceBrevoniLib
