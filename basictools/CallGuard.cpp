#include "basictools/CallGuard.h"

#include "basictools/CLog.h"

namespace Brevoni
{
void CallGuard::Report(const std::string& inWho, const char* inDoing, const char* inWhat) noexcept
{
    try
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, inDoing << " of " << inWho << " failed: " << inWhat);
    }
    catch (...)
    {
    }
}
} // namespace Brevoni
