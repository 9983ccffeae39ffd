// The parameter copier: blocks of values or data stored by "Copy" and written back by
// "Paste", and the copy selector's two clicks on a row of copy icons driving it.
#include "BlockInstrumentTest.h"

#include "actions/localpresets/CopySelector.h"
#include "widgets/buttons/CopyIcon.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CopyIcon;
using JuceBrevoniLib::CopySelector;
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// S selectors "Sel<i>_On", blocks of ten from "Osc1_P0" every 20 ids, "Dest" last.
std::string OscCopier(int inSelectors, const std::string& inAttributes = "")
{
    std::string text = "<param_copier title=\"cp\" selectors_count=\"" + std::to_string(inSelectors)
                       + "\" jump=\"10\" " + inAttributes + ">";
    for (int selector = 1; selector <= inSelectors; ++selector)
        text += "<multiple_params param=\"Sel" + std::to_string(selector) + "_On\"/>";
    return text + R"(<multiple_params param="Osc1_P0"/><multiple_params param="Osc1_P9"/>)"
                  R"(<multiple_params param="Dest"/></param_copier>)";
}

class ParamCopierTest : public BlockInstrumentTest
{
protected:
    // Parameter k of block j (id 100 + 20 j + k) holds (j + 1) / 10 + k / 100.
    void FillBlocks(int inBlocks)
    {
        for (uint32_t block = 0; block < uint32_t(inBlocks); ++block)
            for (uint32_t param = 0; param < 10; ++param)
                Controller().SetParamFromX(kSourceHost, IdIn(block, param),
                                           ParamValue(Marked(int(block), int(param))));
    }
    static uint32_t IdIn(uint32_t inBlock, uint32_t inParam) { return 100 + 20 * inBlock + inParam; }
    static float Marked(int inBlock, int inParam) { return float(inBlock + 1) / 10.0f + float(inParam) / 100.0f; }
    std::vector<float> BlockValues(int inBlock) const
    {
        std::vector<float> values;
        for (uint32_t param = 0; param < 10; ++param)
            values.push_back(Controller().GetParamInterface(IdIn(uint32_t(inBlock), param)).GetValue()->GetFloat());
        return values;
    }
    static std::vector<float> MarkedBlock(int inBlock)
    {
        std::vector<float> values;
        for (int param = 0; param < 10; ++param)
            values.push_back(Marked(inBlock, param));
        return values;
    }

    Slots& Copier() const { return ActionAs<Slots>("cp"); }
    Signals& CopierSignals() const { return ActionAs<Signals>("cp"); }
};

TEST_F(ParamCopierTest, BlocksFollowEachOtherWithTheJumpBetweenThem)
{
    ASSERT_TRUE(Build("", OscCopier(2))) << BuildError();
    auto& copier = ActionAs<IViewControlled>("cp");
    const std::vector<uint32_t> ids = BoundIds(copier);
    ASSERT_EQ(ids.size(), 23u);
    EXPECT_EQ(ids[0], Id("Sel1_On"));
    EXPECT_EQ(ids[2], 100u);
    EXPECT_EQ(ids[11], 109u);
    EXPECT_EQ(ids[12], 120u);
    EXPECT_EQ(ids[21], 129u);
    EXPECT_EQ(ids[22], Id("Dest"));
}

TEST_F(ParamCopierTest, ACopyWithoutSelectedBlocksStoresNothingToPaste)
{
    ASSERT_TRUE(Build("", OscCopier(2))) << BuildError();
    FillBlocks(2);
    SignalRecorder<void()> copiedAll(CopierSignals(), "CopySignalVoid");
    SignalRecorder<void(int)> copied(CopierSignals(), "CopySignal");
    SignalRecorder<void()> pastedAll(CopierSignals(), "PasteSignalVoid");
    ASSERT_TRUE(CallSlot<void()>(Copier(), "Copy"));
    EXPECT_THAT(copiedAll.Take(), ElementsAre(""));
    EXPECT_THAT(copied.Get(), IsEmpty());
    mHandler.mCalls.clear();
    SetFromHost("Dest", 1.0f);
    ASSERT_TRUE(CallSlot<void()>(Copier(), "Paste"));
    EXPECT_THAT(pastedAll.Get(), IsEmpty());
    EXPECT_EQ(BlockValues(0), MarkedBlock(0));
    EXPECT_EQ(BlockValues(1), MarkedBlock(1));

    // A block the copier does not have is no copy either.
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "CopyAtIndex", 2));
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "CopyAtIndex", -1));
    EXPECT_THAT(copied.Get(), IsEmpty());
    EXPECT_THAT(copiedAll.Get(), IsEmpty());
}

