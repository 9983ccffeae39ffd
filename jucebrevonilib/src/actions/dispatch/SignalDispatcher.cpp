#include "actions/dispatch/SignalDispatcher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SignalType;

namespace
{
enum class Family
{
    Transfert,
    SignalAll,
    AddIdx,
    And,
    Or,
    Reindex,
    Drop
};

// A kind of "slot_transfered", with the slot signature its targets must have and
// that signature's text in the mismatch message.
struct Kind
{
    const char* mName;
    Family mFamily;
    SignalType mTargetType;
    const char* mSignatureText;
};

constexpr Kind kKinds[] = {
    {"TransfertVoidToChildren", Family::Transfert, SignalType::VoidVoid, "void(void)"},
    {"TransfertIntToChildren", Family::Transfert, SignalType::VoidInt, "void(int)"},
    {"TransfertStringToChildren", Family::Transfert, SignalType::VoidString, "void(string)"},
    {"SignalAllVoid", Family::SignalAll, SignalType::VoidVoid, "void(void)"},
    {"SignalAllInt", Family::SignalAll, SignalType::VoidInt, "void(int)"},
    {"SignalAllString", Family::SignalAll, SignalType::VoidString, "void(string)"},
    {"Void_AddIdx", Family::AddIdx, SignalType::VoidInt, "void(int)"},
    {"String_AddIdx", Family::AddIdx, SignalType::VoidStringInt, "void(string,int)"},
    {"Double_AddIdx", Family::AddIdx, SignalType::VoidDoubleInt, "void(double,int)"},
    {"And", Family::And, SignalType::VoidInt, "void(int)"},
    {"Or", Family::Or, SignalType::VoidInt, "void(int)"},
    {"ReindexVoid", Family::Reindex, SignalType::VoidInt, "void(int)"},
    {"ReindexInt1", Family::Reindex, SignalType::VoidIntInt, "void(int,int)"},
    {"ReindexInt2", Family::Reindex, SignalType::VoidIntInt, "void(int,int)"},
    {"ReindexString", Family::Reindex, SignalType::VoidStringInt, "void(string,int)"},
    {"DropInt", Family::Drop, SignalType::VoidVoid, "void()"},
    {"DropString", Family::Drop, SignalType::VoidVoid, "void()"},
    {"DropStringInt", Family::Drop, SignalType::VoidVoid, "void()"},
};

const Kind* FindKind(const std::string& inName)
{
    for (const Kind& kind : kKinds)
        if (inName == kind.mName)
            return &kind;
    return nullptr;
}

// The gates' output before their first input change, so that change always reaches
// the targets.
constexpr std::int32_t kUnknownOutput = INT32_MIN;

// The number an attribute text starts with (an optional sign, then digits); 0 when
// it starts with none.
std::int32_t LeadingInt(const std::string& inText)
{
    const char* begin = inText.data();
    const char* end = begin + inText.size();
    if (begin != end && *begin == '+')
        ++begin;
    std::int32_t value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

bool IsDigitsOnly(const std::string& inText)
{
    return std::all_of(inText.begin(), inText.end(),
                       [](char inCharacter) { return inCharacter >= '0' && inCharacter <= '9'; });
}

// A callable of the signature that ignores its call, for a placeholder target.
boost::any DoNothingOf(SignalType inType)
{
    switch (inType)
    {
    case SignalType::VoidInt:
        return std::function<void(int)>([](int) {});
    case SignalType::VoidIntInt:
        return std::function<void(int, int)>([](int, int) {});
    case SignalType::VoidString:
        return std::function<void(const std::string&)>([](const std::string&) {});
    case SignalType::VoidStringInt:
        return std::function<void(const std::string&, int)>([](const std::string&, int) {});
    case SignalType::VoidDoubleInt:
        return std::function<void(double, int)>([](double, int) {});
    default:
        return std::function<void()>([] {});
    }
}
} // namespace

void SignalDispatcher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("signal_dispatcher",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<SignalDispatcher> SignalDispatcher::Create(XMLNode& inElement, const std::string& inTitle,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* kind = inElement.first_attribute("slot_transfered");
    ThrowIfAttributeMissing(kind, __FILE__, __LINE__, "slot_transfered", "");
    const XMLAttribute* count = inElement.first_attribute("nb-generated-slots");
    const XMLAttribute* arguments = inElement.first_attribute("arguments");
    std::unique_ptr<SignalDispatcher> dispatcher(new SignalDispatcher(
        inTitle, kind->value(), count != nullptr ? LeadingInt(count->value()) : 0,
        arguments != nullptr ? SplitString(arguments->value(), ",", true) : std::vector<std::string>{}));
    ForEachChildNodeExpanded(
        inElement, ioBuilder.GetContext(), [&](XMLNode* inChild) { dispatcher->AddTarget(*inChild, ioBuilder); }, 0);
    dispatcher->Generate();
    return dispatcher;
}

std::unique_ptr<SignalDispatcher> SignalDispatcher::CreateForTargets(const std::string& inTitle,
                                                                     const std::string& inKind,
                                                                     std::int32_t inGeneratedCount,
                                                                     const std::vector<TargetSpec>& inTargets)
{
    std::unique_ptr<SignalDispatcher> dispatcher(new SignalDispatcher(inTitle, inKind, inGeneratedCount, {}));
    for (const TargetSpec& spec : inTargets)
        dispatcher->mTargets.push_back({spec.mRegistry, spec.mTitle, spec.mSlot, {}});
    dispatcher->Generate();
    return dispatcher;
}

SignalDispatcher::SignalDispatcher(const std::string& inTitle, std::string inKind, std::int32_t inGeneratedCount,
                                   std::vector<std::string> inArguments)
    : ISmartComponentListener(inTitle)
    , mKind(std::move(inKind))
    , mGeneratedCount(inGeneratedCount)
    , mArguments(std::move(inArguments))
{
}

void SignalDispatcher::AddTarget(XMLNode& inChild, DeclarativeUI::UIBuilder& ioBuilder)
{
    if (std::string(inChild.name()) != "target")
        BREVONI_THROW("[SIGNAL DISPATCHER] Unknown node " + std::string(inChild.name()));
    Target target;
    const XMLAttribute* title = inChild.first_attribute("title");
    if (title == nullptr)
    {
        // A placeholder keeps the indices of the targets after it.
        if (inChild.first_attribute() != nullptr)
            BREVONI_THROW("SignalDispatcher : a child with no title can't have any attributes");
        mTargets.push_back(std::move(target));
        return;
    }
    target.mTitle = ExpandConstants(title->value(), ioBuilder.GetContext().mStringConstants);
    target.mRegistry = ioBuilder.GetComponent(target.mTitle);
    if (target.mRegistry == nullptr)
    {
        DeclarativeUI::ISmartComponentListener* action = ioBuilder.GetAction(target.mTitle);
        if (action == nullptr)
            BREVONI_THROW("The SignalDispatcher target component " + target.mTitle + " has not been found.");
        target.mRegistry = dynamic_cast<DeclarativeUI::Slots*>(action);
        if (target.mRegistry == nullptr)
            BREVONI_THROW("The SignalDispatcher target component " + target.mTitle + " has no slots.");
    }
    const XMLAttribute* slot = inChild.first_attribute("slot");
    ThrowIfAttributeMissing(slot, __FILE__, __LINE__, "slot", "");
    target.mSlot = slot->value();
    mTargets.push_back(std::move(target));
}

void SignalDispatcher::Bind(SignalType inType, const char* inSignatureText)
{
    for (Target& target : mTargets)
    {
        if (target.mRegistry == nullptr)
        {
            target.mEntry.mType = inType;
            target.mEntry.mValue = DoNothingOf(inType);
            continue;
        }
        DeclarativeUI::SignalSlotEntry entry;
        if (!target.mRegistry->GetSlot(target.mSlot, entry))
            BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " cannot connect to unknown slot "
                          + target.mSlot + " for component " + target.mTitle);
        if (entry.mType != inType)
            BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " should connect to a slot " + inSignatureText
                          + " for component " + target.mTitle);
        target.mEntry = std::move(entry);
    }
}

