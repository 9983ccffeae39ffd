// Parameter lists: blocks, positions, included files and the helper's rules.
#include "DescriptionLoading.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
class ContentLoaderParamLists : public DescriptionTest
{
protected:
    // Names and display names of the file's own VST parameters, in list order.
    std::vector<std::string> VstNames(size_t inCount) const
    {
        std::vector<std::string> names;
        for (size_t index = 0; index < inCount; ++index)
            names.push_back(Instrument().GetVstParamDescriptors().at(index).mName);
        return names;
    }
    std::vector<std::string> VstDisplayNames(size_t inCount) const
    {
        std::vector<std::string> names;
        for (size_t index = 0; index < inCount; ++index)
            names.push_back(Instrument().GetVstParamDescriptors().at(index).mDisplayName);
        return names;
    }

    std::vector<std::string> LoadVst(const std::string& inVst, size_t inCount, const std::string& inTop = {})
    {
        Description description;
        description.mVst = inVst;
        description.mTop = inTop;
        EXPECT_EQ(Load(description), ContentLoader::kReadOk);
        return VstNames(inCount);
    }
};
} // namespace

TEST_F(ContentLoaderParamLists, BlocksNameTheirInstances)
{
    EXPECT_THAT(LoadVst("<block name=\"Osc\" nbblock=\"3\"><param name=\"Level\"/></block>", 3),
                ElementsAre("Osc1_Level", "Osc2_Level", "Osc3_Level"));
    EXPECT_THAT(VstDisplayNames(3), ElementsAre("Osc1 Level", "Osc2 Level", "Osc3 Level"));
}

TEST_F(ContentLoaderParamLists, InstanceNumbersStartAtFirstblockAndASingleInstanceHasNone)
{
    EXPECT_THAT(LoadVst("<block name=\"Osc\" nbblock=\"3\" firstblock=\"0\"><param name=\"L\"/></block>"
                        "<block name=\"Solo\" nbblock=\"1\"><param name=\"L\"/></block>",
                        4),
                ElementsAre("Osc0_L", "Osc1_L", "Osc2_L", "Solo_L"));
}

TEST_F(ContentLoaderParamLists, NestedBlocksJoinTheirPaths)
{
    EXPECT_THAT(LoadVst("<block name=\"Osc\" nbblock=\"2\"><block name=\"Env\" nbblock=\"2\"><param name=\"A\"/>"
                        "</block></block>",
                        4),
                ElementsAre("Osc1_Env1_A", "Osc1_Env2_A", "Osc2_Env1_A", "Osc2_Env2_A"));
}

TEST_F(ContentLoaderParamLists, WithoutUnderscoreTheBlockContentIsJoinedDirectly)
{
    EXPECT_THAT(LoadVst("<block name=\"Osc\" nbblock=\"2\" underscore=\"0\"><block name=\"Env\" nbblock=\"2\">"
                        "<param name=\"A\"/></block></block>",
                        4),
                ElementsAre("Osc1Env1_A", "Osc1Env2_A", "Osc2Env1_A", "Osc2Env2_A"));
}

TEST_F(ContentLoaderParamLists, InstanceDisplayNamesComeFromTheBlockOrItsLists)
{
    LoadVst("<block name=\"Osc\" nbblock=\"2\" display_name=\"Oscillator\"><param name=\"L\" display_name=\"Level\"/>"
            "</block>"
            "<block name=\"Env\" nbblock=\"2\" display_name_list=\"Sides\" name_list=\"Short\"><param name=\"A\"/>"
            "</block>"
            "<block name=\"Lfo\" nbblock=\"2\" block2_name=\"Vibrato\" block2_displayname=\"Vib\">"
            "<param name=\"R\"/></block>",
            6,
            "<item_list name=\"Sides\"><item text=\"Left\"/><item text=\"Right\"/></item_list>"
            "<item_list name=\"Short\"><item text=\"L\"/><item text=\"R\"/></item_list>");
    EXPECT_THAT(VstNames(6), ElementsAre("Osc1_L", "Osc2_L", "L_A", "R_A", "Lfo1_R", "Vibrato_R"));
    EXPECT_THAT(VstDisplayNames(6),
                ElementsAre("Oscillator1 Level", "Oscillator2 Level", "Left A", "Right A", "Lfo1 R", "Vib R"));
}

