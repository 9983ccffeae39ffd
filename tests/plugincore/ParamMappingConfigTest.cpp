#include "MappingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;

std::vector<std::string> FamilyNames(const ParamMappingMgr& inManager)
{
    std::vector<std::string> names;
    for (const MappingFamily& family : inManager.GetFamilies())
        names.push_back(family.mName);
    return names;
}

TEST_F(MappingTest, FamilyNamesComeFromBlocksAndTheirNumbers)
{
    Start("<rootnode><block name=\"Mod\" nbblock=\"1\"><param name=\"Amount\" dest_slot=\"any\"><dest name=\"Res\"/>"
          "</param></block><block name=\"Env\" nbblock=\"2\"><param name=\"Amount\" dest_slot=\"current\">"
          "<dest name=\"Res\"/></param></block><param name=\"Top\" dest_slot=\"2\"><dest name=\"Res\"/></param>"
          "</rootnode>");
    EXPECT_THAT(FamilyNames(*mManager), ElementsAre("Mod_Amount", "Env1_Amount", "Env2_Amount", "Top"));
    EXPECT_EQ(mManager->GetFamilies()[0].mDestSlot, MappingFamily::kDestSlotAny);
    EXPECT_EQ(mManager->GetFamilies()[1].mDestSlot, MappingFamily::kDestSlotCurrent);
    EXPECT_EQ(mManager->GetFamilies()[3].mDestSlot, 2);
}

TEST_F(MappingTest, ABadFamilyStopsTheLoadAndKeepsTheFamiliesBeforeIt)
{
    Start("<rootnode><param name=\"First\" dest_slot=\"0\"><dest name=\"Res\"/></param>"
          "<param name=\"Both\" dest_slot=\"0\"><dest name=\"Res\"/><instrument name=\"X\"/></param>"
          "<param name=\"Never\" dest_slot=\"0\"><dest name=\"Res\"/></param></rootnode>");
    EXPECT_THAT(FamilyNames(*mManager), ElementsAre("First"));
    EXPECT_FALSE(mManager->LoadConfig());

    WriteFile("mapping.pref.xml", "<rootnode><param name=\"Bad\" dest_slot=\"x\"><dest name=\"Res\"/></param></rootnode>");
    mLog.Clear();
    EXPECT_FALSE(mManager->LoadConfig());
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse mapping file"));
    EXPECT_TRUE(mLog.Contains(" : invalid stoi argument"));
}

TEST_F(MappingTest, SlotFamiliesHaveAPagePerSlotId)
{
    Start("<rootnode><param name=\"BySlot\" dest_slot=\"current\"><slot id=\"0\"><dest name=\"Res\"/></slot>"
          "<slot id=\"2\"><dest name=\"Cutoff\"/><dest name=\"Drive\"/></slot></param></rootnode>");
    ASSERT_EQ(mManager->GetFamilies().size(), 1u);
    const MappingFamily& family = mManager->GetFamilies()[0];
    EXPECT_EQ(family.mKind, MappingFamily::kBySlot);
    ASSERT_EQ(family.mPages.size(), 3u);
    EXPECT_EQ(family.mPages[0].size(), 1u);
    EXPECT_TRUE(family.mPages[1].empty());
    EXPECT_EQ(family.mPages[2].size(), 2u);
}

TEST_F(MappingTest, AMacroOwnsExactlyItsMappingsAndAmounts)
{
    Start();
    const SlotMappingFamily& family = mManager->GetSlotState(0).mFamilies.at("Macro1_Mapped");
    const int32_t macro = Id("Macro1");
    EXPECT_THAT(family.mOwners, ElementsAre(macro, macro, macro, macro, -1));
    EXPECT_THAT(family.mAmountParams, ElementsAre(Id("Macro1_Amount1"), Id("Macro1_Amount2"), Id("Macro1_Amount3"),
                                                  Id("Macro1_Amount4"), -1));
    EXPECT_THAT(mManager->GetMacros(), ElementsAre(macro, Id("Macro2")));
    EXPECT_THAT(mManager->GetMacroNameParams(), ElementsAre(Id("Macro1_Name"), Id("Macro2_Name")));
    EXPECT_EQ(mManager->GetSlotState(0).mFamilies.at("__HW_Mapped__").mOwners[1], Id("Knob2"));
    EXPECT_EQ(ParamMappingMgr::StripTrailingDigits("Macro12"), "Macro");
    EXPECT_EQ(ParamMappingMgr::StripTrailingDigits("123"), "123");
}

TEST_F(MappingTest, SlotTablesAreBuiltPerSlotAndInstrument)
{
    Start();
    EXPECT_EQ(mManager->GetSlotState(0).mInstrumentIndex, 1);
    EXPECT_FALSE(mManager->SetMappingPage(3, 2));
    EXPECT_THROW(mManager->GetCurrentMappingPage(7), std::out_of_range);
    EXPECT_TRUE(mLog.Contains("unknown param mapping type7"));
}

TEST_F(MappingTest, MissingFamiliesAndMacroNamesAreReported)
{
    Start("<rootnode/>", Vst(), MacroInternals(1) + MacroInternals(2));
    EXPECT_TRUE(mLog.Contains("Couldn't find parameter Macro1_Mapped in the list of mapped parameters."));
    EXPECT_TRUE(mManager->GetMappables().empty());
    EXPECT_EQ(mManager->GetMacros().size(), 2u);

    mLog.Clear();
    Start(MappingFile(), Vst(), MacroInternals(1) + "<param name=\"Macro2_Mapped1\" is_mapping_param=\"1\"/>");
    EXPECT_TRUE(mLog.Contains("There is 2 macro parameters, but there is 1 parameters to give the name of these "
                              "macros. These numbers should be equal."));
    EXPECT_THAT(mManager->GetMacroNameParams(), ElementsAre(Id("Macro1_Name"), -1));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
