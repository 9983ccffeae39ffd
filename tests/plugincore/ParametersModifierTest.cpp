#include "ParametersModifierTestSupport.h"

#include "MidiAssignment/InstrumentMidiAssignments.h"
#include "Params/ParamIds.h"
#include "basictools/Resources.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::IParametersModifier;
using Brevoni::WrapperLib::ParamIds;
using Brevoni::WrapperLib::StateSyncStepValue;

constexpr std::int32_t kInternal = static_cast<std::int32_t>(ParamIds::kInternalFlag);
constexpr std::int32_t kSentinel = 12345;

std::int32_t IdOf(unsigned inSlot, std::uint32_t inIndex)
{
    return static_cast<std::int32_t>(ParamIds::MakeParamId(inSlot, ParamIds::WithoutInternalFlag(inIndex),
                                                           ParamIds::IsInternalParam(inIndex)));
}

// What the controller does at a slot's loading: the other instrument's assignment file
// gives the controller parameters it has none of its own for.
void InitFromAssignmentFile(Brevoni::WrapperLib::IParametersModifier& ioComponent, unsigned inSlot,
                            const std::string& inInstrument)
{
    Brevoni::WrapperLib::InstrumentMidiAssignments::InitControllerParamIds(ioComponent, inSlot, inInstrument);
}

class ParametersModifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDescriptorStores();
        mComponent = std::make_unique<FakeComponent>();
    }
    void TearDown() override
    {
        mComponent.reset();
        ResetDescriptorStores();
    }

    // Adds a VST parameter to the instrument of the store entry; answers its index.
    std::uint32_t AddVst(size_t inArrayIndex, const std::string& inName)
    {
        return Instrument(inArrayIndex).AddVstParamDescriptor(NamedParam(inName));
    }
    std::uint32_t AddInternal(size_t inArrayIndex, const std::string& inName)
    {
        return Instrument(inArrayIndex).AddInternalParamDescriptor(NamedParam(inName));
    }
    void ShowOnSlot(unsigned inSlot, size_t inArrayIndex)
    {
        Instrument(inArrayIndex);
        mComponent->mParamDescProxy.SetInstrumentIndexForSlot(inSlot, static_cast<std::int32_t>(inArrayIndex));
    }

    std::unique_ptr<FakeComponent> mComponent;
};

TEST(StateSyncStepValueTest, EachHandShakeStepHasItsValue)
{
    const std::pair<int, float> cases[] = {{-1, 0.0f}, {0, 0.0f}, {1, 0.1f}, {2, 0.2f},
                                           {3, 0.3f},  {4, 0.4f}, {5, 1.0f}, {6, 0.0f}};
    for (const auto& [step, value] : cases)
        EXPECT_EQ(StateSyncStepValue(step), value) << "step " << step;
}

TEST_F(ParametersModifierTest, FloatValuesGoThroughTheAccessorOfTheirKind)
{
    mComponent->SetFloatValue(5, 0.75f);
    EXPECT_EQ(mComponent->mVstValues.at(5), 0.75f);
    EXPECT_EQ(mComponent->mLastSource, Brevoni::WrapperLib::kSourceInternal);
    EXPECT_EQ(mComponent->GetFloatValue(5), 0.75f);

    mComponent->SetFloatValue(kInternal | 3, 0.5f);
    ASSERT_EQ(mComponent->mInternalValues.at(kInternal | 3).size(), sizeof(float));
    EXPECT_EQ(mComponent->mLastSource, Brevoni::WrapperLib::kSourceInternal);
    EXPECT_EQ(mComponent->GetFloatValue(kInternal | 3), 0.5f);

    // Blocks that are not one float read as -1.
    mComponent->mInternalValues[kInternal | 4] = std::string(8, '\x01');
    EXPECT_EQ(mComponent->GetFloatValue(kInternal | 4), -1.0f);
    mComponent->mInternalValues[kInternal | 5] = std::string(2, '\x01');
    EXPECT_EQ(mComponent->GetFloatValue(kInternal | 5), -1.0f);
}

