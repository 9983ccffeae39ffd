#include "basictools/description/UIBuilderUtils.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace Brevoni;
using namespace Brevoni;
using TestSupport::FixtureDocument;
using TestSupport::MessageOf;

namespace
{
class AttributeReaders : public testing::Test
{
protected:
    AttributeReaders()
    {
        for (XMLNode* style = mFixture.GetRoot()->first_node("styles")->first_node(); style != nullptr;
             style = style->next_sibling())
            mContext.mPredefinedStyles[style->first_attribute("name")->value()] = style;
        mContext.mStringConstants = {{"A", "x"}, {"AB", "y"}, {"STYLE", "base"}};
        mContext.mNumericConstants = {{"W", 10.0}, {"HALF", 0.5}, {"TWO", 2.0}};
        mWidget = mFixture.GetCase("plain");
        mStyle = GetPredefinedStyleNode(mWidget->first_attribute("predefined-style"), mContext.mPredefinedStyles,
                                        mContext.mStringConstants);
    }

    FixtureDocument mFixture{"description/readers.xml"};
    UIBuildContext mContext;
    XMLNode* mWidget = nullptr;
    XMLNode* mStyle = nullptr;
};

struct ReaderCase
{
    const char* mWhat;
    std::function<std::string()> mRead;
    std::string mExpected; // the value read, or the failure's message
};

void RunCases(const std::vector<ReaderCase>& inCases)
{
    for (const ReaderCase& readerCase : inCases)
    {
        SCOPED_TRACE(readerCase.mWhat);
        try
        {
            EXPECT_EQ(readerCase.mRead(), readerCase.mExpected);
        }
        catch (const CException& error)
        {
            EXPECT_EQ(MessageOf(error), readerCase.mExpected);
        }
    }
}
} // namespace

TEST_F(AttributeReaders, TextValuesFromElementOrStyleWithConstantsExpanded)
{
    const ConstantMap& strings = mContext.mStringConstants;
    const std::string notSet = "<default>";
    RunCases({
        {"on the style only", [&] { return GetStringAttribute("label", mWidget, mStyle, strings, "widget"); },
         "from-style"},
        {"empty value hides the style's",
         [&] { return GetStringAttributeOrDefault("hidden", mWidget, mStyle, notSet, strings); }, ""},
        {"styles do not chain", [&] { return GetStringAttributeOrDefault("deep", mWidget, mStyle, notSet, strings); },
         notSet},
        {"no style passed", [&] { return GetStringAttributeOrDefault("label", mWidget, nullptr, notSet, strings); },
         notSet},
        {"default is not expanded", [&] { return GetStringAttributeOrDefault("none", mWidget, mStyle, "AB", strings); },
         "AB"},
        {"whole value is a name", [&] { return GetStringAttribute("whole", mWidget, mStyle, strings, ""); }, "y"},
        {"names replaced in ascending order", [&] { return GetStringAttribute("text", mWidget, mStyle, strings, ""); },
         "xBC"},
        {"required with prefix", [&] { return GetStringAttribute("none", mWidget, mStyle, strings, "knob"); },
         "knob: Attribute (none) required not defined"},
        {"required without prefix", [&] { return GetStringAttribute("none", mWidget, mStyle, strings, ""); },
         "Attribute (none) required not defined"},
        {"no element", [&] { return GetStringAttribute("label", nullptr, mStyle, strings, ""); },
         "Node null when accessing to attribute label"},
    });

    // A value that becomes a constant's name only through replacements reads as that constant.
    const ConstantMap chained = {{"AA", "final"}, {"Z", "A"}};
    EXPECT_EQ(GetStringAttribute("chained", mWidget, nullptr, chained, ""), "final");
}

TEST_F(AttributeReaders, PredefinedStyleByNameOrExpandedName)
{
    EXPECT_EQ(mStyle, mContext.mPredefinedStyles.at("base"));
    XMLNode* byConstant = mFixture.GetCase("by-constant");
    EXPECT_EQ(GetPredefinedStyleNode(byConstant->first_attribute("predefined-style"), mContext.mPredefinedStyles,
                                     mContext.mStringConstants),
              mStyle);
    EXPECT_EQ(GetPredefinedStyleNode(nullptr, mContext.mPredefinedStyles, mContext.mStringConstants), nullptr);
    try
    {
        GetPredefinedStyleNode(mFixture.GetCase("missing-style")->first_attribute("predefined-style"),
                               mContext.mPredefinedStyles, mContext.mStringConstants);
        ADD_FAILURE() << "an unknown style was accepted";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Style STYLEX not existing");
    }
}

