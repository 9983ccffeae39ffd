#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One preset of the store's preset list.
struct StoreResultListRow
{
    std::string mName;
    std::string mPack;
    std::string mType;
    std::string mDesigner;
    std::string mInstrument;
    std::string mFilePath;
    int32_t mKey = 0;
    // Only allowed rows can be clicked and loaded.
    bool mAllowed = false;
};
} // namespace Brevoni::JuceBrevoniLib
