#include "processor/kernel/RestWatch.h"

#include <algorithm>

namespace tarsine
{
void RestWatch::Wake(bool inChanged)
{
    mResting = false;
    if (inChanged)
        mGlideLeft = kGlideSamples;
}

void RestWatch::FollowBlock(bool inBusy, float inPeak, int inSamples, std::int64_t inLongestGap)
{
    mGlideLeft = std::max<std::int64_t>(mGlideLeft - std::max(inSamples, 0), 0);
    // Whatever plays may be on its way through a delay whose echo comes out
    // later: the quiet time counts from when nothing fed the effects any more.
    if (inBusy || !(inPeak < kQuietLevel))
    {
        mHeard = true;
        mQuietSamples = 0;
        mResting = false;
        return;
    }
    const std::int64_t needed = mHeard ? std::max(inLongestGap, kSettleSamples) : kSettleSamples;
    mQuietSamples = std::min(mQuietSamples + std::max(inSamples, 0), needed);
    mResting = mQuietSamples >= needed && mGlideLeft == 0;
}
} // namespace tarsine
