#include "basictools/description/UIBuilderUtils.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

using namespace Brevoni;
using TestSupport::MessageOf;

namespace
{
// One element per case, its attributes given as text.
class ByteAttributes : public testing::Test
{
protected:
    XMLNode* Element(const std::string& inAttributes)
    {
        mTexts.push_back("<keys " + inAttributes + "/>");
        mDocuments.emplace_back().parse<0>(mTexts.back().data());
        return mDocuments.back().first_node();
    }

    // The value read, or the failure's message.
    template <typename Read>
    static std::string Outcome(Read&& inRead)
    {
        try
        {
            return std::to_string(inRead());
        }
        catch (const CException& error)
        {
            return MessageOf(error);
        }
    }

    UIBuildContext mContext;
    std::list<std::string> mTexts;
    std::list<XMLDocument> mDocuments;
};

struct ByteCase
{
    const char* mAttributes;
    std::string mExpected;
};

TEST_F(ByteAttributes, KeyCountIsRequiredAndCheckedWholeBeforeItIsNarrowed)
{
    mContext.mNumericConstants = {{"OCTAVES", 5.0}};
    for (const ByteCase& c : std::vector<ByteCase>{
             {R"(nb-keys="61")", "61"},
             {R"(nb-keys="OCTAVES * 12 + 1.9")", "61"},
             {R"(nb-keys="128")", "128"},
             {R"(nb-keys="200")", "Keys: attribute nb-keys too big: 200 (max 128)"},
             // Its low byte would be 44, a plausible count: the whole value is refused.
             {R"(nb-keys="300")", "Keys: attribute nb-keys too big: 300 (max 128)"},
             {R"(nb-keys="-1")", "Keys: attribute nb-keys too small: -1 (min 0)"},
             {R"(first-key="3")", "Keys: Attribute (nb-keys) required not defined"},
         })
    {
        SCOPED_TRACE(c.mAttributes);
        XMLNode* element = Element(c.mAttributes);
        EXPECT_EQ(Outcome([&] { return GetRequiredByteAttribute("Keys", element, nullptr, mContext); }), c.mExpected);
    }
    EXPECT_EQ(Outcome([&] { return GetRequiredByteAttribute("", Element(""), nullptr, mContext); }),
              "Attribute (nb-keys) required not defined");
}

TEST_F(ByteAttributes, BoundedBytesDefaultWhenMissingAndAreRefusedOutsideTheirRange)
{
    const auto read = [&](const char* inName, const char* inAttributes, std::uint8_t inDefault,
                          std::uint8_t inMaximum) {
        return Outcome([&]
                       { return GetBoundedByteAttribute(inName, Element(inAttributes), nullptr, mContext, inDefault,
                                                        inMaximum); });
    };
    const auto firstKey = [&](const char* inAttributes) { return read("first-key", inAttributes, 0, 127); };
    EXPECT_EQ(firstKey(""), "0");
    EXPECT_EQ(firstKey(R"(first-key="127")"), "127");
    EXPECT_EQ(firstKey(R"(first-key="130")"), "attribute first-key too big: 130 (max 127)");
    EXPECT_EQ(firstKey(R"(first-key="258")"), "attribute first-key too big: 258 (max 127)");
    EXPECT_EQ(firstKey(R"(first-key="-3")"), "attribute first-key too small: -3 (min 0)");

    // A maximum of 255 still refuses what does not fit a byte.
    const auto reduction = [&](const char* inAttributes) { return read("black-h-reduc", inAttributes, 1, 255); };
    EXPECT_EQ(reduction(""), "1");
    EXPECT_EQ(reduction(R"(black-h-reduc="255")"), "255");
    EXPECT_EQ(reduction(R"(black-h-reduc="256")"), "attribute black-h-reduc too big: 256 (max 255)");
}

TEST_F(ByteAttributes, TheStyleSuppliesWhatTheElementLacks)
{
    XMLNode* style = Element(R"(nb-keys="25" first-key="48")");
    XMLNode* element = Element(R"(first-key="36")");
    EXPECT_EQ(GetRequiredByteAttribute("Keys", element, style, mContext), 25);
    EXPECT_EQ(GetBoundedByteAttribute("first-key", element, style, mContext, 0, 127), 36);
}
} // namespace
