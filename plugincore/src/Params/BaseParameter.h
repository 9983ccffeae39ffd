#pragma once

#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// A live parameter: its current value, name and items, and the listeners told of
// every change. Listeners are not owned; they may add or remove listeners, themselves
// included, while being notified.
class BaseParameter : public ParamInterface
{
public:
    BaseParameter(uint32_t inId, const std::string& inName, bool inIsDiscrete, const std::vector<std::string>& inItemNames,
                  const std::string& inUnit, const ParamValue& inValue, float inNormalizedValue);
    ~BaseParameter() override = default;
    BaseParameter(const BaseParameter&) = delete;
    BaseParameter& operator=(const BaseParameter&) = delete;

    // The same listener may be added twice and is then called twice.
    void AddListener(IParamListener* inListener) override;
    // Removes the first registration; logs and answers false when there is none.
    bool RemoveListener(IParamListener* inListener) override;
    std::string GetName() const override { return mName; }
    uint32_t GetId() const override { return mId; }
    float GetNormalizedValue() const override { return mNormalizedValue; }
    int32_t GetType() const override { return mIsDiscrete ? 1 : 0; }
    size_t GetNbItems() const override { return mItemNames.size(); }

    virtual void NotifyListeners(int32_t inChangeSource);
    virtual void AddParamListener(IParamListener* inListener) { AddListener(inListener); }
    virtual void RemoveParamListener(IParamListener* inListener) { RemoveListener(inListener); }
    virtual void SetName(const std::string& inName);
    // Only what GetNormalizedValue answers: no listener is told.
    virtual void SetNormalizedValue(float inValue) { mNormalizedValue = inValue; }
    virtual void NotifyListenersWithValue(const ParamValue& inValue, int32_t inChangeSource);

    // Stores the value, lets the parameter kind react, then tells the listeners.
    void SetValue(const ParamValue& inValue, int32_t inChangeSource);

    bool IsNotifying() const { return mNotifyDepth > 0; }
    const std::vector<std::string>& GetItemNames() const { return mItemNames; }
    const std::string& GetUnit() const { return mUnit; }
    void SetUnit(const std::string& inUnit) { mUnit = inUnit; }
    // The engine's display text of one value, as the panel last read it settled: the
    // host and the panel's other displays read the same text for that value.
    void KeepEngineText(float inNormalized, const std::string& inText);
    // Empty unless the engine's text of that very value is known.
    std::string GetEngineText(float inNormalized) const;

protected:
    // Called after a new value was stored, before the listeners are told.
    virtual void OnValueSet(const ParamValue& inValue, int32_t inChangeSource) = 0;

    uint32_t mId;
    std::string mName;
    bool mIsDiscrete;
    std::vector<std::string> mItemNames;
    std::string mUnit;
    ParamValue mValue;
    float mNormalizedValue;
    std::string mEngineText;
    float mEngineTextValue = std::numeric_limits<float>::quiet_NaN();

private:
    // One round over the listeners registered when it starts. A listener removed
    // during a round is blanked rather than erased, so positions stay valid for the
    // rounds in progress and a removed listener is never called; blanks are swept
    // once the outermost round ends.
    template <typename ValueSource>
    void NotifyRound(ValueSource inValueSource, int32_t inChangeSource);
    void SweepRemovedListeners();

    std::vector<IParamListener*> mListeners;
    int mNotifyDepth = 0;
    bool mHasBlankListeners = false;
};
} // namespace Brevoni::WrapperLib
