#pragma once

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IParameterControllerGenerator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestSupport
{
// The questions that widget tests rarely ask, answered as a plain unnamed float
// parameter would answer them; test controllers derive from it and answer the rest.
class QuietParameterController : public Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterController
{
public:
    Brevoni::JuceBrevoniLib::DeclarativeUI::ParamDataRef GetDataValue() const override { return {}; }
    std::string GetDataValueAsString() const override { return {}; }
    bool HasName() const override { return false; }
    std::int32_t GetDiscreteIndex() const override
    {
        const std::int32_t count = GetItemCount();
        return count < 1 ? 0 : std::clamp(static_cast<std::int32_t>(GetValue() * float(count)), 0, count - 1);
    }
    bool IsResetable() const override { return false; }
    float GetDefaultNormalizedValue() const override { return 0.0f; }
    float GetResetValue() const override { return 0.0f; }
    std::int32_t GetSteinbergId() const override { return -1; }
    std::string GetUnit() const override { return {}; }
    const Brevoni::MappingTools::Mapping& GetMapping() const override { return mMapping; }
    bool IsMappable() const override { return false; }
    bool IsAutomatable() const override { return true; }
    bool IsPersistent() const override { return true; }
    bool IsBypass() const override { return false; }
    bool IsDataParam() const override { return false; }
    bool IsSelectedForMidiLearn() const override { return false; }

private:
    Brevoni::MappingTools::Mapping mMapping;
};

// One parameter as the edit controller would show it: a value (normalized and
// plain are the same here), item names for a discrete one, and a hook that runs on
// every write, as the parameter's listeners would.
struct StubParameter
{
    float mValue = 0.0f;
    std::vector<std::string> mItems;
    std::vector<float> mWrites;
    std::function<void()> mOnWrite;
};

class StubController : public QuietParameterController
{
public:
    StubController(StubParameter& ioParameter, std::uint32_t inId) : mParameter(ioParameter), mId(inId) {}
    float GetValue() const override { return mParameter.mValue; }
    bool IsDiscrete() const override { return !mParameter.mItems.empty(); }
    std::int32_t GetItemCount() const override { return static_cast<std::int32_t>(mParameter.mItems.size()); }
    float GetNormalizedValue() const override { return mParameter.mValue; }
    std::int32_t GetEngineParamIndex() const override { return -1; }
    std::string GetDescriptorName() const override { return "Stub"; }
    std::string GetParamName() const override { return "Stub"; }
    std::string GetValueText() const override { return "Stub"; }
    std::string GetDescriptionText() const override { return {}; }
    std::vector<std::string> GetItemNames() const override { return mParameter.mItems; }
    bool IsMidiAssignable() const override { return false; }
    void BeginGesture() override {}
    void EndGesture() override {}
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetNormalizedValue(float inValue, bool) override
    {
        mParameter.mValue = inValue;
        mParameter.mWrites.push_back(inValue);
        if (mParameter.mOnWrite)
            mParameter.mOnWrite();
    }
    void SetDataValue(const void*, std::size_t, bool) override {}
    std::uint32_t GetParamId() const override { return mId; }

private:
    StubParameter& mParameter;
    std::uint32_t mId;
};

// Controllers over a table of stub parameters by id; an unknown id gets none.
class StubGenerator : public Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterController* CreateParameterController(
        std::uint32_t inId, Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent*,
        Brevoni::JuceBrevoniLib::DeclarativeUI::IViewControlled*) override
    {
        const auto found = mParameters.find(inId);
        return found != mParameters.end() ? new StubController(found->second, inId) : nullptr;
    }
    void ChangeParameterId(Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterController*, std::uint32_t) override {}

    std::map<std::uint32_t, StubParameter> mParameters;
};
} // namespace TestSupport
