#pragma once

#include "basictools/StringTools.h"

#include "basictools/XMLTools.h"

namespace Brevoni
{
// One duplicate of an array construct: the aliases' values and the element whose
// children are read with them.
struct AliasedNode
{
    ConstantMap mAliases;
    XMLNode* mTarget = nullptr;
};
} // namespace Brevoni
