#pragma once

// The mapping manager between an edit controller of our own (live parameters of slot
// 0, changes applied at once and forwarded to the manager as the controller does), a
// preset manager and a preset browser that record what they are asked, and panel
// components that keep what they are shown.

#include "DescriptionLoading.h"
#include "FakeParamManagerBase.h"
#include "MidiAssignment/OutputHWDisplay.h"
#include "Params/IMappedComponent.h"
#include "Params/IParamManager.h"
#include "Params/InternalParam.h"
#include "Params/ParamIds.h"
#include "Params/ParamMappingMgr.h"
#include "Params/IParametersModifier.h"
#include "common/RecordingPresetBrowser.h"
#include "Preset/IPresetManager.h"
#include "ParamActions/ParamNameResolver.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
struct PostedChange
{
    uint32_t mId = 0;
    float mValue = 0.0f;
    std::string mData;
    int32_t mSource = -1;
    int32_t mKind = -1;
};

class MappingController : public FakeParamManagerBase, public IParametersModifier
{
public:
    MappingController()
    {
        InitKnownParamIds(0);
        const InstrumentParamDesc& instrument = mParamDescProxy.GetInstrumentParamDesc(0);
        for (uint32_t index = 0; index < instrument.GetNbVstParams(); ++index)
            AddParam(ParamIds::MakeParamId(0, index, false), instrument.GetDescriptor(index));
        for (uint32_t index = 0; index < instrument.GetNbInternalParams(); ++index)
            AddParam(ParamIds::MakeParamId(0, index, true), instrument.GetDescriptor(index | ParamIds::kInternalFlag));
    }

    BaseParameter& GetParamInterface(uint32_t inId) override
    {
        const auto found = mParams.find(inId);
        if (found == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(inId) + " not found");
        return *found->second;
    }
    // Kinds 1 and 3 are changes like any other: the manager hears of them after the listeners.
    void PostParamMessage(int32_t inKind, int32_t inSource, uint32_t inId, const ParamValue& inValue) override
    {
        PostedChange change{inId, inValue.IsFloat() ? inValue.GetFloat() : 0.0f, DataOf(inValue), inSource, inKind};
        mPosted.push_back(change);
        Apply(inId, inValue, inSource, inKind == kMessageSetFromSource || inKind == kMessageSetMirror);
    }
    void BeginEdit(int32_t, uint32_t) override {}
    void EndEdit(int32_t, uint32_t) override {}
    void SetParamTitle(uint32_t inId, const std::string& inTitle) override { mTitles[inId] = inTitle; }
    void SetParamNormalizedValue(uint32_t, float) override {}
    void SetParamUnit(uint32_t, const std::string&) override {}
    bool IsPresetLoading() const override { return false; }
    IParametersModifier& GetParametersModifier() override { return *this; }

    float GetVstValue(int32_t inId) override
    {
        const auto found = mParams.find(static_cast<uint32_t>(inId));
        return found != mParams.end() ? found->second->GetValue()->GetFloat() : -1.0f;
    }
    void SetVstValue(int32_t inId, float inValue, int32_t inSource) override
    {
        Apply(static_cast<uint32_t>(inId), ParamValue(inValue), inSource, true);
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
        ParamValue value;
        value.SetData(inData, static_cast<size_t>(inSize));
        Apply(static_cast<uint32_t>(inId), value, inSource, true);
    }

    uint32_t Id(const std::string& inName) const { return ParamNameResolver(mParamDescProxy, 0)(inName); }
    int32_t SignedId(const std::string& inName) const { return static_cast<int32_t>(Id(inName)); }
    float Value(const std::string& inName) { return GetFloatValue(SignedId(inName)); }
    // A change made on the panel or by the host (source 0 unless said).
    void Change(const std::string& inName, float inValue, int32_t inSource = 0)
    {
        Apply(Id(inName), ParamValue(inValue), inSource, true);
    }
    void SetMappingData(const std::string& inName, int32_t inIndex)
    {
        ParamValue value;
        value.SetData(&inIndex, sizeof(inIndex));
        Apply(Id(inName), value, 2, false);
    }
    std::string DataText(const std::string& inName)
    {
        int32_t size = 0;
        const void* data = nullptr;
        GetInternalValue(SignedId(inName), &size, &data);
        return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
    }
    // The posted changes of one parameter.
    std::vector<PostedChange> PostsOf(const std::string& inName) const
    {
        std::vector<PostedChange> posts;
        for (const PostedChange& change : mPosted)
        {
            if (change.mId == Id(inName))
                posts.push_back(change);
        }
        return posts;
    }

