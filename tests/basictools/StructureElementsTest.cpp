#include "basictools/description/StructureElements.h"
#include "common/DescriptionTestSupport.h"
#include "WalkRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni;
using TestSupport::FixtureDocument;
using TestSupport::LogCapture;
using TestSupport::MessageOf;
using TestSupport::WalkRecorder;

namespace
{
struct WalkCase
{
    const char* mCase;
    unsigned mFlags;
    std::string mExpected; // the visits, or the failure's message
    ConstantMap mExtraStrings = {};
    std::string mFilter = {};
    ArithmeticExpression::Constants mExtraNumbers = {};
};

// Walks one case of structure.xml with MODE = "2" and numeric W = PW = 10; a walk
// that ends normally must leave the constants as they were.
void RunWalk(const FixtureDocument& inFixture, const WalkCase& inCase)
{
    SCOPED_TRACE(inCase.mCase);
    DescriptionConstants context;
    context.mStringConstants = {{"MODE", "2"}};
    for (const auto& [name, text] : inCase.mExtraStrings)
        context.mStringConstants[name] = text;
    context.mNumericConstants = {{"W", 10.0}, {"PW", 10.0}};
    for (const auto& [name, value] : inCase.mExtraNumbers)
        context.mNumericConstants[name] = value;
    const DescriptionConstants before = context;

    WalkRecorder recorder(context);
    try
    {
        ForEachChildNode(*inFixture.GetCase(inCase.mCase), context, inCase.mFilter, std::ref(recorder), inCase.mFlags);
        EXPECT_EQ(recorder.mVisits, inCase.mExpected);
        if (std::string(inCase.mCase).rfind("replace", 0) != 0)
        {
            EXPECT_EQ(context.mStringConstants, before.mStringConstants);
            EXPECT_EQ(context.mNumericConstants, before.mNumericConstants);
        }
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), inCase.mExpected) << "after visits: " << recorder.mVisits;
    }
}

class StructureElements : public testing::Test
{
protected:
    void Run(const std::vector<WalkCase>& inCases)
    {
        for (const WalkCase& walkCase : inCases)
            RunWalk(mFixture, walkCase);
    }

    FixtureDocument mFixture{"description/structure.xml"};
};

constexpr unsigned kNumeric = kWalkNumericAliases;
} // namespace

TEST_F(StructureElements, ForCountsNumbersAndLetters)
{
    Run({
        {"for-step", 0, "knob=0 knob=2 knob=4"},
        {"for-step-exclusive", 0, "knob=0 knob=2"},
        {"for-inclusive", 0, "knob=1 knob=2 knob=3"},
        {"for-exclusive", 0, "knob=1 knob=2"},
        {"for-equal-exclusive", kNumeric, ""},
        {"for-equal-inclusive", kNumeric, "knob=5"},
        {"for-reverse", 0, "knob=3 knob=2 knob=1"},
        {"for-expressions", 0, "knob=1 knob=2"},
        {"for-letters", kNumeric, "knob=a knob=b knob=c"},
        {"for-two-variables", 0, "knob=0-A knob=1-B knob=2-C"},
        {"for-nested", 0, "knob=1.a knob=1.b knob=2.a knob=2.b"},
        {"for-numeric", kNumeric, "knob#10 knob#20"},
        {"for-numeric", 0, "Unknown character in expression I*10"},
    });
}

TEST_F(StructureElements, ForRefusesBadVariables)
{
    Run({
        {"for-count-mismatch", 0,
         "<for>: All src must have the same number of values (3 values for B conflicts with 4 for previous srcs."},
        {"for-same-name-nested", 0, "<for>: constant I must not exist !!"},
        {"for-substring-name",
         0,
         "Conflict in constant names in <for> node (one is a substring of the other): ID vs IDX ",
         {{"IDX", "0"}}},
        {"for-no-src", 0, "<for>: requires at least one src."},
        {"for-no-to", 0, "<for>: src needs from and to."},
        {"for-no-to2", 0, "<for>: src2 needs from2 and to2."},
    });

    // A loop variable that is already a numeric constant only clashes when numbers are walked too.
    Run({{"for-inclusive", kNumeric, "<for>: constant I must not exist !", {}, {}, {{"I", 1.0}}}});
}

