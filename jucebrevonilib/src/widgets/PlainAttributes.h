#pragma once

#include "basictools/description/UIBuilderUtils.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
// Plain integer text and 0/1 switches, as the older equaliser descriptions wrote them:
// no constants or expressions, and anything but "1" is off.
inline int ReadPlainInt(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle, int inDefault)
{
    const XMLAttribute* attribute = GetAttributeNode(inKey, &inElement, inStyle);
    return attribute != nullptr ? std::atoi(attribute->value()) : inDefault;
}

inline bool ReadOneFlag(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle, bool inDefault)
{
    return ReadPlainInt(inKey, inElement, inStyle, inDefault ? 1 : 0) == 1;
}
} // namespace Brevoni::JuceBrevoniLib
