#include "Params/ParamIds.h"

namespace Brevoni::WrapperLib
{
std::string ParamIds::MakeSlotPrefixedName(uint32_t inSlot, const std::string& inName)
{
    if (inSlot == 0)
        return inName;
    return "_Slot" + std::to_string(inSlot) + "_" + inName;
}
} // namespace Brevoni::WrapperLib
