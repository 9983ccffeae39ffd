#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// The name a mapped parameter is shown with, optionally only while another parameter
// shows a given item (-1: always).
struct MappingDisplay
{
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam;
    int32_t mCondDiscreteValue = -1;
};
} // namespace Brevoni::WrapperLib
