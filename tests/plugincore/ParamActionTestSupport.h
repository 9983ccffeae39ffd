#pragma once

// An edit controller of our own behind the parameter actions: live parameters for
// every descriptor of slot 0, changes applied and their listeners told at once (as
// the controller does on the message thread), and every call an action makes
// recorded in order.

#include "DescriptionLoading.h"
#include "FakeParamManagerBase.h"
#include "Params/IParamManager.h"
#include "Params/InternalParam.h"
#include "Params/ParamIds.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamNameResolver.h"

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
struct RecordedCall
{
    std::string mWhat; // vst, internal, post, begin, end, title, normalized, unit
    uint32_t mId = 0;
    float mValue = 0.0f;
    std::vector<uint8_t> mBytes;
    std::string mText;
    int32_t mSource = -1;
};

class FakeController : public FakeParamManagerBase, public IParametersModifier
{
public:
    FakeController()
    {
        InitKnownParamIds(0);
        const InstrumentParamDesc& instrument = mParamDescProxy.GetInstrumentParamDesc(0);
        for (uint32_t index = 0; index < instrument.GetNbVstParams(); ++index)
            AddParam(ParamIds::MakeParamId(0, index, false), instrument.GetDescriptor(index));
        for (uint32_t index = 0; index < instrument.GetNbInternalParams(); ++index)
            AddParam(ParamIds::MakeParamId(0, index, true), instrument.GetDescriptor(index | ParamIds::kInternalFlag));
    }

    // IParamManager
    BaseParameter& GetParamInterface(uint32_t inId) override
    {
        const auto found = mParams.find(inId);
        if (found == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(inId) + " not found");
        return *found->second;
    }
    void PostParamMessage(int32_t inKind, int32_t inSource, uint32_t inId, const ParamValue& inValue) override
    {
        RecordedCall call{"post", inId, inValue.IsFloat() ? inValue.GetFloat() : 0.0f, BytesOf(inValue), {}, inSource};
        call.mText = std::to_string(inKind);
        mCalls.push_back(call);
        Apply(inId, inValue, inSource);
    }
    void BeginEdit(int32_t inSource, uint32_t inId) override { mCalls.push_back({"begin", inId, 0, {}, {}, inSource}); }
    void EndEdit(int32_t inSource, uint32_t inId) override { mCalls.push_back({"end", inId, 0, {}, {}, inSource}); }
    void SetParamTitle(uint32_t inId, const std::string& inTitle) override
    {
        mCalls.push_back({"title", inId, 0, {}, inTitle});
        if (auto found = mParams.find(inId); found != mParams.end())
            found->second->SetName(inTitle);
    }
    void SetParamNormalizedValue(uint32_t inId, float inValue) override
    {
        mCalls.push_back({"normalized", inId, inValue});
        if (auto found = mParams.find(inId); found != mParams.end())
            found->second->SetNormalizedValue(inValue);
    }
    void SetParamUnit(uint32_t inId, const std::string& inUnit) override
    {
        mCalls.push_back({"unit", inId, 0, {}, inUnit});
        if (auto found = mParams.find(inId); found != mParams.end())
            found->second->SetUnit(inUnit);
    }
    bool IsPresetLoading() const override { return mPresetLoading; }
    IParametersModifier& GetParametersModifier() override { return *this; }

