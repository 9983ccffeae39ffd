// The block selector: one page bound to the first block of repeated parameter
// families, moved to the block a discrete selector parameter chooses.
#include "BlockInstrumentTest.h"

#include "actions/localpresets/ParamBlockSelector.h"
#include "widgets/sliders/Slider.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ParamBlock;
using JuceBrevoniLib::ParamBlockSelector;
using JuceBrevoniLib::DeclarativeUI::Signals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kOscSelector
    = R"(<param_block_selector title="sel" param="Select" block-start-param="OscBLOCK_IDX_P0">)"
      R"(<smartcomponent title="k"/></param_block_selector>)";

class ParamBlockSelectorTest : public BlockInstrumentTest
{
protected:
    void Select(int inBlock) { SetFromHost("Select", Item(inBlock, 8)); }
};

TEST_F(ParamBlockSelectorTest, AKnobFollowsTheSelectedBlockAndShowsItsValue)
{
    SetFromHost("Osc2_P3", 0.4f);
    SetFromHost("Osc3_P3", 0.7f);
    ASSERT_TRUE(Build(Knob("k", "Osc1_P3"), kOscSelector)) << BuildError();
    ASSERT_EQ(Id("Osc1_P0"), 100u);
    auto& knob = dynamic_cast<JuceBrevoniLib::Slider&>(Component("k"));
    SignalRecorder<void(int)> updating(ActionAs<Signals>("sel"), "BlockUpdating");
    SignalRecorder<void()> updated(ActionAs<Signals>("sel"), "BlockUpdated");

    Select(2);
    EXPECT_THAT(BoundIds(knob), ElementsAre(123u));
    EXPECT_FLOAT_EQ(knob.GetPosition(), 0.7f);
    EXPECT_THAT(updating.Take(), ElementsAre("1", "0"));
    EXPECT_THAT(updated.Take(), ElementsAre(""));

    Select(1);
    EXPECT_THAT(BoundIds(knob), ElementsAre(113u));
    EXPECT_FLOAT_EQ(knob.GetPosition(), 0.4f);
    EXPECT_THAT(updating.Take(), ElementsAre("1", "0"));
    EXPECT_THAT(updated.Take(), ElementsAre(""));

    // Another value of the same item is no move.
    SetFromHost("Select", Item(1, 8) + 0.01f);
    EXPECT_THAT(updating.Get(), IsEmpty());
    EXPECT_THAT(updated.Get(), IsEmpty());
    EXPECT_FLOAT_EQ(Value("Osc1_P3"), 0.25f) << "only bindings move";
}

TEST_F(ParamBlockSelectorTest, ChildrenOfTwoFamiliesMoveByTheirOwnBlockSizeUpToTheLastSelectableBlock)
{
    const std::string components = "<label title=\"page\" x=\"0\" y=\"0\" w=\"200\" h=\"100\">" + Knob("a", "Osc1_P2")
                                   + Knob("e", "Env1_D", 30) + Knob("other", "Select1000", 60) + "</label>";
    const std::string actions
        = R"(<param_block_selector title="sel" param="Select" max-block="4" block-start-param="OscBLOCK_IDX_P0" )"
          R"(block-start-param="EnvBLOCK_IDX_A"><smartcomponent title="page" include-children="1" exclude="other"/>)"
          R"(</param_block_selector>)";
    ASSERT_TRUE(Build(components, actions)) << BuildError();
    ASSERT_EQ(Id("Env1_D"), 501u);

    Select(3);
    EXPECT_THAT(BoundIds(Binding("a")), ElementsAre(132u));
    EXPECT_THAT(BoundIds(Binding("e")), ElementsAre(513u));
    EXPECT_THAT(BoundIds(Binding("other")), ElementsAre(Id("Select1000")));

    SignalRecorder<void(int)> updating(ActionAs<Signals>("sel"), "BlockUpdating");
    Select(5);
    EXPECT_THAT(BoundIds(Binding("a")), ElementsAre(132u));
    EXPECT_EQ(dynamic_cast<ParamBlockSelector&>(Action("sel")).GetCurrentBlock(), 3);
    EXPECT_THAT(updating.Get(), IsEmpty());
}

TEST_F(ParamBlockSelectorTest, BlockNumbersFromTenOnAreWrittenInDecimal)
{
    const std::string actions = R"(<param_block_selector title="sel" param="Select" start-value="10" )"
                                R"(block-start-param="FillBLOCK_IDX_P"><smartcomponent title="k"/></param_block_selector>)";
    ASSERT_TRUE(Build(Knob("k", "Fill10_P"), actions)) << BuildError();
    Select(2);
    EXPECT_THAT(BoundIds(Binding("k")), ElementsAre(Id("Fill12_P")));
}