TEST_F(ParametersModifierTest, WellKnownParametersAreFoundByNameOnEachSlot)
{
    AddVst(0, "Volume");
    const std::uint32_t engineLoading = AddVst(0, "EngineLoading");
    const std::uint32_t presetLoading = AddInternal(0, "PresetLoading");
    const std::uint32_t programChange = AddVst(0, "VST_ProgramChange");
    const std::uint32_t guiVisible = AddInternal(0, "GUI Visible");
    mComponent->InitKnownParamIds(0);

    std::int32_t id = kSentinel;
    EXPECT_TRUE(mComponent->GetTemplateParamId(IParametersModifier::kPresetLoading, &id, 0));
    EXPECT_EQ(id, IdOf(0, presetLoading));
    EXPECT_TRUE(mComponent->GetTemplateParamId(IParametersModifier::kEngineLoading, &id, 0));
    EXPECT_EQ(id, IdOf(0, engineLoading));
    EXPECT_TRUE(mComponent->GetBrowsingParamId(0, &id, 0));
    EXPECT_EQ(id, IdOf(0, programChange));
    EXPECT_TRUE(mComponent->GetHardwareParamId(8, &id, 0));
    EXPECT_EQ(id, IdOf(0, guiVisible));

    // Absent from the description: false and -1.
    EXPECT_FALSE(mComponent->GetTemplateParamId(IParametersModifier::kStateSynchronisation, &id, 0));
    EXPECT_EQ(id, -1);

    // Past a table or the slots: false, nothing written.
    const struct
    {
        unsigned mTable;
        unsigned mRow;
        unsigned mSlot;
    } refusals[] = {{0, 40, 0}, {0, 4, 3}, {1, 17, 0}, {2, 9, 0}, {2, 0, 3}};
    for (const auto& refusal : refusals)
    {
        id = kSentinel;
        bool found = true;
        if (refusal.mTable == 0)
            found = mComponent->GetTemplateParamId(refusal.mRow, &id, refusal.mSlot);
        else if (refusal.mTable == 1)
            found = mComponent->GetBrowsingParamId(refusal.mRow, &id, refusal.mSlot);
        else
            found = mComponent->GetHardwareParamId(refusal.mRow, &id, refusal.mSlot);
        EXPECT_FALSE(found);
        EXPECT_EQ(id, kSentinel) << "table " << refusal.mTable << " row " << refusal.mRow;
    }
}

TEST_F(ParametersModifierTest, SlotsGetTheIdsOfTheirOwnInstrument)
{
    AddInternal(0, "PresetLoading");
    AddVst(1, "Cutoff");
    AddVst(1, "Resonance");
    const std::uint32_t presetLoading = AddVst(1, "PresetLoading");

    std::int32_t id = kSentinel;
    mComponent->InitKnownParamIds(1);
    EXPECT_FALSE(mComponent->GetTemplateParamId(IParametersModifier::kPresetLoading, &id, 1));
    EXPECT_EQ(id, -1);

    ShowOnSlot(1, 1);
    mComponent->InitKnownParamIds(1);
    EXPECT_TRUE(mComponent->GetTemplateParamId(IParametersModifier::kPresetLoading, &id, 1));
    EXPECT_EQ(id, static_cast<std::int32_t>(ParamIds::kSlotStride + presetLoading));

    // Emptying the slot forgets them.
    mComponent->mParamDescProxy.SetInstrumentIndexForSlot(1, -1);
    mComponent->InitKnownParamIds(1);
    EXPECT_FALSE(mComponent->GetTemplateParamId(IParametersModifier::kPresetLoading, &id, 1));
}

