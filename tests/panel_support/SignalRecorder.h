#pragma once

// Listening to the named signals of components and actions, and calling their named
// slots, the way the description's connections do.

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// One emission or call written as its arguments joined by ",": "5,20", "Saw", "".
template <typename... Args>
std::string ArgumentsText(const Args&... inArgs)
{
    std::ostringstream text;
    const char* separator = "";
    ((text << separator << inArgs, separator = ","), ...);
    return text.str();
}

// Every emission of the named signal from now on; the test fails when the registry
// has no signal of that name and signature.
template <typename Signature>
class SignalRecorder;

template <typename... Args>
class SignalRecorder<void(Args...)>
{
public:
    SignalRecorder(JuceBrevoniLib::DeclarativeUI::Signals& ioRegistry, const std::string& inName)
    {
        JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(ioRegistry.GetSignal(inName, entry)) << "no signal " << inName;
        auto* const* signal = boost::any_cast<boost::signals2::signal<void(Args...)>*>(&entry.mValue);
        EXPECT_NE(signal, nullptr) << "signal " << inName << " has another signature";
        if (signal != nullptr)
            mConnection = (*signal)->connect([texts = mTexts](const Args&... inArgs)
                                             { texts->push_back(ArgumentsText(inArgs...)); });
    }
    ~SignalRecorder() { mConnection.disconnect(); }
    SignalRecorder(const SignalRecorder&) = delete;
    SignalRecorder& operator=(const SignalRecorder&) = delete;

    const std::vector<std::string>& Get() const { return *mTexts; }
    // What was emitted since the last call.
    std::vector<std::string> Take() { return std::exchange(*mTexts, {}); }

private:
    std::shared_ptr<std::vector<std::string>> mTexts = std::make_shared<std::vector<std::string>>();
    boost::signals2::connection mConnection;
};

// Calls the slot of that name and signature; false when the registry has none.
template <typename Signature, typename... Args>
bool CallSlot(JuceBrevoniLib::DeclarativeUI::Slots& ioRegistry, const std::string& inName, Args&&... inArgs)
{
    JuceBrevoniLib::DeclarativeUI::SignalSlotEntry entry;
    if (!ioRegistry.GetSlot(inName, entry))
        return false;
    const auto* slot = boost::any_cast<std::function<Signature>>(&entry.mValue);
    if (slot == nullptr)
        return false;
    (*slot)(std::forward<Args>(inArgs)...);
    return true;
}
} // namespace Brevoni::WrapperLib::Testing
