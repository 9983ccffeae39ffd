#pragma once

namespace Brevoni
{
// The product's version, "major.minor.patch.build", as the build was configured
// with it: what hosts are told, what presets store and what the About panel shows.
const char* ProductVersion();

// The last of the version's four numbers.
unsigned ProductBuildNumber();
} // namespace Brevoni