TEST_F(ContentLoaderParamLists, BlockProcessorNamesFollowTheirInstances)
{
    LoadVst("<block name=\"Osc\" nbblock=\"2\" block_procname=\"VCO\"><param name=\"L\" processor_paramname=\"Lev\"/>"
            "</block>"
            "<block name=\"Flt\" nbblock=\"1\" block_procname_no_prefix=\"1\"><param name=\"C\" "
            "processor_paramname=\"Cut\"/>"
            "</block>"
            "<block name=\"Amp\" nbblock=\"1\"><param name=\"G\" processor_paramname=\"Gain\"/></block>",
            4);
    EXPECT_EQ(Named("Osc1_L").mProcessorParamName, "VCO1_Lev");
    EXPECT_EQ(Named("Osc2_L").mProcessorParamName, "VCO2_Lev");
    EXPECT_EQ(Named("Flt_C").mProcessorParamName, "Cut");
    EXPECT_EQ(Named("Amp_G").mProcessorParamName, "Amp_Gain");
}

TEST_F(ContentLoaderParamLists, BlockCountsAreCheckedBeforeAnythingIsRead)
{
    Description description;
    description.mVst = "<block name=\"Empty\" nbblock=\"0\"><param name=\"L\"/></block><param name=\"After\"/>";
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);
    EXPECT_EQ(Instrument().GetVstParamDescriptors().front().mName, "After");

    description.mVst = "<block name=\"Neg\" nbblock=\"1-3\"><param name=\"L\"/></block>";
    ExpectFailure(description, "Bad nbblock in block Neg: -2");
    EXPECT_EQ(Instrument().GetNbVstParams(), 0u) << "refused while counting, before any parameter was added";

    description.mVst = "<block name=\"Zero\" nbblock=\"0\" paramid=\"5\"><param name=\"L\"/></block>";
    ExpectFailure(description, "Missing param id 0 (Block Zero has id 5)");

    description.mVst = "<block nbblock=\"2\"><param name=\"L\"/></block>";
    ExpectFailure(description, "Attribute (name) required not defined");
    description.mVst = "<block name=\"B\"><param name=\"L\"/></block>";
    ExpectFailure(description, "Attribute (nbblock) required not defined");
    description.mVst = "<block name=\"B\" nbblock=\"2$\"><param name=\"L\"/></block>";
    ExpectFailure(description, "Unknown character in expression ");
}

TEST_F(ContentLoaderParamLists, AListMayNotOutgrowTheIdentifiersOfItsSlot)
{
    Description description;
    description.mVst = "<block name=\"Huge\" nbblock=\"1000000\"><block name=\"Inner\" nbblock=\"1000000\">"
                       "<param name=\"P\"/></block></block>";
    ExpectFailure(description, "Too many parameters in vst: 1000000000000, at most 57903");
    description.mVst.clear();
    description.mInternal = "<block name=\"Many\" nbblock=\"59948\"><param name=\"Q\"/></block>";
    ExpectFailure(description, "Too many parameters in internal: 59954, at most 59953");
}

TEST_F(ContentLoaderParamLists, NameListsMustMatchTheInstanceCount)
{
    Description description;
    description.mTop = "<item_list name=\"Three\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></item_list>";
    description.mVst = "<block name=\"Osc\" nbblock=\"4\" name_list=\"Three\"><param name=\"L\"/></block>";
    ExpectFailure(description, "item_list Three has 3 values but block Osc expects 4");
    description.mVst = "<block name=\"Osc\" nbblock=\"3\" name_list=\"Absent\"><param name=\"L\"/></block>";
    ExpectFailure(description, "can't find item_list Absent for block Osc");
}

TEST_F(ContentLoaderParamLists, UnknownElementsAreRefused)
{
    Description description;
    description.mVst = "<group/>";
    ExpectFailure(description, "Node not enabled group under parent vst");
}

TEST_F(ContentLoaderParamLists, ClaimedPositionsMustFollowEachOther)
{
    EXPECT_THAT(LoadVst("<param name=\"A\" paramid=\"0\"/><param name=\"B\" paramid=\"1\"/>"
                        "<param name=\"C\" paramid=\"next\"/><param name=\"D\" paramid=\"3\"/>",
                        4),
                ElementsAre("A", "B", "C", "D"));

    Description description;
    description.mVst = "<param name=\"A\" paramid=\"2\"/>";
    ExpectFailure(description, "Missing param id 0 (A has id 2)");
    description.mVst = "<param name=\"A\"/><param name=\"B\" paramid=\"0\"/>";
    ExpectFailure(description, "Duplicate param id 0 in B");
}

TEST_F(ContentLoaderParamLists, PositionsInsideABlockCountFromTheInstance)
{
    EXPECT_THAT(LoadVst("<param name=\"A\"/><block name=\"B\" nbblock=\"2\" paramid=\"1\">"
                        "<param name=\"X\" paramid=\"0\"/><param name=\"Y\" paramid=\"1\"/></block>"
                        "<param name=\"Z\" paramid=\"5\"/>",
                        6),
                ElementsAre("A", "B1_X", "B1_Y", "B2_X", "B2_Y", "Z"));
}