void SignalDispatcher::Generate()
{
    const Kind* kind = FindKind(mKind);
    if (kind == nullptr)
        BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " cannot handle slot " + mKind);
    if (kind->mFamily != Family::Reindex && mKind != "DropStringInt")
        CheckNoArguments();
    switch (kind->mFamily)
    {
    case Family::Transfert:
        Bind(kind->mTargetType, kind->mSignatureText);
        RegisterTransfert();
        break;
    case Family::SignalAll:
        Bind(kind->mTargetType, kind->mSignatureText);
        RegisterSignalAll();
        break;
    case Family::AddIdx:
        CheckAtMostOneTarget();
        Bind(kind->mTargetType, kind->mSignatureText);
        RegisterAddIdx();
        break;
    case Family::And:
    case Family::Or:
        Bind(kind->mTargetType, kind->mSignatureText);
        if (mGeneratedCount <= 0)
            BREVONI_THROW("SignalDispatcher " + GetListenerName() + ": slot " + mKind
                          + " requires a 'nb-generated-slots' attribute");
        if (mTargets.empty())
            BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " must have at least one child for slot "
                          + mKind);
        RegisterGates(kind->mFamily == Family::Or);
        break;
    case Family::Reindex:
        CheckAtMostOneTarget();
        CheckArguments();
        Bind(kind->mTargetType, kind->mSignatureText);
        RegisterReindex();
        break;
    case Family::Drop:
        if (mKind != "DropStringInt" && mTargets.size() != 1)
            BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " must have exactly one child for slot "
                          + mKind);
        Bind(kind->mTargetType, kind->mSignatureText);
        CheckNoGeneratedSlots();
        RegisterDrop();
        break;
    }
}