// Slot 0 forwards controller parameters to the instruments of slots 1 and 2.
class SlotTransferTest : public ParametersModifierTest
{
protected:
    void SetUp() override
    {
        ParametersModifierTest::SetUp();
        for (const char* name : {"VST3_PitchBend", "VST3_CtrlModWheel", "OnlySlot2_VST3_PitchBend",
                                 "OnlySlot1_VST3_CtrlModWheel", "Panic", "SlotTransfer1_VST3_CtrlModWheel", "Other"})
            mSlot0[name] = IdOf(0, AddVst(0, name));
        for (unsigned slot = 1; slot <= 2; ++slot)
        {
            AddVst(slot, "Filler");
            mOnSlot[slot]["VST3_PitchBend"] = IdOf(slot, AddVst(slot, "VST3_PitchBend"));
            mOnSlot[slot]["VST3_CtrlModWheel"] = IdOf(slot, AddVst(slot, "VST3_CtrlModWheel"));
            ShowOnSlot(slot, slot);
        }
        mOnSlot[1]["Panic"] = IdOf(1, AddVst(1, "Panic"));
        for (unsigned slot = 0; slot <= 2; ++slot)
            mComponent->InitKnownParamIds(slot);
        InitFromAssignmentFile(*mComponent, 1, "No Such Instrument");
        InitFromAssignmentFile(*mComponent, 2, "No Such Instrument");
        mComponent->mVstValues[mSlot0["SlotTransfer1_VST3_CtrlModWheel"]] = 1.0f;
    }

    std::vector<std::int32_t> Targets(const std::string& inSlot0Name)
    {
        std::vector<std::int32_t> targets{kSentinel};
        mComponent->GetSlotTransferTargets(mSlot0.at(inSlot0Name), targets);
        return targets;
    }

    std::map<std::string, std::int32_t> mSlot0;
    std::map<unsigned, std::map<std::string, std::int32_t>> mOnSlot;
};

TEST_F(SlotTransferTest, ControllerParametersReachBothInstruments)
{
    using Ids = std::vector<std::int32_t>;
    EXPECT_EQ(Targets("VST3_PitchBend"), (Ids{mOnSlot[1]["VST3_PitchBend"], mOnSlot[2]["VST3_PitchBend"]}));
    EXPECT_EQ(Targets("OnlySlot2_VST3_PitchBend"), (Ids{mOnSlot[2]["VST3_PitchBend"]}));
    EXPECT_EQ(Targets("OnlySlot1_VST3_CtrlModWheel"), (Ids{mOnSlot[1]["VST3_CtrlModWheel"]}));
    EXPECT_EQ(Targets("VST3_CtrlModWheel"), (Ids{mOnSlot[1]["VST3_CtrlModWheel"], mOnSlot[2]["VST3_CtrlModWheel"]}));
    // Only slot 1's instrument has a panic parameter.
    EXPECT_EQ(Targets("Panic"), (Ids{mOnSlot[1]["Panic"]}));
    EXPECT_EQ(Targets("Other"), Ids{});
}

TEST_F(SlotTransferTest, SwitchAtZeroKeepsTheControllerFromItsSlot)
{
    mComponent->mVstValues[mSlot0["SlotTransfer1_VST3_CtrlModWheel"]] = 0.0f;
    EXPECT_EQ(Targets("VST3_CtrlModWheel"), (std::vector<std::int32_t>{mOnSlot[2]["VST3_CtrlModWheel"]}));
    EXPECT_TRUE(Targets("OnlySlot1_VST3_CtrlModWheel").empty());
    // The pitch bend has no switch of its own: still forwarded to both.
    EXPECT_EQ(Targets("VST3_PitchBend").size(), 2u);
}

TEST_F(SlotTransferTest, OnlySlotZeroForwardsAndOnlyToSlotsWithAnInstrument)
{
    std::vector<std::int32_t> targets{kSentinel};
    mComponent->GetSlotTransferTargets(mOnSlot[1]["VST3_PitchBend"], targets);
    EXPECT_TRUE(targets.empty());

    mComponent->mParamDescProxy.SetInstrumentIndexForSlot(2, -1);
    EXPECT_EQ(Targets("VST3_PitchBend"), (std::vector<std::int32_t>{mOnSlot[1]["VST3_PitchBend"]}));
    EXPECT_TRUE(Targets("OnlySlot2_VST3_PitchBend").empty());
}