TEST_F(ParamBlockSelectorTest, APanelOpenedOnAnotherBlockShowsThatBlock)
{
    Select(2);
    ASSERT_TRUE(Build(Knob("k", "Osc1_P3"), kOscSelector)) << BuildError();
    EXPECT_THAT(BoundIds(Binding("k")), ElementsAre(123u));
}

TEST_F(ParamBlockSelectorTest, ATargetOutsideEveryBlockListsTheBlocksRanges)
{
    const std::string actions = R"(<param_block_selector title="sel" param="Select" block-start-param="OscBLOCK_IDX_P0" )"
                                R"(block-start-param="EnvBLOCK_IDX_A"><smartcomponent title="t"/></param_block_selector>)";
    EXPECT_FALSE(Build(Knob("t", "Select1000"), actions));
    const std::string expected = "ParamBlockSelector 'sel': Bad parameter in target \"t\":\n"
                                 "  Got param Select1000 (id "
                                 + std::to_string(Id("Select1000"))
                                 + ").\n"
                                   "  But expected a param between Osc1_P0 (id 100) and Osc2_P0 (id 110).\n"
                                   "  or between Env1_A (id 500) and Env2_A (id 504).\n"
                                   "  You might want to add \"t\" to the exclude list, or check the "
                                   "block-start-param attributes.\n";
    EXPECT_THAT(BuildError(), HasSubstr(expected));
}

TEST_F(ParamBlockSelectorTest, FaultsOfTheDescriptionEndTheBuild)
{
    const std::string components = Knob("k", "Osc1_P5") + "<label title=\"M\" x=\"0\" y=\"40\" w=\"10\" h=\"10\"/>";
    const std::string mouse = R"(<mouse_dispatcher title="md" mask-name="M"/>)";
    const auto selector = [](const std::string& inAttributes, const std::string& inChildren)
    { return "<param_block_selector title=\"sel\" param=\"Select\" " + inAttributes + ">" + inChildren
             + "</param_block_selector>"; };
    const std::string osc = "block-start-param=\"OscBLOCK_IDX_P0\"";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {selector("block-start-param=\"Osc1_P0\"", ""),
         "sel: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size."},
        {selector("block-start-param=\"OscBLOCK_IDX_PBLOCK_IDX\"", ""),
         "sel: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {selector("", ""), "sel: param_block_selector needs at least one block-start-param attribute."},
        {selector(osc, "<smartcomponent title=\"nope\"/>"), "sel: smartcomponent nope not found."},
        {selector(osc, "<smartcomponent title=\"M\"/>"),
         "sel: if include-children is false, smartcomponent \"M\" must be a IViewControlled."},
        {selector(osc, "<smartcomponent title=\"k\" exclude=\"M\"/>"),
         "sel: exclude is accepted only if include-children is true"},
        {mouse + selector(osc, "<action title=\"md\"/>"), "sel: action \"md\" is not a IViewControlled."},
        {selector(osc, "<action title=\"nope\"/>"), "sel: action nope not found."},
        {"<param_block_selector title=\"other\" param=\"Select\" " + osc + "/>"
             + selector(osc, "<action title=\"other\" include-children=\"1\"/>"),
         "sel: include-children is not accepted on actions."},
        {selector(osc + " block-start-param=\"OscBLOCK_IDX_P1\"", "<smartcomponent title=\"k\"/>"),
         "sel: blocks managed by the same param_block_selector can't overlap !"},
        {selector(osc + " start-value=\"2147483648\"", ""), "attribute start-value too big"},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(Build(components, actions)) << actions;
        EXPECT_THAT(BuildError(), HasSubstr(message)) << actions;
    }
}

TEST_F(ParamBlockSelectorTest, ASecondBlockNameNotAboveTheFirstEndsTheBuild)
{
    const std::string constants = R"(<string name="X1" value="Osc2_P0"/><string name="X2" value="Osc1_P0"/>)";
    EXPECT_FALSE(BuildWithConstants(
        constants, "", R"(<param_block_selector title="sel" param="Select" block-start-param="XBLOCK_IDX"/>)"));
    EXPECT_THAT(BuildError(), HasSubstr("sel: bad parameter. 'Osc2_P0' is greater than 'Osc1_P0'"));
}

TEST_F(ParamBlockSelectorTest, BlocksWhoseOffsetsLeaveTheIdRangeAreRefused)
{
    ASSERT_TRUE(Build("", "")) << BuildError();
    try
    {
        ParamBlockSelector selector("big", Builder(), Id("Select1000"), {ParamBlock{100, 3000000}});
        FAIL() << "a selector of 1000 blocks of 3000000 ids was made";
    }
    catch (const CException& inError)
    {
        EXPECT_THAT(inError.what(), HasSubstr("big: Block size is way too big"));
    }
    // 1000 blocks of 2000000 ids still fit.
    EXPECT_NO_THROW(ParamBlockSelector("fits", Builder(), Id("Select1000"), {ParamBlock{100, 2000000}}));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
