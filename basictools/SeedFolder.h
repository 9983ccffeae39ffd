#pragma once

#include <string>

namespace Brevoni
{
// Gives the user's writable folder the files shipped with the product (factory presets,
// the demo concert) that it does not hold yet. Files the folder already holds are kept
// as they are, whatever the product ships: they may be the user's edits. Each copy is
// written beside its target and renamed, so that an interrupted copy never leaves a
// partial file that later passes for a complete one. Copies are writable by the user
// even when the shipped files are not (a read-only bundle). Answers false and logs
// when some file could not be copied; a missing source is nothing to copy.
bool SeedFolder(const std::string& inSource, const std::string& inTarget);
} // namespace Brevoni
