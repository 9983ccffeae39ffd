#pragma once

#include "Preset/SPlaylists.h"

#include <istream>
#include <ostream>

// The "PLAYLIST" entry of preset bundles: one SPlaylists in a text archive. Every
// failure throws a std::exception; a reader that throws may have filled part of
// its record.
namespace Brevoni::JuceBrevoniLib
{
inline constexpr unsigned kPlaylistRecordClassVersion = 1;

void WritePlaylistsToStream(std::ostream& ioStream, const SPlaylists& inPlaylists);
void ReadPlaylistsFromStream(SPlaylists& outPlaylists, std::istream& ioStream);
} // namespace Brevoni::JuceBrevoniLib
