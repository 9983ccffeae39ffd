#include "DeclarativeUI/smart/GuardedTimer.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include "basictools/CallGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
void GuardedTimer::timerCallback()
{
    CallGuard::RunNamed([this] { return GetTimerOwnerName(); }, mDoing, [this] { OnTimer(); });
}

std::string GuardedTimer::GetTimerOwnerName() const
{
    if (const auto* component = dynamic_cast<const juce::Component*>(this))
        return component->getName().toStdString();
    if (const auto* listener = dynamic_cast<const ISmartComponentListener*>(this))
        return listener->GetListenerName();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? demangled.get() : typeid(*this).name();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
