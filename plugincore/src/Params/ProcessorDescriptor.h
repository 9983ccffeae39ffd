#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// One engine instance declared by the instrument's description file.
struct ProcessorDescriptor
{
    std::string mType; // path of the processor library
    std::string mName; // instance name, unique in the list
    int32_t mId = -1;  // position in the list; -1 marks a failed look-up
    bool mIsMain = false;
};
} // namespace Brevoni::WrapperLib
