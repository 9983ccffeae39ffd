#include "AudioSamplePath.h"

#include <algorithm>
#include <cstring>

namespace Brevoni
{
AudioSamplePath::AudioSamplePath()
    : mText{}, mLength(0), mIndex(-1)
{
}

void AudioSamplePath::SetText(const std::string& inText)
{
    std::memset(mText, 0, sizeof(mText));
    const std::size_t length = std::min(inText.size(), kMaxLength);
    std::memcpy(mText, inText.data(), length);
    mLength = static_cast<std::int32_t>(length);
}
} // namespace Brevoni