    ParamMappingMgr* mManager = nullptr;
    std::vector<PostedChange> mPosted;
    std::map<uint32_t, std::string> mTitles;

private:
    static std::string DataOf(const ParamValue& inValue)
    {
        const void* data = nullptr;
        int32_t size = 0;
        inValue.GetData(data, size);
        return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
    }

    void AddParam(uint32_t inId, const ParamDescriptor& inDescriptor)
    {
        mParams.emplace(inId, std::make_unique<InternalParam>(inId, inDescriptor));
    }

    void Apply(uint32_t inId, const ParamValue& inValue, int32_t inSource, bool inForward)
    {
        const auto found = mParams.find(inId);
        if (found == mParams.end())
            return;
        found->second->SetValue(inValue, inSource);
        if (inForward && mManager != nullptr && inValue.IsFloat())
            mManager->ApplyMappedInfo(static_cast<int32_t>(inId), inValue.GetFloat(), inSource);
    }

    std::map<uint32_t, std::unique_ptr<InternalParam>> mParams;
};

using RecordingBrowser = TestSupport::RecordingPresetBrowser;

// The preset manager base with the loading flag and the current preset's id in the
// test's hands.
class RecordingPresetManager : public JuceBrevoniLib::IPresetManager
{
public:
    bool IsLoading() const override { return mLoading; }
    JuceBrevoniLib::PresetDataId& Preset() { return CurrentPreset().mId; }
    // A fresh browser, owned by the manager.
    RecordingBrowser* UseBrowser()
    {
        auto browser = std::make_unique<RecordingBrowser>();
        RecordingBrowser* raw = browser.get();
        SetPresetBrowserController(std::move(browser));
        return raw;
    }
    void DropBrowser() { SetPresetBrowserController(nullptr); }

    bool mLoading = false;
};

class RecordingComponent : public IMappedComponent
{
public:
    explicit RecordingComponent(int32_t inIndex = -1, bool inShowsPrefix = false)
        : mIndex(inIndex)
        , mShowsPrefix(inShowsPrefix)
    {
    }
    int32_t GetMappingIndex() const override { return mIndex; }
    bool ShowsSlotPrefix() const override { return mShowsPrefix; }
    void SetMappingText(const std::string& inText) override { mText = inText; }
    void SetIndicatorState(Indicator inIndicator, int32_t inState) override { mIndicators[inIndicator] = inState; }

    int32_t mIndex;
    bool mShowsPrefix;
    std::string mText;
    std::map<Indicator, int32_t> mIndicators;
};

