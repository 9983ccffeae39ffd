#include "basictools/description/ArrayConstructs.h"
#include "basictools/description/StructureElements.h"
#include "common/DescriptionTestSupport.h"
#include "WalkRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni;
using TestSupport::FixtureDocument;
using TestSupport::MessageOf;
using TestSupport::WalkRecorder;

namespace
{
struct ArrayCase
{
    const char* mCase;
    const char* mAliases;  // declared as string constants "0", separated by blanks
    std::string mExpected; // the visits, or the failure's message
    std::string mFilter = {};
};

class ArrayConstructs : public testing::Test
{
protected:
    static DescriptionConstants Declare(const std::string& inAliases)
    {
        DescriptionConstants context;
        std::istringstream names(inAliases);
        for (std::string name; names >> name;)
            context.mStringConstants[name] = "0";
        return context;
    }

    void Run(const std::vector<ArrayCase>& inCases, unsigned inFlags = 0)
    {
        for (const ArrayCase& arrayCase : inCases)
        {
            SCOPED_TRACE(arrayCase.mCase);
            DescriptionConstants context = Declare(arrayCase.mAliases);
            WalkRecorder recorder(context);
            try
            {
                ForEachChildNode(*mFixture.GetCase(arrayCase.mCase), context, arrayCase.mFilter, std::ref(recorder),
                                 inFlags);
                EXPECT_EQ(recorder.mVisits, arrayCase.mExpected);
            }
            catch (const CException& error)
            {
                EXPECT_EQ(MessageOf(error), arrayCase.mExpected) << "after visits: " << recorder.mVisits;
            }
        }
    }

    FixtureDocument mFixture{"description/arrays.xml"};
};
} // namespace

TEST_F(ArrayConstructs, RangesOfNumbersAndLetters)
{
    Run({
        {"replace-down", "N M", "knob=3,10 knob=2,9 knob=1,8"},
        {"letters", "P", "knob=a knob=b knob=c"},
        {"letters-upper", "P", "knob=A knob=B knob=C"},
        {"letter-descending", "L K", "knob=c:X knob=b:W knob=a:V"},
        {"numbers-beside-letters", "L K", "knob=1:b knob=2:c"},
        {"extra-without-from", "L K", "knob=4:0 knob=5:1"},
        {"two-replaces", "IDX", "knob=1 knob=2 knob=7 knob=8"},
        {"filter", "IDX", "knob=1 knob=2", "knob"},
        {"array-no-replace", "", "knob slider"},
    });
}

// An extra letter alias is checked over the whole range of the main value, whichever
// way it counts, so that it never yields a character outside a to z.
TEST_F(ArrayConstructs, LetterAliasesStayWithinTheAlphabet)
{
    Run({
        {"letter-after-z", "L K", "Can't use letters in array node because it would go after Z."},
        {"letter-before-a", "L K", "Can't use letters in array node because it would go before A."},
    });
}

TEST_F(ArrayConstructs, ItemsListExplicitDuplicates)
{
    Run({
        {"items", "X", "knob=left knob=right"},
        {"item-uses-aliases", "IDX LBL TAG", "knob=knob_2/knob_2_t"},
        {"items-per-value", "IDX LBL", "knob=a_1 knob=b_1 knob=a_2 knob=b_2"},
        {"item-missing-src", "X", "Attribute (src) required not defined"},
        {"item-missing-dest", "X", "Attribute (dest) required not defined"},
        {"item-missing-dest2", "X Y", "Attribute (dest2) required not defined"},
        {"undeclared", "", "Constants UNDECLARED has not be defined in constants"},
    });
}

TEST_F(ArrayConstructs, GroupsAreReplacedIndependently)
{
    Run({
        // The group elements are children of the array too, and are handed over as such.
        {"groups", "IDX LTR", "group group knob=1 knob=2 slider=a slider=b"},
        {"knob-before-group", "IDX", "knob group knob=1 knob=2"},
        {"group-then-other", "IDX",
         "Group failed in array: as soon as there is a group, we cant have different children - move it to a group "
         "wihtout replace"},
    });
}

TEST_F(ArrayConstructs, NumericAliasesOnlyForNumbers)
{
    Run({{"numeric-alias", "IDX", "knob#6"}}, kWalkNumericAliases);

    DescriptionConstants context = Declare("IDX");
    WalkRecorder recorder(context);
    ForEachChildNode(*mFixture.GetCase("text-alias"), context, {}, std::ref(recorder), kWalkNumericAliases);
    EXPECT_EQ(recorder.mVisits, "knob=3a");
    EXPECT_EQ(context.mStringConstants.at("IDX"), "3a");
    EXPECT_FALSE(context.mNumericConstants.contains("IDX"));
}

TEST_F(ArrayConstructs, AliasesAreExpandedWhenApplied)
{
    ConstantMap strings = {{"KNOB", "0"}, {"SIDE", "left"}};
    ApplyAliasConstants({{"KNOB", "knob_SIDE"}}, strings);
    EXPECT_EQ(strings.at("KNOB"), "knob_left");

    DescriptionConstants context = Declare("N M");
    const std::vector<AliasedNode> duplicates
        = ReplaceNodeGetListOfAliasMap(*mFixture.GetCase("replace-down"), context);
    ASSERT_EQ(duplicates.size(), 3u);
    EXPECT_EQ(duplicates[2].mAliases, (ConstantMap{{"M", "8"}, {"N", "1"}}));
    EXPECT_EQ(duplicates[2].mTarget, mFixture.GetCase("replace-down"));
}
