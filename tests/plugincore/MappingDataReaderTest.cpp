#include "DescriptionLoading.h"
#include "Params/MappingDataReader.h"
#include "Preset/ProductIdentity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::Pair;
using testing::StartsWith;

class MappingDataReaderTest : public testing::Test
{
protected:
    // Reads the element into page and record 3.
    bool Read(const std::string& inXml, size_t inIndex = 3)
    {
        ParsedElement element(inXml);
        return MappingDataReader::ReadInstrumentMappingData(element.Get(), mPages, mData, inIndex);
    }
    const MappingPage& Page(size_t inIndex = 3) const { return mPages.at(inIndex); }

    std::vector<MappingPage> mPages = std::vector<MappingPage>(MappingDataReader::kNbMappingIndexes);
    MappingDataReader::InstrumentDataArray mData;
    LogCapture mLog;
};

TEST_F(MappingDataReaderTest, ADestReadsItsOwnConditionFirstThenItsChildrenAndLoops)
{
    ASSERT_TRUE(Read("<e><dest name=\"Cutoff\" if=\"Mode\" param=\"Own\" value=\"1\">"
                     "<condition if=\"Mode\" param=\"Child\" discrete_value=\"2\"/>"
                     "<for from=\"1\" to=\"3\"><condition if=\"Osc IDX On\" param=\"Osc IDX Level\" value=\"1\"/></for>"
                     "<for from=\"3\" to=\"1\"><condition if=\"X\" param=\"Never\" value=\"1\"/></for>"
                     "<layout name=\"Tactal Series 2\" param=\"Res\"/></dest></e>"));
    ASSERT_EQ(Page().size(), 1u);
    std::vector<std::string> params;
    for (const MappingCondition& condition : Page()[0].mConditions)
        params.push_back(condition.mParam);
    EXPECT_THAT(params, ElementsAre("Own", "Child", "Osc 1 Level", "Osc 2 Level", "Osc 3 Level"));
    EXPECT_EQ(Page()[0].mConditions[3].mIf, "Osc 2 On");
    EXPECT_THAT(Page()[0].mLayouts, ElementsAre(Pair("Tactal Series 2", "Res")));
    EXPECT_TRUE(Page()[0].mSelectable);
}

