#include "Params/BaseParameter.h"

#include "Params/IParamListener.h"
#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
BaseParameter::BaseParameter(uint32_t inId, const std::string& inName, bool inIsDiscrete,
                             const std::vector<std::string>& inItemNames, const std::string& inUnit,
                             const ParamValue& inValue, float inNormalizedValue)
    : mId(inId),
      mName(inName),
      mIsDiscrete(inIsDiscrete),
      mItemNames(inItemNames),
      mUnit(inUnit),
      mValue(inValue),
      mNormalizedValue(inNormalizedValue)
{
}

void BaseParameter::AddListener(IParamListener* inListener)
{
    // A null entry marks a removed listener; there is nothing to call.
    if (inListener == nullptr)
        return;
    mListeners.push_back(inListener);
}

bool BaseParameter::RemoveListener(IParamListener* inListener)
{
    const auto found = std::find(mListeners.begin(), mListeners.end(), inListener);
    if (found == mListeners.end() || inListener == nullptr)
    {
        // The text comes before the call site here.
        BREVONI_LOG_PLAIN("internal", CLog::kWarning,
                          "could not find listener to remove "
                              << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        return false;
    }
    if (IsNotifying())
    {
        *found = nullptr;
        mHasBlankListeners = true;
    }
    else
    {
        mListeners.erase(found);
    }
    return true;
}

void BaseParameter::SetName(const std::string& inName)
{
    if (&inName != &mName)
        mName = inName;
}

void BaseParameter::KeepEngineText(float inNormalized, const std::string& inText)
{
    mEngineTextValue = inNormalized;
    mEngineText = inText;
}

std::string BaseParameter::GetEngineText(float inNormalized) const
{
    return inNormalized == mEngineTextValue ? mEngineText : std::string();
}

void BaseParameter::SetValue(const ParamValue& inValue, int32_t inChangeSource)
{
    mValue.Assign(inValue);
    OnValueSet(inValue, inChangeSource);
    NotifyListeners(inChangeSource);
}

void BaseParameter::NotifyListeners(int32_t inChangeSource)
{
    NotifyRound([this] { return GetValue(); }, inChangeSource);
}

void BaseParameter::NotifyListenersWithValue(const ParamValue& inValue, int32_t inChangeSource)
{
    NotifyRound([&inValue] { return &inValue; }, inChangeSource);
}

template <typename ValueSource>
void BaseParameter::NotifyRound(ValueSource inValueSource, int32_t inChangeSource)
{
    // Ends the round even when a listener throws.
    struct RoundGuard
    {
        BaseParameter& mParameter;
        explicit RoundGuard(BaseParameter& ioParameter) : mParameter(ioParameter) { ++mParameter.mNotifyDepth; }
        ~RoundGuard()
        {
            if (--mParameter.mNotifyDepth == 0)
                mParameter.SweepRemovedListeners();
        }
    } guard(*this);

    // Listeners added during the round are not called in it. Indexing rather than
    // iterators: an addition may move the list.
    const size_t count = mListeners.size();
    for (size_t i = 0; i < count; ++i)
    {
        IParamListener* listener = mListeners[i];
        if (listener != nullptr)
            listener->ParamChangedNotification(mId, inValueSource(), inChangeSource);
    }
}

void BaseParameter::SweepRemovedListeners()
{
    if (!mHasBlankListeners)
        return;
    std::erase(mListeners, nullptr);
    mHasBlankListeners = false;
}
} // namespace Brevoni::WrapperLib
