// The data dispatcher: a data parameter split into the parameters of its blocks and
// rebuilt from them, and one parameter forwarded to another.
#include "ActionPanelTest.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<uint8_t> WithFloat(std::vector<uint8_t> inBytes, std::size_t inOffset, float inValue)
{
    std::memcpy(inBytes.data() + inOffset, &inValue, sizeof inValue);
    return inBytes;
}

float FloatAt(const std::vector<uint8_t>& inBytes, std::size_t inOffset)
{
    float value = 0.0f;
    std::memcpy(&value, inBytes.data() + inOffset, sizeof value);
    return value;
}

std::string Split(const std::string& inSource)
{
    return "<data_dispatcher title=\"split\" param=\"" + inSource
           + "\"><data_block forward_to=\"P1\" block_size=\"1\"/><data_block skip=\"3\"/>"
             "<data_block forward_to=\"P2\"/><data_block forward_to=\"Chunk8\" block_size=\"8\"/></data_dispatcher>";
}

using DataDispatcherTest = ActionPanelTest;

TEST_F(DataDispatcherTest, ASourceBlockFeedsAByteAFloatAndBytesToItsParameters)
{
    ASSERT_TRUE(BuildFixture("data_dispatcher_gui.xml")) << BuildError();
    std::vector<uint8_t> bytes = WithFloat({51, 1, 2, 3, 0, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17}, 4, 0.25f);
    SetDataFromProcessor("Blocks16", bytes);
    EXPECT_FLOAT_EQ(Value("P1"), 0.2f);
    EXPECT_FLOAT_EQ(Value("P2"), 0.25f);
    EXPECT_THAT(Data("Chunk8"), ElementsAre(10, 11, 12, 13, 14, 15, 16, 17));
    EXPECT_FALSE(Logged("parameters", "more target blocks"));
}

TEST_F(DataDispatcherTest, BlocksBeyondTheSourcesBytesAreLeftAloneAndLogged)
{
    ASSERT_TRUE(Build("", Split("Blocks10"))) << BuildError();
    SetDataFromProcessor("Blocks10", WithFloat({255, 1, 2, 3, 0, 0, 0, 0, 9, 9}, 4, 0.75f));
    EXPECT_FLOAT_EQ(Value("P1"), 1.0f);
    EXPECT_FLOAT_EQ(Value("P2"), 0.75f);
    EXPECT_THAT(Data("Chunk8"), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Logged("parameters", "Data Dispatcher : there is more target blocks than available data !"));
}

TEST_F(DataDispatcherTest, ForwardingMovesTheDestinationByTheSourcesIndexPlusTheOffset)
{
    struct Case
    {
        std::string mAttributes;
        float mDestinationBefore;
        float mExpected;
    };
    const float sourceIndex1 = 1.0f / 3.0f; // four items
    const std::vector<Case> cases = {
        {"dest_offset=\"2\"", 0.0f, 0.75f},
        {"dest_offset=\"1.9\"", 0.0f, 0.5f}, // the offset is truncated
        {"dest_offset=\"2\" if_dest_equals=\"0\"", 0.0f, 0.75f},
        {"dest_offset=\"2\" if_dest_equals=\"0\"", 0.25f, 0.25f}, // not at index 0: left alone
    };
    for (const Case& check : cases)
    {
        ASSERT_TRUE(Build("", "<data_dispatcher title=\"fwd\" param=\"Source\" forward_to=\"Target\" "
                                  + check.mAttributes + "/>"))
            << BuildError();
        SetFromHost("Source", 0.0f);
        SetFromHost("Target", check.mDestinationBefore);
        SetFromHost("Source", sourceIndex1);
        EXPECT_FLOAT_EQ(Value("Target"), check.mExpected) << check.mAttributes << " from " << check.mDestinationBefore;
    }

    // A change of the destination itself changes nothing back.
    SetFromHost("Target", 1.0f);
    EXPECT_FLOAT_EQ(Value("Source"), sourceIndex1);
}

TEST_F(DataDispatcherTest, AContinuousDestinationTakesTheSourcesValue)
{
    ASSERT_TRUE(Build("", "<data_dispatcher title=\"fwd\" param=\"Level\" forward_to=\"P1\"/>")) << BuildError();
    SetFromHost("Level", 0.3f);
    EXPECT_FLOAT_EQ(Value("P1"), 0.3f);
    // Forwarded from the user's change, the host records it as the user's edit; from
    // the host's own automation, it is sent no edit.
    constexpr int32_t kPanelSource = 1001;
    for (const int32_t source : {int32_t{kSourceHost}, kPanelSource})
    {
        FinishAction();
        mHandler.mCalls.clear();
        Controller().SetParamFromX(source, Id("Level"), ParamValue(source == kPanelSource ? 0.6f : 0.4f));
        FinishAction();
        if (source == kSourceHost)
        {
            EXPECT_THAT(mHandler.mCalls, IsEmpty());
            continue;
        }
        EXPECT_FLOAT_EQ(Value("P1"), 0.6f);
        EXPECT_THAT(mHandler.mCalls, testing::Contains("perform " + std::to_string(Id("P1")) + " 0.600000"));
        EXPECT_EQ(GestureFault(mHandler.mCalls), "");
    }
}