TEST_F(ContentLoaderParamLists, AutomatableParametersComeFirstInTheVstListOnly)
{
    Description description;
    description.mVst = "<param name=\"A\"/><param name=\"B\"/><param name=\"C\" automatable=\"0\"/><param name=\"D\"/>";
    ExpectFailure(description, "Parameter D can't be automatable because the previous parameter  is non automatable.");

    description.mVst.clear();
    description.mInternal = "<param name=\"I\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>";
    EXPECT_EQ(Load(description), ContentLoader::kReadOk);
}

TEST_F(ContentLoaderParamLists, NamesAreUniqueOverBothLists)
{
    Description description;
    description.mVst = "<param name=\"Cutoff\"/>";
    description.mInternal = "<param name=\"Cutoff\"/>";
    ExpectFailure(description, "Cutoff: duplicate parameter name.");
}

TEST_F(ContentLoaderParamLists, IncludedFilesAddTheirParametersWithoutPrefix)
{
    WriteFile("included.xml", "<rootnode><param name=\"Inner\"/><block name=\"Seq\" nbblock=\"2\">"
                              "<param name=\"Step\"/></block></rootnode>");
    EXPECT_THAT(LoadVst("<block name=\"Osc\" nbblock=\"1\"><xmlfile_parameters filename=\"included.xml\"/></block>"
                        "<param name=\"After\"/>",
                        4),
                ElementsAre("Inner", "Seq1_Step", "Seq2_Step", "After"));
}

TEST_F(ContentLoaderParamLists, IncludedParametersDoNotMoveTheCheckedPosition)
{
    WriteFile("two.xml", "<rootnode><param name=\"I1\"/><param name=\"I2\"/></rootnode>");
    EXPECT_THAT(
        LoadVst("<param name=\"A\"/><xmlfile_parameters filename=\"two.xml\"/><param name=\"B\" paramid=\"1\"/>", 4),
        ElementsAre("A", "I1", "I2", "B"));
}

TEST_F(ContentLoaderParamLists, AMissingIncludedFileFailsTheLoadWithAWarning)
{
    Description description;
    description.mVst = "<param name=\"A\"/><xmlfile_parameters filename=\"absent.xml\"/>";
    ExpectFailure(description, "[XML] Included parameter file not found: absent.xml");
    EXPECT_TRUE(std::any_of(mLog.GetLines().begin(), mLog.GetLines().end(),
                            [](const std::string& inLine) {
                                return inLine.find("warning") != std::string::npos &&
                                       inLine.find("absent.xml") != std::string::npos;
                            }));

    description.mVst = "<xmlfile_parameters/>";
    ExpectFailure(description, "Attribute (filename) required not defined");
}

TEST_F(ContentLoaderParamLists, IncludeCyclesAreRefused)
{
    WriteFile("self.xml", "<rootnode><param name=\"S\"/><xmlfile_parameters filename=\"self.xml\"/></rootnode>");
    Description description;
    description.mVst = "<xmlfile_parameters filename=\"self.xml\"/>";
    ExpectFailure(description, "[XML] Included parameter file self.xml includes itself: ");

    WriteFile("a.xml", "<rootnode><param name=\"PA\"/><xmlfile_parameters filename=\"b.xml\"/></rootnode>");
    WriteFile("b.xml", "<rootnode><param name=\"PB\"/><xmlfile_parameters filename=\"a.xml\"/></rootnode>");
    description.mVst = "<xmlfile_parameters filename=\"a.xml\"/>";
    ExpectFailure(description, "[XML] Included parameter file a.xml includes itself: ");

    // The description file itself, included from a file it includes.
    const std::string path = WriteFile("root.xml", "");
    WriteFile("back.xml", "<rootnode><xmlfile_parameters filename=\"root.xml\"/></rootnode>");
    description.mVst = "<xmlfile_parameters filename=\"back.xml\"/>";
    std::ofstream(path) << description.Text();
    ResetStores();
    mLog.Clear();
    EXPECT_EQ(LoadPath(path), MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mLog.Contains("[XML] Included parameter file root.xml includes itself: "));
}

TEST_F(ContentLoaderParamLists, NestedIncludesAreNoCycle)
{
    WriteFile("outer.xml", "<rootnode><param name=\"Outer\"/><xmlfile_parameters filename=\"inner.xml\"/></rootnode>");
    WriteFile("inner.xml", "<rootnode><param name=\"Inner\"/></rootnode>");
    EXPECT_THAT(LoadVst("<xmlfile_parameters filename=\"outer.xml\"/>", 2), ElementsAre("Outer", "Inner"));
}
} // namespace Brevoni::WrapperLib::Testing