    // IParametersModifier
    float GetVstValue(int32_t inId) override
    {
        const auto found = mParams.find(static_cast<uint32_t>(inId));
        return found != mParams.end() ? found->second->GetValue()->GetFloat() : -1.0f;
    }
    void SetVstValue(int32_t inId, float inValue, int32_t inSource) override
    {
        mCalls.push_back({"vst", static_cast<uint32_t>(inId), inValue, {}, {}, inSource});
        Apply(static_cast<uint32_t>(inId), ParamValue(inValue), inSource);
    }
    void GetInternalValue(int32_t inId, int32_t* outSize, const void** outData) override
    {
        *outSize = 0;
        *outData = nullptr;
        if (const auto found = mParams.find(static_cast<uint32_t>(inId)); found != mParams.end())
            found->second->GetValue()->GetData(*outData, *outSize);
    }
    void SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inData);
        RecordedCall call{"internal", static_cast<uint32_t>(inId), 0.0f, {bytes, bytes + inSize}, {}, inSource};
        // A float parameter takes its float out of the bytes, as the controller does.
        ParamValue value;
        if (mParamDescProxy.GetDescriptorFromParamId(call.mId).mDefaultValue.IsFloat() && inSize == 4)
        {
            std::memcpy(&call.mValue, inData, sizeof(float));
            value.SetFloat(call.mValue);
        }
        else
        {
            value.SetData(inData, static_cast<size_t>(inSize));
        }
        mCalls.push_back(call);
        Apply(call.mId, value, inSource);
    }

    // A change from the user, told to the listeners, not recorded.
    void Change(const std::string& inName, float inValue) { Apply(Id(inName), ParamValue(inValue), 0); }

    uint32_t Id(const std::string& inName) const { return ParamNameResolver(mParamDescProxy, 0)(inName); }
    float Value(const std::string& inName) { return GetFloatValue(static_cast<int32_t>(Id(inName))); }
    // The values actions wrote, in order, as (id, float).
    std::vector<std::pair<uint32_t, float>> Writes() const
    {
        std::vector<std::pair<uint32_t, float>> writes;
        for (const RecordedCall& call : mCalls)
        {
            if (call.mWhat == "vst" || call.mWhat == "internal")
                writes.emplace_back(call.mId, call.mValue);
        }
        return writes;
    }

    size_t GetNbListeners(const std::string& inName) { return mListenerCounts[Id(inName)]; }

    std::vector<RecordedCall> mCalls;
    bool mPresetLoading = false;
    std::map<uint32_t, size_t> mListenerCounts;

private:
    // Counts registrations, so that tests see which ones outlive an action.
    class CountingParam : public InternalParam
    {
    public:
        CountingParam(uint32_t inId, const ParamDescriptor& inDescriptor, size_t& ioCount)
            : InternalParam(inId, inDescriptor)
            , mCount(ioCount)
        {
        }
        void AddListener(IParamListener* inListener) override
        {
            InternalParam::AddListener(inListener);
            ++mCount;
        }
        bool RemoveListener(IParamListener* inListener) override
        {
            const bool removed = InternalParam::RemoveListener(inListener);
            mCount -= removed ? 1 : 0;
            return removed;
        }

    private:
        size_t& mCount;
    };

    static std::vector<uint8_t> BytesOf(const ParamValue& inValue)
    {
        const void* data = nullptr;
        int32_t size = 0;
        inValue.GetData(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return {bytes, bytes + size};
    }

    void AddParam(uint32_t inId, const ParamDescriptor& inDescriptor)
    {
        mParams.emplace(inId, std::make_unique<CountingParam>(inId, inDescriptor, mListenerCounts[inId]));
    }

    // A change of a parameter that does not exist is refused, as the controller does.
    void Apply(uint32_t inId, const ParamValue& inValue, int32_t inSource)
    {
        if (const auto found = mParams.find(inId); found != mParams.end())
            found->second->SetValue(inValue, inSource);
    }

    std::map<uint32_t, std::unique_ptr<CountingParam>> mParams;
};

// A description of slot 0 loaded into the store, and a controller over it.
class ParamActionTest : public DescriptionTest
{
protected:
    void LoadInstrument(const std::string& inVst, const std::string& inInternal, const std::string& inTop = {})
    {
        Description description;
        description.mVst = inVst;
        description.mInternal = "<param name=\"PresetLoading\" defaultvalnorm=\"0\" notsetmodified=\"1\"/>" +
                                inInternal;
        description.mTop = inTop;
        ASSERT_EQ(Load(description), ContentLoader::kReadOk) << testing::PrintToString(mLog.GetLines());
        mController = std::make_unique<FakeController>();
    }

    ParamNameResolver Resolver() const { return ParamNameResolver(mController->mParamDescProxy, 0); }
    uint32_t Id(const std::string& inName) const { return mController->Id(inName); }

    // The element parsed from the text; it lives as long as the test.
    XMLNode& Element(const std::string& inXml)
    {
        mParsed.push_back(std::make_unique<ParsedElement>(inXml));
        return *const_cast<XMLNode*>(mParsed.back()->Get());
    }

    std::unique_ptr<FakeController> mController;
    std::vector<std::unique_ptr<ParsedElement>> mParsed;
};
} // namespace Brevoni::WrapperLib::Testing