TEST_F(DataDispatcherTest, ARebuildWritesTheChangedBlockBackIntoTheSourceOnlyWhenAsked)
{
    const std::string blocks = "<data_block forward_to=\"P1\"/><data_block skip=\"4\"/><data_block forward_to=\"P2\"/>";
    const std::vector<uint8_t> source = WithFloat({0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0}, 0, 0.5f);

    ASSERT_TRUE(Build("", "<data_dispatcher title=\"d\" param=\"Blocks12\">" + blocks + "</data_dispatcher>"))
        << BuildError();
    SetDataFromProcessor("Blocks12", source);
    SetFromHost("P2", 0.3f);
    EXPECT_EQ(Data("Blocks12"), source);

    ASSERT_TRUE(Build("", "<data_dispatcher title=\"d\" param=\"Blocks12\" build_data_when_children_changed=\"1\">"
                              + blocks + "</data_dispatcher>"))
        << BuildError();
    SetDataFromProcessor("Blocks12", source);
    mHandler.mCalls.clear();
    SetFromHost("P2", 0.7f);
    const std::vector<uint8_t> rebuilt = Data("Blocks12");
    ASSERT_EQ(rebuilt.size(), 12u);
    EXPECT_FLOAT_EQ(FloatAt(rebuilt, 0), 0.5f);
    EXPECT_THAT(std::vector<uint8_t>(rebuilt.begin() + 4, rebuilt.begin() + 8), ElementsAre(9, 9, 9, 9));
    EXPECT_FLOAT_EQ(FloatAt(rebuilt, 8), 0.7f);
    EXPECT_FLOAT_EQ(Value("P1"), 0.5f);
    EXPECT_FLOAT_EQ(Value("P2"), 0.7f);
    EXPECT_THAT(mHandler.mCalls, IsEmpty()); // nothing travels back to the host
}

TEST_F(DataDispatcherTest, ARebuildPutsEveryBlockWhereTheSplitReadsIt)
{
    // A byte, a float and a data block that are not all multiples of four.
    ASSERT_TRUE(Build("", "<data_dispatcher title=\"d\" param=\"Blocks12\" build_data_when_children_changed=\"1\">"
                          "<data_block forward_to=\"P1\" block_size=\"1\"/><data_block skip=\"1\"/>"
                          "<data_block forward_to=\"P2\"/><data_block forward_to=\"Chunk8\" block_size=\"3\"/>"
                          "</data_dispatcher>"))
        << BuildError();
    SetDataFromProcessor("Blocks12", {0, 7, 0, 0, 0, 0, 0, 0, 0, 9, 5, 6});
    SetFromHost("P1", 0.4f);
    SetDataFromProcessor("Chunk8", {1, 2, 3, 4, 200, 201, 202, 203});
    SetFromHost("P2", 0.25f);

    const std::vector<uint8_t> rebuilt = Data("Blocks12");
    ASSERT_EQ(rebuilt.size(), 12u);
    EXPECT_EQ(rebuilt[0], 102); // 0.4 x 255, rounded
    EXPECT_EQ(rebuilt[1], 7);
    EXPECT_FLOAT_EQ(FloatAt(rebuilt, 2), 0.25f);
    // Only the block's three bytes of the longer value, and the bytes after it kept.
    EXPECT_THAT(std::vector<uint8_t>(rebuilt.begin() + 6, rebuilt.end()), ElementsAre(1, 2, 3, 9, 5, 6));
}

TEST_F(DataDispatcherTest, FaultsOfTheDescriptionEndTheBuild)
{
    struct Case
    {
        std::string mDispatcher;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"param=\"Blocks16\"><x forward_to=\"P1\"/>", "[DATA DISPATCHER] Unknown node x"},
        {"param=\"Level\" forward_to=\"P1\" if_dest_equals=\"high\">", "if_dest_equals"},
        {"param=\"Level\" forward_to=\"P1\" dest_offset=\"\">", "dest_offset"},
        {"param=\"Level\" forward_to=\"P1\" build_data_when_children_changed=\"2\">",
         "Invalid argument for attribute build_data_when_children_changed"},
        {"param=\"Level\">", "No parameter attribute for node d"},
        {"forward_to=\"P1\">", "No parameter attribute for node d"},
        {"param=\"Level\" forward_to=\"Nothing\">", "Nothing"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build("", "<data_dispatcher title=\"d\" " + check.mDispatcher + "</data_dispatcher>"))
            << check.mDispatcher;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mDispatcher;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
