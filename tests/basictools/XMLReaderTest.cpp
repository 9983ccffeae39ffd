#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLReader.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brevoni;

namespace
{
std::string Fixture(const std::string& inName)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/xml/" + inName;
}

using XMLReaderTest = BrevoniTest::LogTest;
} // namespace

TEST_F(XMLReaderTest, KeepsTheDocumentAndItsRootnode)
{
    const XMLReader reader(Fixture("bom.xml"));
    ASSERT_TRUE(reader.IsOk());
    ASSERT_NE(reader.GetDocument(), nullptr);
    EXPECT_EQ(std::string(reader.GetRootNode()->name()), "rootnode");
    EXPECT_EQ(GetRequiredAttribute(reader.GetRootNode()->first_node("param"), "name"), "bom");
    EXPECT_TRUE(mSink.mLines.empty());
}

TEST_F(XMLReaderTest, MissingOrRootlessFilesAreLoggedAndNotOk)
{
    struct Case
    {
        const char* file;
        const char* logged;
        bool hasDocument;
    };
    const Case cases[] = {
        {"does_not_exist.xml", " ]  File not found : ", false},
        {"no_rootnode.xml", " ]  Error on opening XML file : ", true},
        {"empty.xml", " ]  Error on opening XML file : ", true},
    };
    for (const auto& c : cases)
    {
        mSink.mLines.clear();
        const XMLReader reader(Fixture(c.file));
        EXPECT_FALSE(reader.IsOk()) << c.file;
        EXPECT_EQ(reader.GetRootNode(), nullptr) << c.file;
        EXPECT_EQ(reader.GetDocument() != nullptr, c.hasDocument) << c.file;
        ASSERT_EQ(mSink.mLines.size(), 1u) << c.file;
        const std::string& line = mSink.mLines.front();
        EXPECT_NE(line.find("| gui "), std::string::npos) << line;
        EXPECT_NE(line.find("| error  | XMLReader.cpp:"), std::string::npos) << line;
        EXPECT_NE(line.find("[ Brevoni::XMLReader::XMLReader" + std::string(c.logged) + Fixture(c.file)),
                  std::string::npos)
            << line;
    }
}

TEST_F(XMLReaderTest, SyntaxErrorsReachTheCreator)
{
    EXPECT_THROW(XMLReader reader(Fixture("unquoted_attribute.xml")), CException);
}
