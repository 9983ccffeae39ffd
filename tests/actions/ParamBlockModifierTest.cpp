// The block modifier: resetting, cutting and pasting, and swapping whole blocks of
// parameter families through its slots.
#include "BlockInstrumentTest.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::HasSubstr;

constexpr float kDefault = 0.25f;

// Block (100, 10) and one data parameter per block from "Table1_Data", blocks 0 to 3.
const std::string kModifier
    = R"(<param_block_modifier title="mod" max-block="4" block-start-param="OscBLOCK_IDX_P0" )"
      R"(block-start-param="TableBLOCK_IDX_Data">)"
      R"(<copy_ignore block-start-param="OscBLOCK_IDX_P0"><multiple_params param="OscBLOCK_IDX_P5"/></copy_ignore>)"
      R"(<swap_ignore block-start-param="OscBLOCK_IDX_P0"><multiple_params param="OscBLOCK_IDX_P1"/></swap_ignore>)"
      R"(</param_block_modifier>)";

class ParamBlockModifierTest : public BlockInstrumentTest
{
protected:
    // Parameter k of block b (from 1) holds b / 10 + k / 100, its table b's bytes.
    void FillBlocks()
    {
        for (int block = 1; block <= 4; ++block)
        {
            for (int param = 0; param < 10; ++param)
                SetFromHost(Osc(block, param), Marked(block, param));
            SetDataFromProcessor(Table(block), Bytes(block));
        }
    }

    static float Marked(int inBlock, int inParam) { return float(inBlock) / 10.0f + float(inParam) / 100.0f; }
    static std::string Table(int inBlock) { return "Table" + std::to_string(inBlock) + "_Data"; }
    static std::vector<uint8_t> Bytes(int inBlock) { return std::vector<uint8_t>(8, uint8_t(inBlock)); }

    Slots& Modifier() const { return ActionAs<Slots>("mod"); }
};

TEST_F(ParamBlockModifierTest, CuttingCopiesTheSourceOverTheDestinationThenResetsTheSource)
{
    for (const std::string slot : {"CutPasteBlock", "CopyPasteBlock"})
    {
        ASSERT_TRUE(Build("", kModifier)) << BuildError();
        FillBlocks();
        mHandler.mCalls.clear();
        ASSERT_TRUE(CallSlot<void(int, int)>(Modifier(), slot, 1, 2)) << slot;
        FinishAction();
        EXPECT_FALSE(mHandler.mCalls.empty()) << slot;
        EXPECT_EQ(GestureFault(mHandler.mCalls), "") << slot;
        for (int param = 0; param < 10; ++param)
        {
            // The copy-ignored parameter keeps its own value; the reset spares only what is not resetable.
            EXPECT_FLOAT_EQ(Value(Osc(3, param)), Marked(param == 5 ? 3 : 2, param)) << slot << " " << param;
            EXPECT_FLOAT_EQ(Value(Osc(2, param)), param == 7 ? Marked(2, 7) : kDefault) << slot << " " << param;
            EXPECT_FLOAT_EQ(Value(Osc(1, param)), Marked(1, param)) << slot << " " << param;
        }
        EXPECT_EQ(Data(Table(3)), Bytes(2)) << slot;
        EXPECT_TRUE(Data(Table(2)).empty()) << slot << ": a reset data parameter is emptied";
    }
}

TEST_F(ParamBlockModifierTest, SwappingExchangesEveryPairButTheIgnoredOnes)
{
    ASSERT_TRUE(Build("", kModifier)) << BuildError();
    FillBlocks();
    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void(int, int)>(Modifier(), "SwapBlock", 0, 3));
    FinishAction();
    EXPECT_FALSE(mHandler.mCalls.empty());
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
    for (int param = 0; param < 10; ++param)
    {
        EXPECT_FLOAT_EQ(Value(Osc(1, param)), Marked(param == 1 ? 1 : 4, param)) << param;
        EXPECT_FLOAT_EQ(Value(Osc(4, param)), Marked(param == 1 ? 4 : 1, param)) << param;
    }
    EXPECT_EQ(Data(Table(1)), Bytes(4));
    EXPECT_EQ(Data(Table(4)), Bytes(1));
}

