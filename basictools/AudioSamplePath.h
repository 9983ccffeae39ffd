#pragma once

#include <cstdint>
#include <string>

namespace Brevoni
{
// The sample file of an audio-sample parameter, kept in a fixed record so that it can
// travel as a parameter's data block.
class AudioSamplePath
{
public:
    static constexpr std::size_t kBufferSize = 256;
    static constexpr std::size_t kMaxLength = kBufferSize - 1;

    AudioSamplePath();

    // Replaces the text, keeping at most kMaxLength characters; the index stays.
    void SetText(const std::string& inText);
    std::string GetText() const { return std::string(mText, static_cast<std::size_t>(mLength)); }

    char mText[kBufferSize];
    std::int32_t mLength;
    std::int32_t mIndex;
};
} // namespace Brevoni