TEST_F(MappingDataReaderTest, ConditionsKeepTheFirstTestedValueAndDropWhatIsNoCondition)
{
    struct Case
    {
        std::string mAttributes;
        bool mIsCondition;
        float mDiscrete;
        float mValue;
        bool mSampleActive;
        float mAndValue;
        std::string mElseName;
    };
    const Case cases[] = {
        {"if=\"A\" param=\"P\" value=\"0.5\" discrete_value=\"2\"", true, 2.0f, -1.0f, false, -1.0f, ""},
        {"if=\"A\" param=\"P\" sample_active=\"whatever\"", true, -1.0f, -1.0f, true, -1.0f, ""},
        {"if=\"A\" param=\"P\"", false, -1.0f, -1.0f, false, -1.0f, ""},
        {"param=\"P\" value=\"1\"", false, -1.0f, -1.0f, false, -1.0f, ""},
        {"if=\"A\" param=\"P\" value=\"1\" and_value=\"0.3\"", true, -1.0f, 1.0f, false, -1.0f, ""},
        {"if=\"A\" param=\"P\" value=\"1\" and_if=\"B\" and_value=\"0.3\"", true, -1.0f, 1.0f, false, 0.3f, ""},
        {"if=\"A\" param=\"P\" value=\"1\" display_name=\"Cutoff\" else_param=\"Res\"", true, -1.0f, 1.0f, false,
         -1.0f, "Cutoff"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        ParsedElement element("<condition " + test.mAttributes + "/>");
        MappingCondition condition;
        ASSERT_EQ(MappingDataReader::ReadMappingCondition(element.Get(), condition, -1), test.mIsCondition);
        if (!test.mIsCondition)
            continue;
        EXPECT_EQ(condition.mDiscreteValue, test.mDiscrete);
        EXPECT_EQ(condition.mValue, test.mValue);
        EXPECT_EQ(condition.mSampleActive, test.mSampleActive);
        EXPECT_EQ(condition.mAndValue, test.mAndValue);
        EXPECT_EQ(condition.mElseDisplayName, test.mElseName);
    }
}

TEST_F(MappingDataReaderTest, LinksNamesDisplaysAndBipolarNamesAreReadAndIncompleteOnesSkipped)
{
    ASSERT_TRUE(Read("<e><dest name=\"Cutoff\" display_name=\"Filter Cutoff\"/>"
                     "<link name=\"A\" linked_param=\"B\" linked_value=\"0.5\" linked_param2=\"C\" "
                     "linked_if_value2=\"1\"/>"
                     "<link name=\"A\" linked_param=\"B\"/>"
                     "<names name=\"Cutoff\" display_param_name=\"CutoffText\"/><names name=\"Lonely\"/>"
                     "<display param=\"Osc\" display_name=\"Oscillator\" cond_param=\"Mode\" cond_discrete_value=\"1\"/>"
                     "<for from=\"1\" to=\"2\"><display param=\"Env IDX\" display_name=\"Env\" cond_param=\"M IDX\" "
                     "cond_discrete_value=\"3\"/><bipolar name=\"Pan IDX\"/></for>"
                     "<bipolar name=\"Detune\"/></e>"));
    const ParamMappingInstrumentData& data = mData[3];
    ASSERT_EQ(data.mLinks.size(), 1u);
    EXPECT_EQ(data.mLinks[0].mLinkedValue, 0.5f);
    EXPECT_EQ(data.mLinks[0].mLinkedParam2, "");
    EXPECT_EQ(data.mLinks[0].mLinkedIfValue2, -1.0f);
    EXPECT_THAT(data.mNames, ElementsAre(Pair("Cutoff", "CutoffText")));
    std::vector<std::string> displays;
    for (const MappingDisplay& display : data.mDisplays)
        displays.push_back(display.mParam + "/" + display.mDisplayName + "/" + display.mCondParam + "/" +
                           std::to_string(display.mCondDiscreteValue));
    EXPECT_THAT(displays, ElementsAre("Osc/Oscillator/Mode/1", "Env 1/Env/M 1/3", "Env 2/Env/M 2/3",
                                      "Cutoff/Filter Cutoff//-1"));
    EXPECT_THAT(data.mBipolarParams, ElementsAre("Detune", "Pan 1", "Pan 2"));
}

TEST_F(MappingDataReaderTest, BadElementsFailTheRead)
{
    EXPECT_FALSE(Read("<e><link name=\"A\" linked_param=\"B\" linked_value=\"1\"/></e>"));
    EXPECT_THAT(ErrorOf([&] { Read("<e><dest/></e>"); }), StartsWith("Attribute (name) required not defined"));
    EXPECT_EQ(ErrorOf([&] { Read("<e><dest name=\"A\" if=\"B\" param=\"C\" value=\"x\"/></e>"); }),
              "invalid stof argument");
    EXPECT_THAT(ErrorOf([&] { Read("<e><dest name=\"A\"><layout name=\"L\"/></dest></e>"); }),
                StartsWith("Attribute (param) required not defined"));
    // Index 45 is past the instrument records even when the pages go further.
    mPages.resize(50);
    EXPECT_NE(ErrorOf([&] { Read("<e><dest name=\"A\"/></e>", 45); }), "no error");

    mLog.Clear();
    EXPECT_TRUE(Read("<e><dest name=\"A\"><for from=\"1\"><condition if=\"B\" param=\"C\" value=\"1\"/></for></dest></e>"));
    EXPECT_TRUE(Page()[0].mConditions.empty());
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : For Node bad formed (from and to are mandatory)"));
}

TEST_F(MappingDataReaderTest, InstrumentsAreReadByNameAndTheFirstBadOneStopsTheRead)
{
    ParsedElement unknown("<param><instrument name=\"Nothing Like It\"><dest name=\"A\"/></instrument></param>");
    EXPECT_FALSE(MappingDataReader::ReadInstrumentsMappingData(unknown.Get(), mPages, mData));
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : bad instrument name found : Nothing Like It"));

    const std::string name = JuceBrevoniLib::GetInstrumentFullName(JuceBrevoniLib::kPresetPlayerIndex);
    ParsedElement empty("<param><instrument name=\"" + name + "\"/></param>");
    EXPECT_FALSE(MappingDataReader::ReadInstrumentsMappingData(empty.Get(), mPages, mData));
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : instrument " + name + " not found."));

    ParsedElement good("<param><instrument name=\"" + name + "\"><dest name=\"A\"/></instrument></param>");
    EXPECT_TRUE(MappingDataReader::ReadInstrumentsMappingData(good.Get(), mPages, mData));
    EXPECT_EQ(mPages.at(JuceBrevoniLib::kPresetPlayerIndex).size(), 1u);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