// An instrument without a controller parameter of its own gets the one its MIDI
// assignment file binds to slot 0's controller cell.
class MidiControllerParamIdsTest : public ParametersModifierTest
{
protected:
    void SetUp() override
    {
        ParametersModifierTest::SetUp();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Brevoni::Resources::DestroyInstance();
        mBrevoniFolder = Brevoni::Resources::GetInstance()->GetProgramDataPath() + "/Brevoni/";

        // Slot 0's "VST3_CtrlBreath" is VST3 controller 2 on channel 0: cell 2.
        AddVst(0, "Filler");
        AddVst(0, "VST3_CtrlBreath");
        Instrument(0).LinkParamToSteinbergId("VST3_CtrlBreath", 2, true);
        for (const char* name : {"A", "B", "C", "D", "VST3_PitchBend"})
            AddVst(1, name);
        ShowOnSlot(1, 1);
    }
    void TearDown() override
    {
        Brevoni::Resources::DestroyInstance();
        mDataRoot.reset();
        ParametersModifierTest::TearDown();
    }

    void WriteAssignments(const std::string& inSubFolder, int inParamId)
    {
        const std::string folder = mBrevoniFolder + kInstrument + "/" + inSubFolder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/plugin.prefmidi.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
               "<defaultmidiconfig name=\"Default\"/>\n<midiconfig name=\"Default\">\n"
               "<assignment controller=\"2\" channel=\"0\" paramid=\""
            << inParamId << "\"/>\n</midiconfig>\n</rootnode>\n";
    }

    std::int32_t BreathOnSlot1()
    {
        InitFromAssignmentFile(*mComponent, 1, kInstrument);
        return mComponent->GetMidiControllerParamId(IParametersModifier::kCtrlBreath, 1);
    }

    static constexpr const char* kInstrument = "Other Synth";
    std::string mBrevoniFolder;
    // The assignment files go into a data root of this process alone.
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
};

TEST_F(MidiControllerParamIdsTest, OwnParameterWinsOverAssignments)
{
    WriteAssignments("resources", 1);
    InitFromAssignmentFile(*mComponent, 1, kInstrument);
    EXPECT_EQ(mComponent->GetMidiControllerParamId(IParametersModifier::kPitchBend, 1), IdOf(1, 4));
    EXPECT_EQ(mComponent->GetMidiControllerParamId(IParametersModifier::kCtrlBreath, 1), IdOf(1, 1));
    // Nothing binds the other controllers.
    EXPECT_EQ(mComponent->GetMidiControllerParamId(IParametersModifier::kCtrlModWheel, 1), -1);
}

TEST_F(MidiControllerParamIdsTest, AssignmentFilesAreTriedInOrder)
{
    EXPECT_EQ(BreathOnSlot1(), -1);
    WriteAssignments("resources", 2);
    EXPECT_EQ(BreathOnSlot1(), IdOf(1, 2));
    WriteAssignments("tmp", 3);
    EXPECT_EQ(BreathOnSlot1(), IdOf(1, 3));
    // A parameter the instrument does not have binds nothing.
    WriteAssignments("tmp", 5);
    EXPECT_EQ(BreathOnSlot1(), -1);
}

TEST_F(MidiControllerParamIdsTest, SlotZeroIsLeftAlone)
{
    InitFromAssignmentFile(*mComponent, 0, kInstrument);
    for (unsigned row = 0; row < IParametersModifier::kNbMidiControllerParams; ++row)
        EXPECT_EQ(mComponent->GetMidiControllerParamId(row, 0), -1);
}
} // namespace
} // namespace BrevoniTest
