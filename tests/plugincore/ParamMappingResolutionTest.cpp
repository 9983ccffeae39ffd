#include "MappingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;

std::string WithMacroFamily(const std::string& inFamily)
{
    return "<rootnode>" + inFamily +
           "<param name=\"Macro2_Mapped\" dest_slot=\"current\" default_mapping=\"0\"><dest name=\"Res\"/></param>"
           "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
           "<param name=\"__Mapped__\" dest_slot=\"current\" default_mapping=\"0\"><dest name=\"-\"/></param>"
           "</rootnode>";
}

TEST_F(MappingTest, DefaultTargetsFollowTheirConditions)
{
    Start(WithMacroFamily("<param name=\"Macro1_Mapped\" dest_slot=\"current\">"
                          "<dest name=\"Cutoff\"><condition if=\"Waveform\" param=\"Res\" discrete_value=\"1\" "
                          "else_param=\"Drive\"/></dest>"
                          "<dest name=\"Cutoff\"><condition if=\"Missing\" param=\"Res\" value=\"1\"/></dest>"
                          "<dest name=\"Drive\" if=\"Waveform\" param=\"Res\" sample_active=\"1\"/></param>"));
    EXPECT_EQ(TargetOf("Macro1", 0), Id("Drive")) << "Waveform shows item 0: the else branch";
    EXPECT_EQ(TargetOf("Macro1", 1), Id("Cutoff")) << "a missing tested parameter keeps the name";
    EXPECT_TRUE(mLog.Contains("ParamMappingMgr: Can't find parameter 'Missing' in slot 0"));
    EXPECT_EQ(TargetOf("Macro1", 2), Id("Res")) << "sample_active holds for a parameter without a sample";
    EXPECT_EQ(TargetOf("Macro1", 3), -1) << "no fourth destination";

    mController->Change("Waveform", 0.3f);
    mManager->LoadCurrentSlot(false);
    EXPECT_EQ(TargetOf("Macro1", 0), Id("Drive")) << "without reset the targets stay";
    mManager->LoadCurrentSlot(true);
    EXPECT_EQ(TargetOf("Macro1", 0), Id("Res"));
}

TEST_F(MappingTest, AFamilyWithoutDefaultsShowsADashAfterAReset)
{
    Start();
    RecordingComponent first(0);
    mManager->RegisterComponent(Id("Macro1"), &first);
    Assign("Macro1", 0, "Drive");
    EXPECT_EQ(first.mText, "Drive");
    mManager->LoadCurrentSlot(true);
    EXPECT_EQ(first.mText, "-");
    EXPECT_EQ(TargetOf("Macro1"), Id("Drive")) << "the mapping parameter keeps its value";
    mManager->UnregisterComponent(Id("Macro1"), &first);
}

TEST_F(MappingTest, ForwardedValuesSetTheLinkedParameters)
{
    // Slot families put their links in the record of their slot id; slot 0 reads record 1.
    Start(WithMacroFamily("<param name=\"Macro1_Mapped\" dest_slot=\"current\" default_mapping=\"0\">"
                          "<slot id=\"0\"><dest name=\"Cutoff\"/></slot><slot id=\"1\"><dest name=\"Cutoff\"/>"
                          "<link name=\"Cutoff\" linked_param=\"Res\" linked_value=\"1\"/>"
                          "<link name=\"Cutoff\" linked_param=\"Drive\" linked_value=\"0.9\" linked_if_value=\"0.3\"/>"
                          "</slot></param>"));
    Assign("Macro1", 0, "Cutoff");
    EXPECT_FLOAT_EQ(Value("Res"), 1.0f) << "the assignment itself forwards a value";
    mController->Change("Res", 0.5f);
    mController->Change("Macro1", 0.4f, 0);
    EXPECT_FLOAT_EQ(Value("Res"), 0.5f) << "host changes set no links";
    mController->Change("Macro1", 0.5f, 11);
    EXPECT_FLOAT_EQ(Value("Res"), 1.0f);
    EXPECT_FLOAT_EQ(Value("Drive"), 0.2f) << "Drive is not at 0.3";
}

TEST_F(MappingTest, HardwareChainsAndIndicatorsFollowTheKnobs)
{
    Start();
    Assign("Knob2", -1, "Knob1");
    const auto chains = mManager->GetHardwareMappingChains();
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].mKnob, Id("Knob1"));
    EXPECT_EQ(chains[0].mFirstTarget, Id("Cutoff"));
    EXPECT_EQ(chains[1].mKnob, Id("Knob2"));
    EXPECT_EQ(chains[1].mFirstTarget, Id("Knob1"));
    EXPECT_EQ(chains[1].mSecondTarget, Id("Cutoff"));

    EXPECT_TRUE(mManager->IsMappedToNonMappable(Id("Knob1")));
    EXPECT_FALSE(mManager->IsMappedToNonMappable(Id("Knob2")));
    Assign("Knob1", -1, "Macro1");
    EXPECT_TRUE(mManager->IsMappedToMacro(Id("Knob1")));
    int32_t position = 0;
    ASSERT_TRUE(mManager->GetMacroIndex(Id("Knob2"), position));
    EXPECT_EQ(position, 1);
}
TEST_F(MappingTest, OneControllerModelTakesTheSixthAndEighthDefaultsTheOtherWayRound)
{
    std::string page;
    for (const char* name : {"Cutoff", "Res", "Drive", "Waveform", "Macro1", "Macro2", "Knob1", "Knob2"})
        page += std::string("<dest name=\"") + name + "\"/>";
    Start("<rootnode><block name=\"Macro\" nbblock=\"2\"><param name=\"Mapped\" dest_slot=\"current\" "
          "default_mapping=\"0\"><dest name=\"Res\"/></param></block>"
          "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
          "<param name=\"__Mapped__\" dest_slot=\"current\">" +
              page + "</param></rootnode>",
          Vst(), Internals(), {"None", "Tactal Series 2"});
    const auto targetOf = [this](int inPosition) {
        return mManager->GetMappingParamTarget(Id("__Mapped__" + std::to_string(inPosition)), 0);
    };

    mController->Change("MIDI Controller", 0.0f);
    mManager->LoadCurrentSlot(true);
    EXPECT_EQ(targetOf(5), Id("Macro2"));
    EXPECT_EQ(targetOf(7), Id("Knob2"));

    mController->Change("MIDI Controller", 1.0f);
    EXPECT_EQ(mManager->GetControllerModelName(), "Tactal Series 2");
    mManager->LoadCurrentSlot(true);
    EXPECT_EQ(targetOf(4), Id("Macro1"));
    EXPECT_EQ(targetOf(5), Id("Knob2"));
    EXPECT_EQ(targetOf(7), Id("Macro2"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