// A step that never moves, moves backwards or jumps over "to" would loop forever: such
// steps are refused, and a loop ends once its value passes "to".
TEST_F(StructureElements, ForAlwaysEnds)
{
    Run({
        {"for-step-misses-to", 0, "knob=0 knob=2 knob=4"},
        {"for-step-misses-to-exclusive", 0, "knob=0 knob=2 knob=4"},
        {"for-reverse-step-misses-to", kNumeric, "knob=5 knob=3 knob=1"},
        {"for-letter-step-misses-to", 0, "knob=x"},
        {"for-zero-step", 0, "<for>: inc must be 1 or more instead of : 0"},
        {"for-negative-step", 0, "<for>: inc must be 1 or more instead of : -1"},
        {"for-negative-step2", 0, "<for>: inc2 must be 1 or more instead of : -2"},
    });
}

TEST_F(StructureElements, IfWalksItsChildrenOnItsCondition)
{
    Run({
        {"if-true", 0, "knob=2 slider"},
        {"if-false", 0, "slider"},
        {"if-not-a-flag", 0, "<if>: constant must evaluate to 0 or 1."},
        {"if-positive", 0, "knob slider"},
        {"if-positive", 0, "slider", {{"MODE", "0"}}},
        {"if-no-constant", 0, "if: Attribute (constant) required not defined"},
    });
}

TEST_F(StructureElements, WithDefinesConstantsForItsChildrenOnly)
{
    Run({
        {"with-double", 0, "knob#5"},
        {"with-string", 0, "knob=knob_2"},
        {"with-nested-same-name", 0, "<with>: constant HALF must not exist !"},
        {"with-nested-same-string", 0, "<with>: constant LABEL must not exist !!"},
        {"with-substring-name", 0,
         "Conflict in constant names in <with> node (one is a substring of the other): MOD vs MODE "},
        {"with-both", 0, "<with>: src2 can't have both string2 and double2."},
        {"with-neither", 0, "<with>: src needs string or double."},
        {"with-nothing", 0, "knob"},
    });
}

TEST_F(StructureElements, FilterSelectsAmongExpandedChildren)
{
    Run({
        {"filter", 0, "knob=2 knob=1 knob=2 knob=2 knob=w", {}, "knob"},
        {"filter", 0, "knob=2 slider slider knob=1 slider knob=2 knob=2 knob=w"},
    });
}

TEST_F(StructureElements, ArraysInAList)
{
    Run({
        {"array-plain", 0, "knob=2 for slider"},
        {"array-plain", kWalkNoArrays,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {"replace-beside-for", 0, "Can't mix <for> and <replace> inside the same node"},
        {"replace-in-list", 0, "knob=1 knob=2"},
        {"replace-in-list", kWalkNoArrays,
         "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
    });
}

// Loops and arrays with a title say how long their expansion took.
TEST_F(StructureElements, TitledLoopsAreTimed)
{
    CLog::GetInstance()->Configure(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/description/timing-log.conf", "");
    LogCapture log;
    Run({{"timed", kWalkTiming, "knob=1 knob=2 slider"}});
    Run({{"timed", 0, "knob=1 knob=2 slider"}});

    std::vector<std::string> timings;
    for (const LogCapture::Entry& entry : log.mEntries)
        if (entry.mChannel == "timing" && entry.mLevel == "notice")
            timings.push_back(entry.mMessage.substr(0, entry.mMessage.rfind(" : ")));
    EXPECT_EQ(timings,
              (std::vector<std::string>{"Build Array pads - parent : strip", "Build Array rows - parent : strip"}));
}