TEST_F(ParamCopierTest, StoredBlocksArePastedInOrderFromTheStartBlock)
{
    ASSERT_TRUE(Build("", OscCopier(3))) << BuildError();
    FillBlocks(3);
    SetFromHost("Sel1_On", 1.0f);
    SetFromHost("Sel3_On", 1.0f);
    SignalRecorder<void(int)> copied(CopierSignals(), "CopySignal");
    SignalRecorder<void(int)> pasted(CopierSignals(), "PasteSignal");
    SignalRecorder<void()> pastedAll(CopierSignals(), "PasteSignalVoid");
    ASSERT_TRUE(CallSlot<void()>(Copier(), "Copy"));
    EXPECT_THAT(copied.Take(), ElementsAre("0", "2"));

    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "PasteAtIndex", 1));
    FinishAction();
    EXPECT_FALSE(mHandler.mCalls.empty());
    EXPECT_EQ(GestureFault(mHandler.mCalls), "") << "the host records the paste as the user's edit";
    EXPECT_EQ(BlockValues(0), MarkedBlock(0));
    EXPECT_EQ(BlockValues(1), MarkedBlock(0));
    EXPECT_EQ(BlockValues(2), MarkedBlock(2));
    EXPECT_THAT(pasted.Take(), ElementsAre("1", "2"));
    EXPECT_THAT(pastedAll.Take(), ElementsAre(""));

    // With the destination on its first value ("None"), "Paste" starts one block before
    // the first: block 0 receives the second stored block.
    SetFromHost("Dest", 0.0f);
    ASSERT_TRUE(CallSlot<void()>(Copier(), "Paste"));
    EXPECT_EQ(BlockValues(0), MarkedBlock(2));
    EXPECT_THAT(pasted.Take(), ElementsAre("0"));
    EXPECT_THAT(pastedAll.Take(), ElementsAre(""));
}

TEST_F(ParamCopierTest, ResettingCopiesPasteTheDefaults)
{
    ASSERT_TRUE(Build("", OscCopier(2, "reset=\"1\""))) << BuildError();
    FillBlocks(2);
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "CopyAtIndex", 0));
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "PasteAtIndex", 1));
    EXPECT_EQ(BlockValues(1), std::vector<float>(10, 0.25f));
    EXPECT_EQ(BlockValues(0), MarkedBlock(0));
}

TEST_F(ParamCopierTest, DataOfUpToTheLargestSizeIsCopied)
{
    const std::string dataCopier
        = R"(<param_copier title="cp" selectors_count="2" is_data="1"><multiple_params param="Sel1_On"/>)"
          R"(<multiple_params param="Sel2_On"/><multiple_params param="Blob1_Data"/>)"
          R"(<multiple_params param="Blob1_Data"/><multiple_params param="Dest"/></param_copier>)";
    ASSERT_TRUE(Build("", dataCopier)) << BuildError();
    std::vector<uint8_t> bytes(1280);
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = uint8_t(index % 251);
    SetDataFromProcessor("Blob1_Data", bytes);
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "CopyAtIndex", 0));
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "PasteAtIndex", 1));
    EXPECT_EQ(Data("Blob2_Data"), bytes);

    const std::string bigCopier
        = R"(<param_copier title="cp" selectors_count="1" is_data="1"><multiple_params param="Sel1_On"/>)"
          R"(<multiple_params param="BigBlob"/><multiple_params param="BigBlob"/>)"
          R"(<multiple_params param="Dest"/></param_copier>)";
    ASSERT_TRUE(Build("", bigCopier)) << BuildError();
    SignalRecorder<void(int)> copied(CopierSignals(), "CopySignal");
    ASSERT_TRUE(CallSlot<void(int)>(Copier(), "CopyAtIndex", 0));
    EXPECT_TRUE(Logged("parameters", "[Param Copier] : param data is bigger than max allowed : 1281"));
    EXPECT_THAT(copied.Get(), IsEmpty());
}

TEST_F(ParamCopierTest, ACopierWithoutItsParametersEndsTheBuild)
{
    EXPECT_FALSE(Build("", R"(<param_copier title="cp" selectors_count="2"><multiple_params param="Sel1_On"/>)"
                           R"(<multiple_params param="Sel2_On"/><multiple_params param="Osc1_P0"/>)"
                           R"(<multiple_params param="Dest"/></param_copier>)"));
    EXPECT_THAT(BuildError(), HasSubstr("[ParamCopier] invalid number of parameters :4"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
