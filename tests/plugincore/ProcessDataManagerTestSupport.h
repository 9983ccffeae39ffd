#pragma once

// The processor component's side of the data manager, host lists of our own and a
// fixture with slot 0 and slot 1 described, shared by the data manager's tests.

#include "BrevoniProcessor/IProcessDataOwner.h"
#include "BrevoniProcessor/PlugInsManager.h"
#include "BrevoniProcessor/ProcessDataManager.h"
#include "LogCapture.h"
#include "ParametersModifierTestSupport.h"
#include "Params/ProcessorDescriptors.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace BrevoniTest
{
using Brevoni::WrapperLib::BrevoniProcessData;
using Brevoni::WrapperLib::IParametersModifier;
using Brevoni::WrapperLib::IProcessDataOwner;
using Brevoni::WrapperLib::MidiConfigManager;
using Brevoni::WrapperLib::MidiPacket;
using Brevoni::WrapperLib::ParamDescriptor;
using Brevoni::WrapperLib::ParameterDataRecord;
using Brevoni::WrapperLib::ParameterPacket;
using Brevoni::WrapperLib::ParamIds;
using Brevoni::WrapperLib::PlugInsManager;
using Brevoni::WrapperLib::ProcessDataManager;
namespace Vst = Steinberg::Vst;

class FakeOwner : public IProcessDataOwner
{
public:
    IParametersModifier& GetParametersModifier() override { return mComponent; }
    MidiConfigManager* GetMidiConfigManager() override { return nullptr; }
    bool IsProcessCalled() const override { return true; }
    bool IsConnectedToController() const override { return true; }
    int32_t GetStateSyncPhase() const override { return 0; }
    bool IsStateLoading() const override { return false; }
    bool IsHandshakePending() const override { return mHandshakePending; }
    bool SendParamToController(const void* inData, uint32_t inSize, int32_t inId) override
    {
        float value = 0.0f;
        if (inSize == sizeof(float))
            std::memcpy(&value, inData, sizeof(value));
        mSent.push_back(ParameterPacket{inId, 0, value});
        mSentData.emplace_back(static_cast<const char*>(inData), inSize);
        return true;
    }
    void UpdateParamFromEngine(uint32_t, uint32_t) override {}

    FakeComponent mComponent;
    bool mHandshakePending = false;
    std::vector<ParameterPacket> mSent;
    std::vector<std::string> mSentData;
};

inline ParamDescriptor Steps(const std::string& inName, size_t inCount)
{
    ParamDescriptor descriptor = NamedParam(inName);
    descriptor.mSendToEngine = false;
    descriptor.mItemNames.assign(inCount, "item");
    return descriptor;
}

class EventList : public Vst::IEventList
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 inIndex, Vst::Event& outEvent) override
    {
        outEvent = mEvents.at(static_cast<size_t>(inIndex));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Vst::Event& inEvent) override
    {
        mEvents.push_back(inEvent);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Vst::Event> mEvents;
};

inline Vst::Event HostNote(bool inOn, int16_t inPitch, int16_t inChannel = 0, int32_t inOffset = 0)
{
    Vst::Event event{};
    event.sampleOffset = inOffset;
    if (inOn)
    {
        event.type = Vst::Event::kNoteOnEvent;
        event.noteOn = {inChannel, inPitch, 0.0f, 1.0f, 0, -1};
    }
    else
    {
        event.type = Vst::Event::kNoteOffEvent;
        event.noteOff = {inChannel, inPitch, 0.0f, -1, 0.0f};
    }
    return event;
}

// One parameter's automation points in a block.
class ParamQueue : public Vst::IParamValueQueue
{
public:
    ParamQueue(Vst::ParamID inId, std::vector<std::pair<int32_t, double>> inPoints)
        : mId(inId)
        , mPoints(std::move(inPoints))
    {
    }
    Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 inIndex, Steinberg::int32& outOffset,
                                           Vst::ParamValue& outValue) override
    {
        if (inIndex < 0 || static_cast<size_t>(inIndex) >= mPoints.size())
            return Steinberg::kInvalidArgument;
        outOffset = mPoints[static_cast<size_t>(inIndex)].first;
        outValue = mPoints[static_cast<size_t>(inIndex)].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Vst::ParamValue, Steinberg::int32&) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Vst::ParamID mId;
    std::vector<std::pair<int32_t, double>> mPoints;
};