void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        BREVONI_THROW("SignalDispatcher " + GetListenerName() + ": \"arguments\" are useless for slot " + mKind);
}

void SignalDispatcher::CheckAtMostOneTarget() const
{
    if (mTargets.size() > 1)
        BREVONI_THROW("The SignalDispatcher " + GetListenerName() + " cannot have more than one child for slot "
                      + mKind);
}

void SignalDispatcher::CheckArguments() const
{
    if (mArguments.empty())
        BREVONI_THROW("SignalDispatcher " + GetListenerName() + ": must have an \"arguments\" attribute for slot "
                      + mKind);
    for (const std::string& argument : mArguments)
        if (argument != "_" && !IsDigitsOnly(argument))
            BREVONI_THROW("SignalDispatcher " + GetListenerName() + ": bad argument \"" + argument + "\"  for " + mKind
                          + ". Expected integer or \"_\".");
}

void SignalDispatcher::CheckNoGeneratedSlots() const
{
    if (mGeneratedCount != 0)
        BREVONI_THROW("SignalDispatcher " + GetListenerName() + ": slot " + mKind
                      + " doesn't use 'nb-generated-slots' attribute.");
}

template <typename Signature, typename... Args>
void SignalDispatcher::CallTarget(std::size_t inIndex, Args&&... inArgs) const
{
    // The signature was checked when the target was bound.
    if (const auto* slot = boost::any_cast<std::function<Signature>>(&mTargets[inIndex].mEntry.mValue))
        (*slot)(std::forward<Args>(inArgs)...);
}

bool SignalDispatcher::IsTargetIndex(int inIndex) const
{
    if (inIndex >= 0 && std::size_t(inIndex) < mTargets.size())
        return true;
    BREVONI_LOG("gui", CLog::kError,
                "The SignalDispatcher " << GetListenerName() << " doesnt have children index " << inIndex);
    return false;
}

void SignalDispatcher::RegisterTransfert()
{
    if (mKind == "TransfertVoidToChildren")
        RegisterSlot<void(int)>(mKind,
                                [this](int inIndex)
                                {
                                    if (IsTargetIndex(inIndex))
                                        CallTarget<void()>(std::size_t(inIndex));
                                });
    else if (mKind == "TransfertIntToChildren")
        RegisterSlot<void(int, int)>(mKind,
                                     [this](int inValue, int inIndex)
                                     {
                                         if (IsTargetIndex(inIndex))
                                             CallTarget<void(int)>(std::size_t(inIndex), inValue);
                                     });
    else
        RegisterSlot<void(const std::string&, int)>(mKind,
                                                    [this](const std::string& inValue, int inIndex)
                                                    {
                                                        if (IsTargetIndex(inIndex))
                                                            CallTarget<void(const std::string&)>(std::size_t(inIndex),
                                                                                                 inValue);
                                                    });
}

void SignalDispatcher::RegisterSignalAll()
{
    if (mKind == "SignalAllVoid")
        RegisterSlot<void()>(mKind,
                             [this]
                             {
                                 for (std::size_t index = 0; index < mTargets.size(); ++index)
                                     CallTarget<void()>(index);
                             });
    else if (mKind == "SignalAllInt")
        RegisterSlot<void(int)>(mKind,
                                [this](int inValue)
                                {
                                    for (std::size_t index = 0; index < mTargets.size(); ++index)
                                        CallTarget<void(int)>(index, inValue);
                                });
    else
        RegisterSlot<void(const std::string&)>(mKind,
                                               [this](const std::string& inValue)
                                               {
                                                   for (std::size_t index = 0; index < mTargets.size(); ++index)
                                                       CallTarget<void(const std::string&)>(index, inValue);
                                               });
}

