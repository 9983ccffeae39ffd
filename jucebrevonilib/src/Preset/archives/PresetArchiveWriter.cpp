#include "Preset/archives/PresetArchiveWriter.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::string_view kSignature = "serialization::archive";
constexpr unsigned kLibraryVersion = 10;
// Enough significant digits to give a float back unchanged.
constexpr int kFloatPrecision = 8;
} // namespace

PresetArchiveWriter::PresetArchiveWriter(std::ostream& ioStream)
    : mStream(ioStream)
{
    WriteString(kSignature);
    WriteUnsigned(kLibraryVersion);
}

void PresetArchiveWriter::WriteSigned(int64_t inValue)
{
    WriteToken(std::to_string(inValue));
}

void PresetArchiveWriter::WriteUnsigned(uint64_t inValue)
{
    WriteToken(std::to_string(inValue));
}

void PresetArchiveWriter::WriteBool(bool inValue)
{
    WriteToken(inValue ? "1" : "0");
}

void PresetArchiveWriter::WriteFloat(float inValue)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), inValue, std::chars_format::general, kFloatPrecision);
    WriteToken(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void PresetArchiveWriter::WriteString(std::string_view inValue)
{
    WriteUnsigned(inValue.size());
    mStream.put(' ');
    mStream.write(inValue.data(), static_cast<std::streamsize>(inValue.size()));
    ThrowIfFailed();
}

void PresetArchiveWriter::WriteClassWords(ArchiveType inType, unsigned inVersion)
{
    bool& seen = mTypesSeen[static_cast<size_t>(inType)];
    if (seen)
        return;
    seen = true;
    WriteUnsigned(0);
    WriteUnsigned(inVersion);
}

void PresetArchiveWriter::Close()
{
    mStream.put('\n');
    mStream.flush();
    ThrowIfFailed();
}

void PresetArchiveWriter::WriteToken(std::string_view inToken)
{
    if (!mFirstToken)
        mStream.put(' ');
    mFirstToken = false;
    mStream.write(inToken.data(), static_cast<std::streamsize>(inToken.size()));
    ThrowIfFailed();
}

void PresetArchiveWriter::ThrowIfFailed() const
{
    if (!mStream)
        throw std::runtime_error("preset archive: output stream error");
}
} // namespace Brevoni::JuceBrevoniLib
