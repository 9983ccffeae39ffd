#include "MappingTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;

const std::string kResources = TARSINE_RESOURCES_DIR;

// The instrument's own description and mapping files, read as the controller does.
class InstrumentMappingFile : public DescriptionTest
{
protected:
    void SetUp() override
    {
        std::stringstream text;
        text << std::ifstream(kResources + "/tarsine_vst3.xml").rdbuf();
        Resources::GetInstance()->SetResourcesFolder(kResources);
        ASSERT_EQ(LoadPath(WriteFile("instrument.xml", text.str())), ContentLoader::kReadOk)
            << testing::PrintToString(mLog.GetLines());
        mController = std::make_unique<MappingController>();
        mManager = std::make_unique<ParamMappingMgr>(*mController, nullptr);
        mController->mManager = mManager.get();
        mLog.Clear();
        mManager->Initialize(nullptr);
        mManager->SetMappingPage(0, 0);
    }
    void TearDown() override
    {
        if (mController)
            mController->mManager = nullptr;
        mManager.reset();
    }

    int32_t Id(const std::string& inName) const { return mController->SignedId(inName); }
    std::vector<int32_t> Targets(const std::string& inMappable)
    {
        std::vector<int32_t> targets;
        mManager->GetAllMappedTargets(Id(inMappable), targets);
        return targets;
    }

    std::unique_ptr<MappingController> mController;
    std::unique_ptr<ParamMappingMgr> mManager;
};

TEST_F(InstrumentMappingFile, EveryFamilyAndDestinationNamesRealParameters)
{
    EXPECT_TRUE(mLog.IsEmpty()) << testing::PrintToString(mLog.GetLines());
    EXPECT_EQ(mManager->GetMacros().size(), 8u);
    EXPECT_EQ(mManager->GetMappables().size(), 16u);
    for (const MappingFamily& family : mManager->GetFamilies())
    {
        for (const MappingPage& page : family.mPages)
        {
            for (const MappingDest& dest : page)
            {
                uint32_t index = 0;
                EXPECT_TRUE(dest.mName == "-" || Instrument().GetDescriptorIndexFromName(dest.mName, index))
                    << family.mName << ": " << dest.mName;
            }
        }
    }
}

TEST_F(InstrumentMappingFile, MacrosAndKnobsStartOnTheirDefaultTargets)
{
    EXPECT_THAT(Targets("Macro1"),
                ElementsAre(Id("PROG1_LpfCut"), Id("PROG2_LpfCut"), Id("PROG1_LpfEnvM"), Id("PROG2_LpfEnvM")));
    EXPECT_THAT(Targets("HW Knob 1"), ElementsAre(Id("PROG1_LpfCut")));
    EXPECT_THAT(Targets("HW Knob 8"), ElementsAre(Id("PROG1_HpfCut")));

    // The first amount of each macro starts at full depth, the others at none.
    const float cutoff = mController->Value("PROG2_LpfCut");
    mController->Change("Macro1", 0.1f);
    EXPECT_FLOAT_EQ(mController->Value("PROG2_LpfCut"), cutoff);
    const float upper = mController->Value("PROG1_LpfCut");
    float base = 0.0f;
    ASSERT_TRUE(mManager->GetBaseValue(Id("PROG1_LpfCut"), base));
    EXPECT_FLOAT_EQ(upper, std::min(base + 0.1f, 1.0f));
}
TEST_F(InstrumentMappingFile, TheLastMacroIsEditedAtTheTopOfItsList)
{
    mManager->SetMappingPageParam(8);
    EXPECT_FLOAT_EQ(mController->Value("Macro Edited"), 1.0f);
    mController->Change("MacroAssignIndex", 0.2f); // the first mapping
    EXPECT_EQ(mManager->GetSelectedMappingParam(), Id("Macro8"));
    mManager->AssignSelectedParam(Id("PROG1_SeqRate"));
    EXPECT_EQ(Targets("Macro8").front(), Id("PROG1_SeqRate"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