void SignalDispatcher::RegisterAddIdx()
{
    // Without a target the generated slots exist, so the description's connections
    // to them hold, but they have nothing to call.
    for (int index = 0; index < mGeneratedCount; ++index)
    {
        const std::string name = mKind + "_" + std::to_string(index);
        if (mKind == "Void_AddIdx")
            RegisterSlot<void()>(name,
                                 [this, index]
                                 {
                                     if (!mTargets.empty())
                                         CallTarget<void(int)>(0, index);
                                 });
        else if (mKind == "String_AddIdx")
            RegisterSlot<void(const std::string&)>(name,
                                                   [this, index](const std::string& inValue)
                                                   {
                                                       if (!mTargets.empty())
                                                           CallTarget<void(const std::string&, int)>(0, inValue, index);
                                                   });
        else
            RegisterSlot<void(double)>(name,
                                       [this, index](double inValue)
                                       {
                                           if (!mTargets.empty())
                                               CallTarget<void(double, int)>(0, inValue, index);
                                       });
    }
}

void SignalDispatcher::RegisterGates(bool inOr)
{
    mGateWords.assign(std::size_t(mGeneratedCount) + 1, 0);
    mGateWords.back() = kUnknownOutput;
    for (int index = 0; index < mGeneratedCount; ++index)
    {
        const std::size_t input = std::size_t(index);
        RegisterSlot<void(int)>(mKind + "_" + std::to_string(index),
                                [this, input, inOr](int inValue) { SetGateInput(input, inValue, inOr); });
        RegisterSlot<void(int)>(mKind + "Not_" + std::to_string(index),
                                [this, input, inOr](int inValue) { SetGateInput(input, inValue == 0 ? 1 : 0, inOr); });
    }
}

void SignalDispatcher::SetGateInput(std::size_t inInput, int inValue, bool inOr)
{
    mGateWords[inInput] = inValue;
    const auto inputsEnd = mGateWords.end() - 1;
    const auto isTrue = [](std::int32_t inWord) { return inWord > 0; };
    const bool output =
        inOr ? std::any_of(mGateWords.begin(), inputsEnd, isTrue) : std::all_of(mGateWords.begin(), inputsEnd, isTrue);
    std::int32_t& word = mGateWords.back();
    if (word != kUnknownOutput && isTrue(word) == output)
        return;
    word = output ? 1 : 0;
    for (std::size_t index = 0; index < mTargets.size(); ++index)
        CallTarget<void(int)>(index, int(word));
}

bool SignalDispatcher::Reindexed(int inIndex, bool inIndexFirst, int& outValue) const
{
    if (inIndex < 0 || std::size_t(inIndex) >= mArguments.size() || mTargets.empty())
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Index " << inIndex << " out of range for SignalDispatcher " << GetListenerName() << " in "
                             << (inIndexFirst ? "Reindex_IdxFirst" : "Reindex") << " mode.");
        return false;
    }
    const std::string& argument = mArguments[std::size_t(inIndex)];
    if (argument == "_")
        return false;
    outValue = LeadingInt(argument);
    return true;
}

void SignalDispatcher::RegisterReindex()
{
    if (mKind == "ReindexVoid")
        RegisterSlot<void(int)>(mKind,
                                [this](int inIndex)
                                {
                                    int value = 0;
                                    if (Reindexed(inIndex, false, value))
                                        CallTarget<void(int)>(0, value);
                                });
    else if (mKind == "ReindexInt1")
        RegisterSlot<void(int, int)>(mKind,
                                     [this](int inIndex, int inValue)
                                     {
                                         int value = 0;
                                         if (Reindexed(inIndex, true, value))
                                             CallTarget<void(int, int)>(0, value, inValue);
                                     });
    else if (mKind == "ReindexInt2")
        RegisterSlot<void(int, int)>(mKind,
                                     [this](int inValue, int inIndex)
                                     {
                                         int value = 0;
                                         if (Reindexed(inIndex, false, value))
                                             CallTarget<void(int, int)>(0, inValue, value);
                                     });
    else
        RegisterSlot<void(const std::string&, int)>(mKind,
                                                    [this](const std::string& inValue, int inIndex)
                                                    {
                                                        int value = 0;
                                                        if (Reindexed(inIndex, false, value))
                                                            CallTarget<void(const std::string&, int)>(0, inValue,
                                                                                                      value);
                                                    });
}

void SignalDispatcher::RegisterDrop()
{
    // A dispatcher of several targets calls the first, one of none registers nothing.
    if (mTargets.empty())
        return;
    if (mKind == "DropInt")
        RegisterSlot<void(int)>(mKind, [this](int) { CallTarget<void()>(0); });
    else if (mKind == "DropString")
        RegisterSlot<void(const std::string&)>(mKind, [this](const std::string&) { CallTarget<void()>(0); });
    else
        RegisterSlot<void(const std::string&, int)>(mKind, [this](const std::string&, int) { CallTarget<void()>(0); });
}
} // namespace Brevoni::JuceBrevoniLib
