#include "DeclarativeUI/builder/ParametersAttributes.h"

#include "common/DescriptionTestSupport.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::MessageOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// One element parsed from text, with a context whose resolver knows a few names.
class ParametersAttributesTest : public testing::Test
{
protected:
    ParametersAttributesTest()
    {
        mContext.mParameterResolver = [this](const std::string&, const std::string& inName, bool& ioInternal) {
            mInternalSeen[inName] = ioInternal;
            const auto found = mKnown.find(inName);
            return found == mKnown.end() ? -1 : found->second;
        };
    }

    Brevoni::XMLNode& Parse(const std::string& inText)
    {
        mText = inText;
        mDocument.parse<0>(mText.data());
        return *mDocument.first_node();
    }

    ParametersAttributes Read(const std::string& inText)
    {
        return GetParametersAttributes(Parse(inText), "widget", mContext);
    }

    std::string FailureOf(const std::string& inText)
    {
        try
        {
            Read(inText);
        }
        catch (const Brevoni::CException& error)
        {
            return MessageOf(error);
        }
        return "no failure";
    }

    std::map<std::string, std::int32_t> mKnown{{"Osc1 Level", 11}, {"Osc2 Level", 12}, {"Osc3 Level", 13},
                                               {"Cutoff", 40},     {"Reso", 41},       {"Drive", 42}};
    std::map<std::string, bool> mInternalSeen;
    Brevoni::UIBuildContext mContext;
    Brevoni::XMLDocument mDocument;
    std::string mText;
};

TEST_F(ParametersAttributesTest, MultiParamGivesOneIdPerIndexInOrder)
{
    mContext.mStringConstants["PARAM_IDX"] = "0";
    const ParametersAttributes record
        = Read(R"(<knob multi-param="OscPARAM_IDX Level" param-idx-min="1" param-idx-max="3"/>)");
    EXPECT_THAT(record.mIds, ElementsAre(11u, 12u, 13u));
    EXPECT_THAT(record.mNames, ElementsAre("Osc1 Level", "Osc2 Level", "Osc3 Level"));
    EXPECT_EQ(record.mId, 11u);
    EXPECT_EQ(record.mName, "Osc3 Level");
    EXPECT_EQ(mContext.mStringConstants["PARAM_IDX"], "3");
    EXPECT_EQ(mContext.mNumericConstants["PARAM_MIN"], 1.0);
    EXPECT_EQ(mContext.mNumericConstants["PARAM_MAX"], 3.0);
    EXPECT_TRUE(record.mTooltip);
    EXPECT_EQ(record.mTooltipPopup, 2);
}

TEST_F(ParametersAttributesTest, EmptyIndexRangeLeavesNoId)
{
    mContext.mStringConstants["PARAM_IDX"] = "0";
    const ParametersAttributes record
        = Read(R"(<knob multi-param="OscPARAM_IDX Level" param-idx-min="3" param-idx-max="1"/>)");
    EXPECT_THAT(record.mIds, IsEmpty());
    EXPECT_EQ(record.mId, kNoParamId);
}

TEST_F(ParametersAttributesTest, ChildListsAtAnyDepthFollowTheFamilyAndParamStaysMain)
{
    mContext.mStringConstants["PARAM_IDX"] = "0";
    const ParametersAttributes record = Read(R"(
        <knob param="Drive" multi-param="OscPARAM_IDX Level" param-idx-min="1" param-idx-max="2">
          <multiple_params param="Cutoff" title="Filter"/>
          <params><params><multiple_params param="Reso"/></params></params>
          <label param="Osc3 Level"/>
        </knob>)");
    EXPECT_THAT(record.mIds, ElementsAre(11u, 12u, 40u, 41u));
    EXPECT_THAT(record.mNames, ElementsAre("Osc1 Level", "Osc2 Level", "Filter"));
    EXPECT_EQ(record.mId, 42u);
    EXPECT_EQ(record.mName, "Drive");
}

TEST_F(ParametersAttributesTest, ListWithoutParamTakesItsFirstIdAsMain)
{
    const ParametersAttributes record
        = Read(R"(<knob><multiple_params param="Reso"/><multiple_params param="Cutoff"/></knob>)");
    EXPECT_EQ(record.mId, 41u);
    EXPECT_THAT(record.mIds, ElementsAre(41u, 40u));
}

TEST_F(ParametersAttributesTest, UnknownNamesReadAsNumbersUnlessStrict)
{
    struct Case
    {
        const char* mValue;
        std::uint32_t mId;
    };
    for (const Case& entry : {Case{"60005", 60005u}, Case{"  42abc", 42u}, Case{"Unknown", kNoParamId},
                              Case{"99999999999", kNoParamId}})
    {
        const std::string text = std::string("<knob param=\"") + entry.mValue + "\"/>";
        EXPECT_EQ(Read(text).mId, entry.mId) << entry.mValue;
    }
    mContext.mStrictParameterNames = true;
    EXPECT_EQ(FailureOf(R"(<knob param="Unknown"/>)"), "Param id not found Unknown");
}

TEST_F(ParametersAttributesTest, InternalFlagReachesTheResolver)
{
    Read(R"(<knob param="Cutoff" internal="1"/>)");
    EXPECT_TRUE(mInternalSeen["Cutoff"]);
    Read(R"(<knob param="Reso" internal="0"/>)");
    EXPECT_FALSE(mInternalSeen["Reso"]);
    Read(R"(<knob param="Drive"/>)");
    EXPECT_FALSE(mInternalSeen["Drive"]);
}

TEST_F(ParametersAttributesTest, TooltipSwitchesComeFromElementOrStyle)
{
    Brevoni::XMLDocument styleDocument;
    std::string styleText = R"(<style param-tooltip="0" param-tooltip-popup="1"/>)";
    styleDocument.parse<0>(styleText.data());
    mContext.mPredefinedStyles["quiet"] = styleDocument.first_node();

    const ParametersAttributes styled = Read(R"(<knob param="Cutoff" predefined-style="quiet"/>)");
    EXPECT_FALSE(styled.mTooltip);
    EXPECT_EQ(styled.mTooltipPopup, 1);
    const ParametersAttributes own
        = Read(R"(<knob param="Cutoff" predefined-style="quiet" param-tooltip="1" param-tooltip-popup="0"/>)");
    EXPECT_TRUE(own.mTooltip);
    EXPECT_EQ(own.mTooltipPopup, 0);
}

TEST_F(ParametersAttributesTest, BadDescriptionsAreRefused)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(<knob multi-param="OscPARAM_IDX Level" param-idx-max="2"/>)", "Attribute (param-idx-min) required not defined"},
        {R"(<knob multi-param="OscPARAM_IDX Level" param-idx-min="1"/>)", "Attribute (param-idx-max) required not defined"},
        {R"(<knob multi-param="OscPARAM_IDX Level" param-idx-min="1" param-idx-max="2"/>)",
         "PARAM_IDX need to be defined as string when using multi-param"},
        {R"(<knob><multiple_params title="x"/></knob>)", "Attribute (param) required not defined"}};
    for (const auto& [text, message] : cases)
        EXPECT_EQ(FailureOf(text), message) << text;
    EXPECT_THROW(GetParameterIdFromNode(Parse("<knob/>"), "widget", nullptr, mContext), Brevoni::CException);
}
} // namespace