TEST_F(AttributeReaders, NumbersAreExpressionsTruncatedAndCheckedAgainstTheirMaximum)
{
    constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
    const auto readInt = [&](const char* inName, std::int32_t inMaximum)
    { return std::to_string(GetIntAttribute(inName, mWidget, mStyle, -99, mContext, inMaximum)); };
    RunCases({
        {"expression over constants", [&] { return readInt("sum", kIntMax); }, "23"},
        {"truncated toward zero", [&] { return readInt("seven", kIntMax); }, "7"},
        {"negative truncated toward zero", [&] { return readInt("minus-seven", kIntMax); }, "-7"},
        {"equal to the maximum", [&] { return readInt("ten", 10); }, "10"},
        {"above the maximum", [&] { return readInt("twelve", 10); }, "attribute twelve too big: 12 (max 10)"},
        {"beyond 32 bits saturates", [&] { return readInt("huge", kIntMax); }, std::to_string(kIntMax)},
        {"absent gives the default unchecked", [&] { return readInt("none", -100); }, "-99"},
        {"from the style", [&] { return readInt("width", kIntMax); }, "40"},
        {"unknown name in an expression", [&] { return readInt("unknown", kIntMax); },
         "Unknown character in expression 3 + V"},
        {"unsigned wraps negatives",
         [&] { return std::to_string(GetUIntAttribute("minus-one", mWidget, mStyle, 0, mContext, 100)); },
         "attribute minus-one too big: 18446744073709551615 (max 100)"},
        {"unsigned without maximum",
         [&]
         {
             return std::to_string(GetUIntAttribute("minus-one", mWidget, mStyle, 0, mContext,
                                                    std::numeric_limits<std::uint64_t>::max()));
         },
         "18446744073709551615"},
        {"double above its maximum",
         [&] { return std::to_string(GetDoubleAttribute("two-and-half", mWidget, mStyle, 0, mContext, 2)); },
         "attribute two-and-half too big: 2.500000 (max 2.000000)"},
        {"double absent", [&] { return std::to_string(GetDoubleAttribute("none", mWidget, mStyle, 7.5, mContext, 2)); },
         "7.500000"},
        {"bounded required with prefix",
         [&] { return std::to_string(GetBoundedIntAttribute("none", mWidget, mContext, "knob", 10)); },
         "knob: Attribute (none) required not defined"},
        {"bounded required without prefix",
         [&] { return std::to_string(GetBoundedIntAttribute("none", mWidget, mContext, "", 10)); },
         "Attribute (none) required not defined"},
        {"bounded too big",
         [&] { return std::to_string(GetBoundedIntAttribute("twelve", mWidget, mContext, "knob", 10)); },
         "knob: attribute twelve too big: 12 (max 10)"},
        {"bounded ignores styles",
         [&] { return std::to_string(GetBoundedIntAttribute("width", mWidget, mContext, "", 100)); },
         "Attribute (width) required not defined"},
    });

    EXPECT_FALSE(GetOptionalDoubleAttribute("none", mWidget, mStyle, mContext).has_value());
    EXPECT_EQ(GetOptionalDoubleAttribute("two-and-half", mWidget, mStyle, mContext), 2.5);
}

TEST_F(AttributeReaders, FlagsAreZeroOneOrANumericConstant)
{
    const auto readFlag = [&](const char* inName)
    { return std::string(GetBoolAttributeOrDefault(inName, mWidget, mStyle, false, mContext) ? "true" : "false"); };
    const std::string refused = "Invalid argument for attribute ";
    RunCases({
        {"one from the style", [&] { return readFlag("flag"); }, "true"},
        {"zero", [&] { return readFlag("flag-zero"); }, "false"},
        {"absent", [&] { return readFlag("none"); }, "false"},
        {"constant 0.5 rounds to 1", [&] { return readFlag("flag-half"); }, "true"},
        {"constant 2", [&] { return readFlag("flag-two"); },
         refused + "flag-two in node widget: required 0 or 1 instead of : 2"},
        {"true", [&] { return readFlag("flag-true"); },
         refused + "flag-true in node widget: required 0 or 1 instead of : true"},
        {"yes", [&] { return readFlag("flag-yes"); },
         refused + "flag-yes in node widget: required 0 or 1 instead of : yes"},
        {"01", [&] { return readFlag("flag-01"); },
         refused + "flag-01 in node widget: required 0 or 1 instead of : 01"},
        {"blank and 1", [&] { return readFlag("flag-blank"); },
         refused + "flag-blank in node widget: required 0 or 1 instead of :  1"},
    });
}

TEST_F(AttributeReaders, ConstantAliases)
{
    EXPECT_EQ(GetConstStringAlias(mContext, "AB"), "y");
    mContext.mNumericConstants["SMALL"] = 0.1;
    EXPECT_EQ(GetConstFloatAlias(mContext, "SMALL"), 0.1f);
    try
    {
        GetConstStringAlias(mContext, "NOPE");
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), "String constant is missing : NOPE");
        EXPECT_NE(std::string(error.what()).find("(Brevoni::JuceBrevoniLib::GetConstStringAlias::Line "),
                  std::string::npos);
    }
    try
    {
        GetConstFloatAlias(mContext, "NOPE");
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Font size constant is missing : NOPE");
    }
}
