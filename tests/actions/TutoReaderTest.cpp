// Tutorial files read into steps: the set each screen applies, what it waits for,
// and the set closing applies.
#include "BlockInstrumentTest.h"

#include "actions/tutorial/TutoReader.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Tuto;
using JuceBrevoniLib::TutoReader;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TutoReaderTest : public BlockInstrumentTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Build("", "")) << BuildError(); }

    // The tutorials an action element lists, with the files of the fixtures folder
    // copied into the resources folder.
    std::vector<Tuto> Read(const std::string& inElement)
    {
        std::filesystem::create_directories(mResources / "tutorials");
        std::filesystem::copy(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/tutorials",
                              mResources / "tutorials", std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string text = inElement;
        XMLDocument document;
        document.parse<0>(text.data());
        const TutoReader reader("tour", Builder().GetContext());
        mIds.clear();
        return reader.ReadTutos(reader.ReadPaths(*document.first_node()), mIds);
    }

    // One tutorial made of the given elements.
    Tuto ReadContent(const std::string& inContent)
    {
        std::filesystem::create_directories(mResources / "own");
        std::ofstream(mResources / "own/tour.xml") << "<rootnode>" << inContent << "</rootnode>";
        return Read(R"(<tuto_action><tuto path="own/tour.xml"/></tuto_action>)").at(0);
    }

    std::string ReadError(const std::string& inContent)
    {
        try
        {
            ReadContent(inContent);
        }
        catch (const CException& inError)
        {
            return inError.what();
        }
        return {};
    }

    std::vector<uint32_t> mIds;
};

TEST_F(TutoReaderTest, AThreeScreenTourReadsItsSetsScreensAndClosingSet)
{
    const std::vector<Tuto> tutos = Read(R"(<tuto_action><tuto path="tutorials/three_screens.xml"/><tuto/></tuto_action>)");
    ASSERT_EQ(tutos.size(), 1u) << "a tuto without path is no tutorial";
    const Tuto& tour = tutos[0];
    EXPECT_EQ(tour.mLoadPreset, "Factory/Tour.preset");
    ASSERT_EQ(tour.mSteps.size(), 3u);

    const auto& first = tour.mSteps[0];
    ASSERT_EQ(first.mSet.mParams.size(), 2u);
    EXPECT_EQ(first.mSet.mParams[0].mParamId, Id("Osc1_P0"));
    EXPECT_FLOAT_EQ(first.mSet.mParams[0].mValue, 0.5f);
    EXPECT_FALSE(first.mSet.mParams[0].mMapped);
    EXPECT_EQ(first.mSet.mParams[1].mParamId, Id("CopySource"));
    EXPECT_FLOAT_EQ(first.mSet.mParams[1].mValue, 2.0f);
    EXPECT_TRUE(first.mSet.mParams[1].mMapped);
    ASSERT_EQ(first.mSet.mSignals.size(), 2u);
    EXPECT_EQ(first.mSet.mSignals[0].mDest, "probe");
    EXPECT_EQ(first.mSet.mSignals[0].mValue, "a|b");
    EXPECT_EQ(first.mScreen.mTitle, "Knob");
    EXPECT_EQ(first.mScreen.mTrigger, JuceBrevoniLib::kTutoParamChangedOnly);
    EXPECT_EQ(first.mScreen.mParamId, int64_t(Id("Osc1_P1")));
    EXPECT_EQ(first.mScreen.mFocus, "k");
    EXPECT_EQ(first.mScreen.mX, 10);
    EXPECT_EQ(first.mScreen.mY, 20);

    // The skipped screen takes no step: the set read after it still belongs to "Zones".
    const auto& second = tour.mSteps[1];
    EXPECT_EQ(second.mSet.mLoadPreset, "Factory/Second.preset");
    EXPECT_EQ(second.mScreen.mTitle, "Zones");
    EXPECT_EQ(second.mScreen.mTrigger, JuceBrevoniLib::kTutoSignal);
    EXPECT_EQ(second.mScreen.mSrc, "probe");
    EXPECT_EQ(second.mScreen.mSignal, "Changed");
    EXPECT_EQ(second.mScreen.mWaitingTime, 300);
    EXPECT_EQ(second.mScreen.mListeners, "a;b");
    EXPECT_TRUE(second.mScreen.mSplitZones);
    EXPECT_TRUE(second.mScreen.mForceToNext) << "only its presence counts";

    const auto& third = tour.mSteps[2];
    EXPECT_EQ(third.mScreen.mTrigger, JuceBrevoniLib::kTutoNext);
    EXPECT_TRUE(third.mScreen.mForceFocusCompVisible);
    EXPECT_EQ(third.mScreen.mParamId, -1);

    ASSERT_EQ(tour.mOnClose.mSet.mParams.size(), 1u);
    EXPECT_FLOAT_EQ(tour.mOnClose.mSet.mParams[0].mValue, 0.0f);
    EXPECT_THAT(mIds, ElementsAre(Id("Osc1_P0"), Id("CopySource"), Id("Osc1_P1"), Id("Osc1_P0")));
}

