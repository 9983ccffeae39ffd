#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Brevoni
{
// The boundary where the host, JUCE or the run loop calls into the plug-in: whatever
// the code under it throws stops there, is logged once on the "gui" channel naming
// who failed and what it was doing, and the caller goes on as if the call had
// returned. Nothing may leave such a call: JUCE catches nothing on its way back to the
// host's event loop, where an exception ends the host.
class CallGuard
{
public:
    // False when inCall threw.
    template <typename Call>
    static bool Run(const std::string& inWho, const char* inDoing, Call&& inCall) noexcept
    {
        return RunNamed([&inWho] { return inWho; }, inDoing, std::forward<Call>(inCall));
    }

    // The same where the name costs something to make: inNameOf is called only when
    // inCall threw.
    template <typename NameOf, typename Call>
    static bool RunNamed(NameOf&& inNameOf, const char* inDoing, Call&& inCall) noexcept
    {
        try
        {
            std::forward<Call>(inCall)();
            return true;
        }
        catch (const std::exception& inError)
        {
            ReportNamed(inNameOf, inDoing, inError.what());
        }
        catch (...)
        {
            ReportNamed(inNameOf, inDoing, "an exception of unknown type");
        }
        return false;
    }

    // The callback to hand to an asynchronous caller (a menu, a dialog, a file chooser,
    // the message queue): inCall with its arguments, guarded.
    template <typename Call>
    static auto Wrap(std::string inWho, const char* inDoing, Call inCall)
    {
        return [who = std::move(inWho), inDoing, call = std::move(inCall)](auto&&... inArguments) mutable {
            Run(who, inDoing, [&] { call(std::forward<decltype(inArguments)>(inArguments)...); });
        };
    }

    // "<doing> of <who> failed: <what>"; a logger that fails itself is ignored.
    static void Report(const std::string& inWho, const char* inDoing, const char* inWhat) noexcept;

private:
    template <typename NameOf>
    static void ReportNamed(NameOf& inNameOf, const char* inDoing, const char* inWhat) noexcept
    {
        try
        {
            Report(std::string(inNameOf()), inDoing, inWhat);
        }
        catch (...)
        {
        }
    }
};
} // namespace Brevoni
