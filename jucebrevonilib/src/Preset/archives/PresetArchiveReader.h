#pragma once

#include "Preset/archives/ArchiveTypes.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Reads the text archives that PresetArchiveWriter writes, and those of older
// library versions. Archives come from files, host states and bundles, so nothing
// read is trusted: a bad token, a missing token or a string longer than what the
// stream still holds throws std::runtime_error, and memory grows only with the
// bytes actually read.
class PresetArchiveReader
{
public:
    // Reads and checks the header.
    explicit PresetArchiveReader(std::istream& ioStream);

    unsigned GetLibraryVersion() const { return mLibraryVersion; }
    // Archives of library version 3 and below have no item version in collections.
    bool HasItemVersions() const { return mLibraryVersion > 3; }

    int64_t ReadSigned(int64_t inMin, int64_t inMax);
    int32_t ReadInt32();
    uint64_t ReadUnsigned(uint64_t inMax);
    uint8_t ReadUInt8();
    bool ReadBool();
    float ReadFloat();
    std::string ReadString();
    // The class version of inType: read from the class words before the first object
    // of the type, remembered for the later ones.
    unsigned ReadClassWords(ArchiveType inType);
    // A collection's element count and, when the archive has them, its item version.
    uint64_t ReadCollectionHeader();

private:
    std::string ReadToken();
    [[noreturn]] void Fail(const std::string& inWhat) const;

    std::istream& mStream;
    unsigned mLibraryVersion = 0;
    std::array<bool, static_cast<size_t>(ArchiveType::Count)> mTypesSeen{};
    std::array<unsigned, static_cast<size_t>(ArchiveType::Count)> mTypeVersions{};
};
} // namespace Brevoni::JuceBrevoniLib
