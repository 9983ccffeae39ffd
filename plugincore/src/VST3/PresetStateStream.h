#pragma once

#include "Preset/PresetData.h"

#include <pluginterfaces/base/ibstream.h>

namespace Brevoni::WrapperLib
{
// The host state of both components: one preset archive, the very text a preset file
// holds, from the stream's position to its end. The controller's record also carries
// the reserved entry below.
inline constexpr const char* kStateModifiedKey = "__STATE__RESERVED__MODIFIED";

// False, with a log line, for a missing stream or one with nothing left to read: hosts
// give those for "no state", which changes nothing. The stream is left where it was.
bool HasPresetState(Steinberg::IBStream* inStream);
// False, with a log line, when the host took fewer bytes than the archive has.
bool WritePresetStateToStream(Steinberg::IBStream& ioStream, const JuceBrevoniLib::PresetData& inPreset);
// Throws on a stream that does not hold a readable preset archive.
void ReadPresetStateFromStream(JuceBrevoniLib::PresetData& outPreset, Steinberg::IBStream& ioStream);
} // namespace Brevoni::WrapperLib
