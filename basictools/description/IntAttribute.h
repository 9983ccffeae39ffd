#pragma once

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni
{
// A decimal integer as std::stoi reads one (leading blanks, digits, the rest ignored);
// text that starts with no number, or one beyond int, throws a CException naming the
// node, the attribute and the text, which the builder reports for the description.
int ParseIntAttribute(const XMLAttribute& inAttribute, const std::string& inNodeName);
} // namespace Brevoni
