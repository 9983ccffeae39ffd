#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstring>

namespace Brevoni::WrapperLib
{
// The 16 characters of each text are the 16 bytes of the class id.
inline constexpr char kProcessorClassIdText[] = "ivorQELAZNK3Proc";
inline constexpr char kControllerClassIdText[] = "ivorQELAZNK3Ctrl";

inline Steinberg::FUID ClassIdFromText(const char (&inText)[17])
{
    Steinberg::TUID bytes;
    std::memcpy(bytes, inText, sizeof(bytes));
    return Steinberg::FUID::fromTUID(bytes);
}
} // namespace Brevoni::WrapperLib
