#include "DeclarativeUI/signals/Signals.h"

#include "basictools/CLog.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
bool Signals::RegisterSignalByName(const std::string& /*inName*/)
{
    return false;
}

bool Signals::GetSignal(const std::string& inName, SignalSlotEntry& outEntry)
{
    if (FindEntry(inName, outEntry))
        return true;
    if (!RegisterSignalByName(inName))
    {
        BREVONI_LOG("internal", CLog::kWarning, "this signal has not been created: " << inName);
        return false;
    }
    if (FindEntry(inName, outEntry))
        return true;
    BREVONI_LOG("internal", CLog::kError, "SHOULD NEVER HAPPENED - this signal is not registered: " << inName);
    return false;
}

bool Signals::AddEntry(SignalSlotEntry inEntry)
{
    if (mEntries.contains(inEntry.mName))
    {
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "[RegisterSignal] signal is registered for the second time : " << inEntry.mName);
        return false;
    }
    std::string name = inEntry.mName;
    mEntries.emplace(std::move(name), std::move(inEntry));
    return true;
}

bool Signals::FindEntry(const std::string& inName, SignalSlotEntry& outEntry) const
{
    const auto found = mEntries.find(inName);
    if (found == mEntries.end())
        return false;
    outEntry = found->second;
    return true;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
