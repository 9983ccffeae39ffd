#pragma once

#include "basictools/StringTools.h"
#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A required attribute of a description element, with the description's constants
// expanded in it; a missing one throws the loader's usual text.
std::string GetRequiredExpandedAttribute(const XMLNode* inElement, const char* inName, const ConstantMap& inConstants);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
