#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// One line of help about a bound parameter, as the help displays show it.
struct ParamDisplayInfo
{
    std::int32_t mParamId = -1;
    std::string mName;
    std::string mText;
    // ARGB; transparent white stands for "the display's own colour".
    std::uint32_t mColour = 0x00FFFFFFu;
    bool mPreferred = false;
};

using ParamDisplayInfos = std::vector<ParamDisplayInfo>;
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
