#pragma once

namespace Brevoni
{
// The product's version, "major.minor.patch.build", as the build was configured
// with it: what hosts are told, what presets store and what the About panel shows.
const char* ProductVersion();

// The last of the version's four numbers.
unsigned ProductBuildNumber();

// What the About panel shows beside the version: "_DEVBUILD" for a development build,
// nothing for a build of a release type.
const char* ProductBuildTag();
} // namespace Brevoni
