#pragma once

#include "IPotardMapping.h"

#include <string>

namespace Brevoni::MappingTools
{
// The shared curve for a tag such as "Exp(4)", built on the first request for
// that exact text. Throws CException for an unknown name ("Potard Mapping not
// found …"), unreadable numbers ("Not well formed mapping tag …") or parameters
// that leave no usable curve.
const IPotardMapping* GetPotardMapping(const std::string& inTag);

// The shared linear curve that a Mapping uses unless told otherwise.
const IPotardMapping* GetDefaultPotardMapping();
} // namespace Brevoni::MappingTools