TEST_F(TutoReaderTest, ConditionsGiveTheirTriggers)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"cond=\"next\"", 7}, {"cond=\"signal\" src=\"s\" signal=\"x\"", 6}, {"", 8}, {"cond=\"mouseClick\"", 0},
        {"cond=\"mouseDragged\"", 3}, {"cond=\"mouseDrag\"", 4},
    };
    for (const auto& [attributes, trigger] : cases)
        EXPECT_EQ(ReadContent("<screen title=\"t\" text=\"x\" " + attributes + "/>").mSteps.at(0).mScreen.mTrigger,
                  trigger)
            << attributes;
}

TEST_F(TutoReaderTest, ASetAfterTheLastScreenAddsAStepWithoutTitle)
{
    const Tuto tour = ReadContent(R"(<screen title="t" text="x"/><set><signal dest="d" slot="s"/></set>)");
    ASSERT_EQ(tour.mSteps.size(), 2u);
    EXPECT_EQ(tour.mSteps[1].mScreen.mTitle, "");
    EXPECT_EQ(tour.mSteps[1].mScreen.mTrigger, JuceBrevoniLib::kTutoNone);
    ASSERT_EQ(tour.mSteps[1].mSet.mSignals.size(), 1u);
    EXPECT_EQ(tour.mSteps[1].mSet.mSignals[0].mValue, "");
}

TEST_F(TutoReaderTest, FilesThatCannotBeReadKeepTheirPlaceWithoutSteps)
{
    std::filesystem::create_directories(mResources / "own");
    std::ofstream(mResources / "own/other_root.xml") << "<other><screen title=\"t\" text=\"x\"/></other>";
    const std::vector<Tuto> tutos
        = Read(R"(<tuto_action><tuto path="own/missing.xml"/><tuto path="own/other_root.xml"/>)"
               R"(<tuto path="tutorials/three_screens.xml"/></tuto_action>)");
    ASSERT_EQ(tutos.size(), 3u);
    EXPECT_THAT(tutos[0].mSteps, IsEmpty());
    EXPECT_THAT(tutos[1].mSteps, IsEmpty());
    EXPECT_EQ(tutos[2].mSteps.size(), 3u);
    EXPECT_EQ(tutos[0].mPath, mResources.string() + "/own/missing.xml");
}

TEST_F(TutoReaderTest, FaultsOfATutorialFileAreReported)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<set><signal slot="s"/></set>)", "set: Attribute (dest) required not defined"},
        {R"(<set><signal dest="d"/></set>)", "set: Attribute (slot) required not defined"},
        {R"(<screen title="Wait" text="x" cond="signal" signal="s"/>)", "Wait: Attribute (src) required not defined"},
        {R"(<screen title="t" text="x" x="x"/>)", "Unknown character in expression x"},
        {R"(<screen title="t" text="x" cond="click"/>)", "Unknown tutorial condition click"},
        {R"(<set><multiple_params param="Nothing" title="SetValue:1"/></set>)", "Nothing"},
        {"</rootnode>", "expected element name"},
    };
    for (const auto& [content, message] : cases)
        EXPECT_THAT(ReadError(content), HasSubstr(message)) << content;
    EXPECT_TRUE(Logged("gui", "you might have too many closing brackets"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
