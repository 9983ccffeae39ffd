#include "actions/tutorial/TutoSignalSender.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/signals/Slots.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SignalType;

DeclarativeUI::Slots& SlotsOf(DeclarativeUI::UIBuilder& ioBuilder, const std::string& inName)
{
    if (DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(inName))
        return *component;
    DeclarativeUI::ISmartComponentListener* action = ioBuilder.GetAction(inName);
    if (action == nullptr)
        BREVONI_THROW("'" + inName + "' not found in components and actions.");
    auto* slots = dynamic_cast<DeclarativeUI::Slots*>(action);
    if (slots == nullptr)
        BREVONI_THROW("Action '" + inName + "' can't receive signals.");
    return *slots;
}

// The arguments of one call, read from the parts of the value.
class Arguments
{
public:
    explicit Arguments(const TutoSignal& inSignal)
        : mSignal(inSignal)
        , mParts(SplitString(inSignal.mValue, "|", true))
    {
    }

    const std::string& Text(std::size_t inIndex) const
    {
        if (inIndex >= mParts.size())
            Fail("has no part " + std::to_string(inIndex + 1));
        return mParts[inIndex];
    }

    template <typename Number>
    Number Read(std::size_t inIndex) const
    {
        std::string_view text = Text(inIndex);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        if (text.size() > 1 && text.front() == '+')
            text.remove_prefix(1);
        Number number{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc::result_out_of_range)
            Fail("part " + std::to_string(inIndex + 1) + " is out of range");
        if (error != std::errc())
            Fail("part " + std::to_string(inIndex + 1) + " is not a number");
        return number;
    }

    [[noreturn]] void Fail(const std::string& inWhat) const
    {
        BREVONI_THROW(mSignal.mDest + " " + mSignal.mSlot + ": the value '" + mSignal.mValue + "' " + inWhat);
    }

private:
    const TutoSignal& mSignal;
    std::vector<std::string> mParts;
};

template <typename Signature, typename... Args>
void Call(const SignalSlotEntry& inSlot, Args&&... inArgs)
{
    const auto* slot = boost::any_cast<std::function<Signature>>(&inSlot.mValue);
    if (slot == nullptr || !*slot)
        BREVONI_THROW("this slot is not registered: " + inSlot.mName);
    (*slot)(std::forward<Args>(inArgs)...);
}
} // namespace

void TutoSignalSender::Send(DeclarativeUI::UIBuilder& ioBuilder, const TutoSignal& inSignal)
{
    DeclarativeUI::Slots& slots = SlotsOf(ioBuilder, inSignal.mDest);
    SignalSlotEntry slot;
    if (!slots.GetSlot(inSignal.mSlot, slot))
        BREVONI_THROW("this slot is not registered: " + inSignal.mSlot);
    const Arguments arguments(inSignal);
    switch (slot.mType)
    {
    case SignalType::VoidVoid:
        return Call<void()>(slot);
    case SignalType::VoidInt:
        return Call<void(int)>(slot, arguments.Read<int>(0));
    case SignalType::VoidIntInt:
        return Call<void(int, int)>(slot, arguments.Read<int>(0), arguments.Read<int>(1));
    case SignalType::VoidIntFloat:
        return Call<void(int, float)>(slot, arguments.Read<int>(0), arguments.Read<float>(1));
    case SignalType::VoidString:
        return Call<void(const std::string&)>(slot, inSignal.mValue);
    case SignalType::VoidStringString:
        return Call<void(const std::string&, const std::string&)>(slot, arguments.Text(0), arguments.Text(1));
    case SignalType::VoidStringInt:
        return Call<void(const std::string&, int)>(slot, arguments.Text(0), arguments.Read<int>(1));
    case SignalType::VoidStringIntInt:
        return Call<void(const std::string&, int, int)>(slot, arguments.Text(0), arguments.Read<int>(1),
                                                        arguments.Read<int>(2));
    case SignalType::VoidDouble:
        return Call<void(double)>(slot, arguments.Read<double>(0));
    case SignalType::VoidDoubleDouble:
        return Call<void(double, double)>(slot, arguments.Read<double>(0), arguments.Read<double>(1));
    case SignalType::VoidDoubleInt:
        return Call<void(double, int)>(slot, arguments.Read<double>(0), arguments.Read<int>(1));
    }
    BREVONI_THROW("this slot is not registered: " + inSignal.mSlot);
}
} // namespace Brevoni::JuceBrevoniLib
