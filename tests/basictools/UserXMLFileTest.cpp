#include "LogTestSupport.h"

#include "basictools/CException.h"
#include "basictools/DamagedFile.h"
#include "basictools/UserNotices.h"
#include "basictools/UserXMLFile.h"
#include "basictools/XMLBounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Brevoni;
using BrevoniTest::LogTest;

namespace
{
std::string ReadBytes(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Nested(std::size_t inDepth)
{
    std::string text;
    for (std::size_t level = 0; level < inDepth; ++level)
        text += "<a>";
    for (std::size_t level = 0; level < inDepth; ++level)
        text += "</a>";
    return text;
}

std::size_t DepthOf(const XMLNode* inNode)
{
    std::size_t depth = 0;
    for (const XMLNode* node = inNode->first_node("a"); node != nullptr; node = node->first_node("a"))
        ++depth;
    return depth;
}

std::string ChildNames(const XMLNode* inRoot)
{
    std::string names;
    for (const XMLNode* child = inRoot->first_node(); child != nullptr; child = child->next_sibling())
        names += std::string(child->name(), child->name_size()) + ";";
    return names;
}
} // namespace

TEST(UserXMLFileSalvage, KeepsTheCompleteElementsBeforeTheFaultAndClosesTheOpenOnes)
{
    const std::string text = "<?xml version=\"1.0\"?><!-- <b> --><rootnode><a x=\"1>2\"/><list><item/>"
                             "<![CDATA[<no>]]><item/></list><c/></rootnode>";
    struct Case
    {
        std::string name;
        std::size_t fault;
        std::string expected;
    };
    const std::size_t listEnd = text.find("</list>") + 7;
    const Case cases[] = {
        {"the whole text", text.size(), text.substr(0, text.find("</rootnode>")) + "</rootnode>"},
        {"cut inside an attribute holding '>'", text.find("2\"/>"), text.substr(0, text.find("<a ")) + "</rootnode>"},
        {"cut inside the list", text.find("<![CDATA["),
         text.substr(0, text.find("<![CDATA[")) + "</list></rootnode>"},
        {"cut after the list", listEnd, text.substr(0, listEnd) + "</rootnode>"},
        {"nothing inside the document element", text.find("<rootnode>"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserXMLFile::SalvageText(text, c.fault), c.expected);
    }
    // A closing tag that closes nothing open ends what can be read.
    EXPECT_EQ(UserXMLFile::SalvageText("<rootnode><a></b><c/></rootnode>", 100), "<rootnode><a></a></rootnode>");
}

TEST_F(LogTest, DamagedUserFileIsCopiedOnceAndWhatCanBeReadOfItIsParsed)
{
    UserNotices::DestroyInstance();
    const std::string good = "<rootnode><one/><two/></rootnode>";
    const std::string path = mFolder.Write("user.xml", good);
    {
        UserXMLFile file(path);
        ASSERT_NE(file.Open(), nullptr);
        EXPECT_FALSE(file.IsDamaged());
    }
    EXPECT_TRUE(UserNotices::GetInstance()->GetNotices().empty());

    const std::string truncated = "<rootnode><one/><two/><thr";
    mFolder.Write("user.xml", truncated);
    for (int reading = 0; reading < 2; ++reading)
    {
        UserXMLFile file(path);
        const XMLNode* root = file.Open();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ChildNames(root), "one;two;");
        EXPECT_TRUE(file.IsDamaged());
        EXPECT_EQ(file.GetKeptCopy(), path + ".damaged");
    }
    EXPECT_EQ(ReadBytes(path + ".damaged"), truncated);
    EXPECT_EQ(ReadBytes(path), truncated);
    ASSERT_EQ(UserNotices::GetInstance()->GetNotices().size(), 1u);
    EXPECT_EQ(UserNotices::GetInstance()->GetNotices()[0].mText,
              "Your file user.xml could not be read in full: what could be read is in use. The old file is kept as "
              "user.xml.damaged.");
    EXPECT_EQ(UserNotices::GetInstance()->GetNotices()[0].mDetails,
              "A copy of the damaged file " + path + " is kept beside it as user.xml.damaged (it does not parse: "
                                                     "expected >).");

    // A second, different damage gets a copy of its own; the panel's line about the
    // file says the latest.
    const std::string otherRoot = "<other/>";
    mFolder.Write("user.xml", otherRoot);
    UserXMLFile file(path);
    EXPECT_EQ(file.Open(), nullptr);
    EXPECT_EQ(file.GetKeptCopy(), path + ".damaged-1");
    EXPECT_EQ(ReadBytes(path + ".damaged-1"), otherRoot);
    EXPECT_EQ(ReadBytes(path + ".damaged"), truncated);
    ASSERT_EQ(UserNotices::GetInstance()->GetNotices().size(), 1u);
    EXPECT_EQ(UserNotices::GetInstance()->GetNotices()[0].mDetails,
              "A copy of the damaged file " + path +
                  " is kept beside it as user.xml.damaged-1 (it has no rootnode element).");

    // Where no copy can be made, the report says so.
    std::filesystem::create_directories(mFolder.Path("blocked.xml.damaged/x"));
    const std::string blocked = mFolder.Write("blocked.xml", "<rootnode>");
    for (int n = 1; n < 1000; ++n)
        std::filesystem::create_directories(mFolder.Path("blocked.xml.damaged-" + std::to_string(n)));
    UserXMLFile unkept(blocked);
    unkept.Open();
    EXPECT_TRUE(unkept.IsDamaged());
    EXPECT_EQ(unkept.GetKeptCopy(), "");
    EXPECT_TRUE(UserNotices::GetInstance()->Has(DamagedFile::NoticeKey(blocked)));
    EXPECT_EQ(UserNotices::GetInstance()->GetNotices().back().mText,
              "Your file blocked.xml could not be read in full: what could be read is in use. The old file could not "
              "be kept.");
    EXPECT_EQ(UserNotices::GetInstance()->GetNotices().back().mDetails,
              "The damaged file " + blocked + " could not be copied aside (it does not parse: unexpected end of "
                                              "data).");
    UserNotices::DestroyInstance();
}

// A file nested far deeper than any the program writes (damaged, or made to harm) is
// refused before the parser's descent, one call per level, can overflow the reading
// thread's stack: a user file is kept aside and salvaged down to the limit, a file
// read whole is refused with its path, as for a syntax error.
TEST_F(LogTest, FilesNestedBeyondTheLimitAreRefusedAndSalvagedDownToIt)
{
    UserNotices::DestroyInstance();
    const std::string deep = "<rootnode><kept/>" + Nested(100000) + "</rootnode>";
    const std::string path = mFolder.Write("deep.xml", deep);
    {
        UserXMLFile file(path);
        const XMLNode* root = file.Open();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(file.IsDamaged());
        EXPECT_NE(root->first_node("kept"), nullptr);
        EXPECT_EQ(DepthOf(root), XMLBounds::kMaxDepth - 1);
    }
    EXPECT_EQ(ReadBytes(path + ".damaged"), deep);
    ASSERT_EQ(UserNotices::GetInstance()->GetNotices().size(), 1u);
    EXPECT_NE(UserNotices::GetInstance()->GetNotices()[0].mDetails.find("nested deeper than any this program writes"),
              std::string::npos);

    XMLDocument document;
    std::string text;
    EXPECT_THROW(ReadAndParseXMLFile(path, document, text, false), CException);

    // Up to the limit, comments and quoted brackets aside, a file parses as it is.
    std::string atLimit = "<rootnode><!-- <b><b> --><c x=\"<b>\"/>" + Nested(XMLBounds::kMaxDepth - 1) + "</rootnode>";
    XMLDocument whole;
    ASSERT_NO_THROW(XMLBounds::Parse(whole, atLimit, true));
    EXPECT_EQ(DepthOf(whole.first_node("rootnode")), XMLBounds::kMaxDepth - 1);
    std::string oneMore = "<rootnode>" + Nested(XMLBounds::kMaxDepth) + "</rootnode>";
    XMLDocument refused;
    EXPECT_THROW(XMLBounds::Parse(refused, oneMore, false), rapidxml::parse_error);
    std::string large = "<rootnode>" + std::string(XMLBounds::kMaxBytes, ' ') + "</rootnode>";
    EXPECT_THROW(XMLBounds::Parse(refused, large, false), rapidxml::parse_error);
    UserNotices::DestroyInstance();
}
