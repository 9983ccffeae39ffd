#include "DeclarativeUI/signals/SignalType.h"

#include <array>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr std::array<const char*, kSignalTypeCount> kSignalTypeNames = {
    "e_void_void",   "e_void_int",           "e_void_int_int",    "e_void_int_float",
    "e_void_string", "e_void_string_string", "e_void_string_int", "e_void_string_int_int",
    "e_void_double", "e_void_double_double", "e_void_double_int",
};
} // namespace

bool IsKnownSignalType(SignalType inType)
{
    const int value = static_cast<int>(inType);
    return value >= 0 && value < kSignalTypeCount;
}

const char* GetSignalTypeName(SignalType inType)
{
    return IsKnownSignalType(inType) ? kSignalTypeNames[static_cast<std::size_t>(inType)] : "e_unknown";
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
