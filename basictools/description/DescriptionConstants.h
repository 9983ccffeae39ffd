#pragma once

#include "basictools/ArithmeticExpression.h"
#include "basictools/StringTools.h"

#include <string>

namespace Brevoni
{
// The named constants a description's values are read with: string constants are
// expanded into text values, numeric ones are the names arithmetic expressions may
// use. Loops, conditions and arrays of a description write their variables here, so
// every reader sees them. Both maps walk in byte-wise name order, which constant
// expansion relies on.
struct DescriptionConstants
{
    ConstantMap mStringConstants;
    ArithmeticExpression::Constants mNumericConstants;
};

// The first name of inConstants (in name order) that contains inName or is contained
// in it, an equal name included. Such a pair would make constant expansion ambiguous.
template <typename ConstantTable>
bool FindSubstringConflict(const std::string& inName, const ConstantTable& inConstants, std::string& outConflict)
{
    for (const auto& [name, value] : inConstants)
    {
        if (name.find(inName) != std::string::npos || inName.find(name) != std::string::npos)
        {
            outConflict = name;
            return true;
        }
    }
    return false;
}
} // namespace Brevoni
