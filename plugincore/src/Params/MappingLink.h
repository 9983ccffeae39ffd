#pragma once

#include <string>

namespace Brevoni::WrapperLib
{
// A change of mName that sets one or two further parameters, each optionally only
// while it holds a given value (-1: always).
struct MappingLink
{
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 1.0f;
    float mLinkedIfValue = -1.0f;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = -1.0f;
};
} // namespace Brevoni::WrapperLib
