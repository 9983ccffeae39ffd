#include "VST3/LiveComponentCount.h"

#include "basictools/CLog.h"

#include <mutex>

namespace Brevoni::WrapperLib
{
namespace
{
std::mutex sMutex;
int sCount = 0;
} // namespace

LiveComponentCount::LiveComponentCount()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    if (sCount++ == 0)
        CLog::GetInstance()->InitFromConfFile();
}

LiveComponentCount::~LiveComponentCount()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : " << this << " FirstCtorLastDtor::Id " << sCount);
    if (--sCount <= 0)
        CLog::DestroyInstance();
}

int LiveComponentCount::GetCount()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    return sCount;
}
} // namespace Brevoni::WrapperLib
