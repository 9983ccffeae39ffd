#pragma once

#include <string>

namespace Brevoni::WrapperLib
{
// Shipped with the instrument; a user file never replaces it and nothing is saved
// under it.
inline const std::string kDefaultMidiConfigName{"Default"};
// A table without assignments, made by the loader when the user set has none.
inline const std::string kEmptyMidiConfigName{"Empty"};
// The working copy every user edit goes to.
inline const std::string kCurrentlyUsedMidiConfigName{"Currently Used"};
} // namespace Brevoni::WrapperLib
