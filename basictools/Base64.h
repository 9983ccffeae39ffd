#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brevoni
{
// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks), as stored
// in the XML files the plug-in writes for data values.
std::string EncodeBase64(const std::uint8_t* inBytes, std::size_t inByteCount);

// Decodes inText into outBytes (replaced). At the first character outside the
// alphabet, or anything but padding after padding, it stops and answers false;
// outBytes then holds every whole byte the text gave before that character.
bool DecodeBase64(std::string_view inText, std::vector<std::uint8_t>& outBytes);
} // namespace Brevoni
