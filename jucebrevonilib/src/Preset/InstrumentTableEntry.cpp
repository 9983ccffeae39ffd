#include "Preset/InstrumentTableEntry.h"

namespace Brevoni::JuceBrevoniLib
{
std::string InstrumentTableEntry::GetFullName(bool inWithVersion) const
{
    std::string name(mBaseName);
    name += mSuffix;
    if (inWithVersion && mVersion >= 2)
        name += std::to_string(mVersion);
    return name;
}
} // namespace Brevoni::JuceBrevoniLib