// An instrument with two macros of four mappings (and a fifth mapping parameter that
// no macro owns), two knobs standing for hardware controls and the parameters that
// drive the assignment modes.
class MappingTest : public DescriptionTest
{
protected:
    static std::string Vst()
    {
        return "<param name=\"Cutoff\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"2000\" "
               "mapping-precision=\"0\" unit=\"Hz\" defaultvalnorm=\"0.5\"/>"
               "<param name=\"Res\" defaultvalnorm=\"0.5\"/>"
               "<param name=\"Drive\" defaultvalnorm=\"0.2\"/>"
               "<param name=\"Waveform\"><item text=\"Saw\"/><item text=\"Square\"/><item text=\"Sine\"/>"
               "<item text=\"Noise\"/></param>" +
               Macro(1) + Macro(2) +
               "<param name=\"Knob1\" mappable=\"1\" mapping_param=\"__HW_Mapped__0\"/>"
               "<param name=\"Knob2\" mappable=\"1\" mapping_param=\"__HW_Mapped__1\"/>";
    }
    static std::string Macro(int inNumber)
    {
        const std::string name = "Macro" + std::to_string(inNumber);
        return "<param name=\"" + name + "\" defaultvalnorm=\"0\" mappable=\"1\" mapping_param=\"" + name +
               "_Mapped1\" amount_param=\"" + name + "_Amount1\" nb_mapping=\"4\"/>";
    }
    static std::string MacroInternals(int inNumber, int inNbMappings = 4)
    {
        const std::string name = "Macro" + std::to_string(inNumber);
        std::string text;
        for (int index = 1; index <= inNbMappings; ++index)
            text += "<param name=\"" + name + "_Mapped" + std::to_string(index) + "\" is_mapping_param=\"1\"/>";
        for (int index = 1; index <= 4; ++index)
            text += "<param name=\"" + name + "_Amount" + std::to_string(index) +
                    "\" is_mapping_amount_param=\"1\" defaultvalnorm=\"0.5\"/>";
        return text + "<param name=\"" + name + "_Name\" datasize=\"16\" is_macro_name_param=\"1\"/>";
    }
    static std::string Internals()
    {
        return MacroInternals(1, 5) + MacroInternals(2) +
               "<param name=\"ControllerTabSelect1\"/><param name=\"ControllerTabSelect2\"/>"
               "<param name=\"ControllerTabSelect3\"/>"
               "<param name=\"MapAssignModeOn\"/><param name=\"MapControllerTab\" defaultvalnorm=\"0\"/>"
               "<param name=\"Macro Edited\"><item text=\"None\"/><item text=\"Macro 1\"/>"
               "<item text=\"Macro 2\"/></param>"
               "<param name=\"MacroAssignIndex\"><item text=\"Off\"/><item text=\"1\"/><item text=\"2\"/>"
               "<item text=\"3\"/><item text=\"4\"/></param>"
               "<param name=\"CurrentMapAssignTargetParamId\" datasize=\"4\"/>";
    }
    // Macros get no default targets; the knobs take Cutoff and Res.
    static std::string MappingFile()
    {
        return "<rootnode>"
               "<block name=\"Macro\" nbblock=\"2\"><param name=\"Mapped\" dest_slot=\"current\" "
               "default_mapping=\"0\"><dest name=\"Cutoff\"/><dest name=\"Res\"/><dest name=\"Drive\"/>"
               "<dest name=\"-\"/></param></block>"
               "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/><dest name=\"Res\"/>"
               "</param>"
               "<param name=\"__Mapped__\" dest_slot=\"current\" default_mapping=\"0\"><dest name=\"-\"/></param>"
               "</rootnode>";
    }

    void Start(const std::string& inMappingFile = MappingFile(), const std::string& inVst = Vst(),
               const std::string& inInternal = Internals(), std::vector<std::string> inControllers = {})
    {
        TearDown();
        mController.reset();
        Description description;
        description.mVst = inVst;
        description.mInternal = inInternal;
        ASSERT_EQ(Load(description, 0, std::move(inControllers)), ContentLoader::kReadOk)
            << testing::PrintToString(mLog.GetLines());
        WriteFile("mapping.pref.xml", inMappingFile);
        mController = std::make_unique<MappingController>();
        mManager = std::make_unique<ParamMappingMgr>(*mController, nullptr);
        mController->mManager = mManager.get();
        mManager->Initialize(&mPresets);
        mManager->SetMappingPage(0, 0);
    }

    void TearDown() override
    {
        if (mController)
            mController->mManager = nullptr;
        mManager.reset();
    }

    int32_t Id(const std::string& inName) const { return mController->SignedId(inName); }
    float Value(const std::string& inName) const { return mController->Value(inName); }
    int32_t TargetOf(const std::string& inMappable, int32_t inIndex = 0)
    {
        int32_t target = -1;
        mManager->GetMappedTargetOf(Id(inMappable), target, inIndex);
        return target;
    }
    void Assign(const std::string& inMacro, int32_t inIndex, const std::string& inTarget)
    {
        mManager->SetMapping(Id(inMacro), inTarget.empty() ? -1 : Id(inTarget), inIndex);
    }

    RecordingPresetManager mPresets;
    std::unique_ptr<MappingController> mController;
    std::unique_ptr<ParamMappingMgr> mManager;
};
} // namespace Brevoni::WrapperLib::Testing