class ParamChanges : public Vst::IParameterChanges
{
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 inIndex) override
    {
        return inIndex >= 0 && static_cast<size_t>(inIndex) < mQueues.size() ? &mQueues[static_cast<size_t>(inIndex)]
                                                                             : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, Steinberg::int32&) override
    {
        return nullptr;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<ParamQueue> mQueues;
};

// Slot 0 with keyboard parameters, an engine value and data block, a mappable
// parameter, a "Panic" switch, the slot-1 routing parameters and 17 parameters before
// the controller helpers (the first of them the program-change parameter); slot 1 with
// keyboard parameters and a "Panic" that the second engine instance takes as its volume.
class ProcessDataManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDescriptorStores();
        auto& slot0 = Instrument(0);
        auto& slot1 = Instrument(1);
        for (auto* instrument : {&slot0, &slot1})
        {
            for (int key = 0; key < 128; ++key)
            {
                // The on-screen keyboard's notes travel to the processor.
                ParamDescriptor note = Steps(key == 0 ? "KeyboardNote1" : "Key" + std::to_string(key), 0);
                note.mStorageFlags.set(ParamDescriptor::kTransmittedToProcessor);
                instrument->AddVstParamDescriptor(note);
            }
        }
        mEngineParam = slot0.AddVstParamDescriptor(EngineParam("Volume", "Volume"));
        slot0.SetDescriptorPlugInsBinding(mEngineParam, 10);
        ParamDescriptor macro = Steps("Macro", 0);
        macro.mMappable = true;
        mMacro = slot0.AddVstParamDescriptor(macro);
        mPanic = slot0.AddVstParamDescriptor(Steps("Panic", 0));
        mSlot1Panic = ParamIds::kSlotStride + slot1.AddVstParamDescriptor(EngineParam("Panic", "Volume", 1));
        ParamDescriptor table = EngineParam("Table", "Table");
        table.mDefaultValue.SetData(nullptr, 8);
        table.mStorageFlags.set(ParamDescriptor::kTransmittedToProcessor);
        mTable = ParamIds::kInternalFlag | slot0.AddInternalParamDescriptor(table);
        mGuiVisible = ParamIds::kInternalFlag | slot0.AddInternalParamDescriptor(NamedParam("GUI Visible"));
        // A value the engine reports for the panel alone.
        mLed = ParamIds::kInternalFlag | slot0.AddInternalParamDescriptor(EngineParam("Led", "Led"));
        slot0.SetDescriptorPlugInsBinding(mLed, kLedEngineIndex);
        mLow = slot0.AddVstParamDescriptor(Steps("Slot1_LowNote", 128));
        mHigh = slot0.AddVstParamDescriptor(Steps("Slot1_HighNote", 128));
        mTranspose = slot0.AddVstParamDescriptor(Steps("Slot1_Transpose", 25));
        mProgramChange = slot0.AddVstParamDescriptor(Steps("ProgramChange", 0));
        for (int i = 1; i < 17; ++i)
            slot0.AddVstParamDescriptor(Steps("BeforeHelpers" + std::to_string(i), 0));
        // The controller helpers would follow; nothing is added after this.
        slot0.SetFirstMIDICCHelperVstIndex(mProgramChange + 17);
        IParametersModifier& modifier = mOwner.mComponent;
        modifier.mParamDescProxy.SetInstrumentIndexForSlot(0, 0);
        modifier.mParamDescProxy.SetInstrumentIndexForSlot(1, 1);
        modifier.InitKnownParamIds(0);
        modifier.InitKnownParamIds(1);
        // Every instrument has the "MIDI Channel" internal parameter; all channels.
        mOwner.mComponent.SetInternalFloat(static_cast<int32_t>(ParamIds::kInternalFlag | 3u), 0.0f);
        SetSteps(mLow, 0, 128);
        SetSteps(mHigh, 127, 128);
        SetSteps(mTranspose, 12, 25);
        mManager.SetUp(&mOwner);
    }
    // What the controller sends when its panel shows or goes; the data manager sees it
    // at its next tick.
    void ShowPanel(bool inShown)
    {
        mOwner.mComponent.SetInternalFloat(static_cast<int32_t>(mGuiVisible), inShown ? 1.0f : 0.0f);
        mManager.timerCallback();
        ASSERT_EQ(mManager.IsPanelShown(), inShown);
    }
    void TearDown() override
    {
        if (HasFailure())
        {
            for (const std::string& line : mLog.GetLines())
                std::cout << line;
        }
        mManager.PurgeSlotQueues(0);
        mPlugIns.reset();
        ResetDescriptorStores();
        Brevoni::Resources::DestroyInstance();
    }

    // Slot 0 gets the fixture engine, to which "Volume" is bound; with inSecondSlot,
    // slot 1 gets a second instance of it.
    void LoadFixtureEngine(bool inSecondSlot = false)
    {
        Brevoni::Resources::DestroyInstance();
        Brevoni::Resources::GetInstance()->AddNewResourcesPath(TARSINE_FIXTURE_ENGINE_DIR);
        auto* processors = Brevoni::WrapperLib::ProcessorDescriptors::GetInstance();
        ASSERT_TRUE(processors->AddDescriptor("libfixtureengine.so", "main", true));
        if (inSecondSlot)
            ASSERT_TRUE(processors->AddDescriptor("libfixtureengine.so", "second", false));
        mPlugIns = std::make_unique<PlugInsManager>();
        ASSERT_TRUE(mPlugIns->Init(&mOwner.mComponent));
        mPlugIns->LoadPlugIns();
        ASSERT_NE(mPlugIns->GetPlugInHandler(0), nullptr);
        if (inSecondSlot)
        {
            mPlugIns->CreatePlugInOnSlot(1, 1, 1);
            ASSERT_NE(mPlugIns->GetPlugInHandler(1), nullptr);
        }
        const float rate = 48000.0f;
        ASSERT_TRUE(mPlugIns->SetUpProcessing(rate));
    }

    // The value that selects item inStep of inCount.
    void SetSteps(uint32_t inId, int inStep, int inCount)
    {
        mOwner.mComponent.mVstValues[static_cast<int32_t>(inId)] = (static_cast<float>(inStep) + 0.5f) / inCount;
    }

    std::vector<MidiPacket> Route(const MidiPacket& inPacket, uint32_t inSlot = 1)
    {
        BrevoniProcessData record{};
        mManager.ProcessMidiEventInSlots(inSlot, &record, &inPacket, false);
        // The routed packets land in the slot's MIDI area, which SetUp points the record at.
        std::vector<MidiPacket> routed;
        Vst::ProcessData host{};
        BrevoniProcessData area{};
        mManager.SetUpBrevoniProcessData(host, &area, inSlot, mPlugIns.get());
        for (int32_t i = 0; i < record.mMidiCount; ++i)
            routed.push_back(area.mMidi[i]);
        return routed;
    }

    // The MIDI packets a slot's block receives from the host events.
    std::vector<MidiPacket> HostBlockMidi(EventList& inEvents, uint32_t inSlot)
    {
        Vst::ProcessData host{};
        host.numSamples = 32;
        host.inputEvents = &inEvents;
        BrevoniProcessData record{};
        mManager.SetUpBrevoniProcessData(host, &record, inSlot, mPlugIns.get());
        return std::vector<MidiPacket>(record.mMidi, record.mMidi + record.mMidiCount);
    }

    Brevoni::WrapperLib::Testing::LogCapture mLog;
    FakeOwner mOwner;
    std::unique_ptr<PlugInsManager> mPlugIns = std::make_unique<PlugInsManager>();
    ProcessDataManager mManager;
    uint32_t mLow = 0;
    uint32_t mHigh = 0;
    uint32_t mTranspose = 0;
    uint32_t mProgramChange = 0;
    uint32_t mEngineParam = 0;
    uint32_t mMacro = 0;
    uint32_t mPanic = 0;
    uint32_t mSlot1Panic = 0;
    uint32_t mTable = 0;
    uint32_t mGuiVisible = 0;
    uint32_t mLed = 0;
    static constexpr int32_t kLedEngineIndex = 11;
};
} // namespace BrevoniTest
