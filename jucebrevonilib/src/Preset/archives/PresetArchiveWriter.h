#pragma once

#include "Preset/archives/ArchiveTypes.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
// Writes the one-line text archive that stored presets are made of (library
// version 10): blank-separated tokens, strings as their byte length and raw bytes,
// class words before the first object of each type. Every number is formatted
// without the stream's locale so that files stay readable everywhere.
class PresetArchiveWriter
{
public:
    // Writes the archive header at once.
    explicit PresetArchiveWriter(std::ostream& ioStream);

    void WriteSigned(int64_t inValue);
    void WriteUnsigned(uint64_t inValue);
    void WriteBool(bool inValue);
    void WriteFloat(float inValue);
    void WriteString(std::string_view inValue);
    // The class words of inType when no object of it was written yet.
    void WriteClassWords(ArchiveType inType, unsigned inVersion);
    // Ends the line; the archive is complete only after this.
    void Close();

private:
    void WriteToken(std::string_view inToken);
    void ThrowIfFailed() const;

    std::ostream& mStream;
    bool mFirstToken = true;
    std::array<bool, static_cast<size_t>(ArchiveType::Count)> mTypesSeen{};
};
} // namespace Brevoni::JuceBrevoniLib
