#include "EditController/StateSyncWatch.h"

namespace Brevoni::WrapperLib
{
void StateSyncWatch::timerCallback()
{
    if (mCheck(std::chrono::steady_clock::now()))
        stopTimer();
}
} // namespace Brevoni::WrapperLib