TEST_F(ParamBlockModifierTest, ResettingSparesParametersThatAreNotResetable)
{
    ASSERT_TRUE(Build("", kModifier)) << BuildError();
    FillBlocks();
    mHandler.mCalls.clear();
    ASSERT_TRUE(CallSlot<void(int)>(Modifier(), "ResetBlock", 3));
    FinishAction();
    EXPECT_FALSE(mHandler.mCalls.empty());
    EXPECT_EQ(GestureFault(mHandler.mCalls), "");
    for (int param = 0; param < 10; ++param)
    {
        EXPECT_FLOAT_EQ(Value(Osc(4, param)), param == 7 ? Marked(4, 7) : kDefault) << param;
        EXPECT_FLOAT_EQ(Value(Osc(3, param)), Marked(3, param)) << param;
    }
}

TEST_F(ParamBlockModifierTest, RefusedCallsChangeNothingAndAreLogged)
{
    struct Case
    {
        std::string mSlot;
        int mFirst;
        int mSecond;
        std::string mLogged;
    };
    const std::vector<Case> cases = {
        {"ResetBlock", 4, 0, "Trying to reset slot: 4 whereas mMaxIndex=3"},
        {"ResetBlock", -1, 0, "Trying to reset slot: -1 whereas mMaxIndex=3"},
        {"CutPasteBlock", 1, 4, "Trying to reset slot: 4 whereas mMaxIndex=3"},
        {"CutPasteBlock", 1, 1, "inSrcIdx: 1must be different than inDestIdx:1"},
        {"SwapBlock", 2, 2, "inLIdx: 2must be different than inRIdx:2"},
    };
    ASSERT_TRUE(Build("", kModifier)) << BuildError();
    FillBlocks();
    mHandler.mCalls.clear();
    for (const Case& call : cases)
    {
        if (call.mSlot == "ResetBlock")
            ASSERT_TRUE(CallSlot<void(int)>(Modifier(), call.mSlot, call.mFirst));
        else
            ASSERT_TRUE(CallSlot<void(int, int)>(Modifier(), call.mSlot, call.mFirst, call.mSecond));
        EXPECT_TRUE(Logged("gui", call.mLogged)) << call.mLogged;
    }
    EXPECT_TRUE(mHandler.mCalls.empty()) << testing::PrintToString(mHandler.mCalls);
    for (int block = 1; block <= 4; ++block)
        EXPECT_FLOAT_EQ(Value(Osc(block, 0)), Marked(block, 0));

    // Without blocks to accept, every call is refused.
    ASSERT_TRUE(Build("", R"(<param_block_modifier title="mod" max-block="0" block-start-param="OscBLOCK_IDX_P0"/>)"))
        << BuildError();
    ASSERT_TRUE(CallSlot<void(int)>(Modifier(), "ResetBlock", 0));
    EXPECT_TRUE(Logged("gui", "Trying to reset slot: 0 whereas mMaxIndex=-1"));
    EXPECT_FLOAT_EQ(Value(Osc(1, 0)), Marked(1, 0));
}

TEST_F(ParamBlockModifierTest, FaultsOfTheDescriptionEndTheBuild)
{
    const auto modifier = [](const std::string& inAttributes, const std::string& inChildren)
    { return "<param_block_modifier title=\"mod\" " + inAttributes + ">" + inChildren + "</param_block_modifier>"; };
    const std::string osc = "block-start-param=\"OscBLOCK_IDX_P0\"";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {modifier(osc + " max-block=\"4\"", "<copy_ignore block-start-param=\"x\"><multiple_params param=\"Osc1_P1\"/>"
                                            "</copy_ignore>"),
         "x is not a valid param name"},
        {modifier(osc + " max-block=\"4\"", "<swap_ignore block-start-param=\"OscBLOCK_IDX_P0\"/>"),
         "No parameters found to add to the list of parameters to ignore"},
        {modifier(osc, ""), "mod: Attribute (max-block) required not defined"},
        {modifier("max-block=\"4\"", ""), "mod: param_block_selector needs at least one block-start-param attribute."},
        {modifier("block-start-param=\"Osc1_P0\" max-block=\"4\"", ""),
         "mod: block-start-param attribute MUST contain the BLOCK_IDX macro."},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(Build("", actions)) << actions;
        EXPECT_THAT(BuildError(), HasSubstr(message)) << actions;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
