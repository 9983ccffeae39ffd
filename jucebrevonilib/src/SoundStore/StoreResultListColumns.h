#pragma once

#include "widgets/lists/ColumnDesc.h"

#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The four columns the store's preset list and its header share: name, designer,
// instrument and type, the name a little wider and indented.
void ConfigureStoreColumns(std::vector<ColumnDesc>& ioColumns);
} // namespace Brevoni::JuceBrevoniLib
