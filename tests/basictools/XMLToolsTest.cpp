#include "basictools/CException.h"
#include "basictools/XMLTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

using namespace Brevoni;
namespace fs = std::filesystem;

namespace
{
std::string Fixture(const std::string& inName)
{
    return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/xml/" + inName;
}

// A clean folder of its own for each test that writes files.
class XMLToolsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::path(TARSINE_TEST_BINARY_DIR) / "xml-tools"
                  / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }

    std::string Write(const std::string& inName, const std::string& inContent) const
    {
        const fs::path path = mFolder / inName;
        std::ofstream(path, std::ios::binary) << inContent;
        return path.string();
    }

    fs::path mFolder;
};

std::string Attribute(const XMLNode* inNode, const char* inName)
{
    return GetRequiredAttribute(inNode, inName);
}

std::string MessageOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "no error";
}

std::string WithLocation(const std::string& inMessage, const char* inFile, int inLine)
{
    return CException(inMessage, inFile, inLine).what();
}

bool StartsWith(const std::string& inText, const std::string& inPrefix)
{
    return inText.rfind(inPrefix, 0) == 0;
}
} // namespace

TEST(XMLTools, FindsRootnodeInFilesAsTheyComeFromEditors)
{
    for (const bool fullParse : {false, true})
    {
        XMLDocument bomDocument;
        std::string bomText;
        const XMLNode* bomRoot = ParseXMLFileAndGetRootNode(Fixture("bom.xml"), bomDocument, bomText, fullParse);
        ASSERT_NE(bomRoot, nullptr);
        EXPECT_EQ(Attribute(bomRoot->first_node("param"), "name"), "bom");

        // CR-LF endings, and an attribute value written over two lines: the line
        // break is dropped, the carriage return stays.
        XMLDocument crlfDocument;
        std::string crlfText;
        const XMLNode* crlfRoot =
            ParseXMLFileAndGetRootNode(Fixture("crlf_multiline.xml"), crlfDocument, crlfText, fullParse);
        ASSERT_NE(crlfRoot, nullptr);
        EXPECT_EQ(Attribute(crlfRoot->first_node("param"), "text"), "first\rsecond");

        XMLDocument lateDocument;
        std::string lateText;
        const XMLNode* lateRoot =
            ParseXMLFileAndGetRootNode(Fixture("second_root.xml"), lateDocument, lateText, fullParse);
        ASSERT_NE(lateRoot, nullptr);
        EXPECT_EQ(Attribute(lateRoot->first_node("param"), "name"), "late");
    }
}

TEST(XMLTools, MissingEmptyOrRootlessFilesGiveNoRoot)
{
    for (const char* name : {"does_not_exist.xml", "empty.xml", "no_rootnode.xml"})
    {
        XMLDocument document;
        std::string text;
        EXPECT_EQ(ParseXMLFileAndGetRootNode(Fixture(name), document, text, false), nullptr) << name;
    }
    XMLDocument document;
    std::string text;
    EXPECT_FALSE(ReadAndParseXMLFile(Fixture("empty.xml"), document, text, false));
    EXPECT_FALSE(ReadAndParseXMLFile(Fixture("does_not_exist.xml"), document, text, false));
    EXPECT_TRUE(ReadAndParseXMLFile(Fixture("no_rootnode.xml"), document, text, false));
}

TEST_F(XMLToolsFiles, SyntaxErrorsNameFileParserMessageAndShortContext)
{
    XMLDocument document;
    std::string text;
    const std::string path = Fixture("unquoted_attribute.xml");
    const std::string message = MessageOf([&] { ReadAndParseXMLFile(path, document, text, false); });
    EXPECT_TRUE(StartsWith(message, "Failed to parse file: " + path
                                        + "\nwith message: \"expected ' or \"\"\nat location: oops/>("))
        << message;

    // A 300-character line reports at most 100 characters of it.
    const std::string longLine = Write("long.xml", "<rootnode><param a=" + std::string(300, 'x') + "/></rootnode>");
    const std::string longMessage = MessageOf([&] {
        XMLDocument longDocument;
        std::string longText;
        ReadAndParseXMLFile(longLine, longDocument, longText, false);
    });
    EXPECT_TRUE(StartsWith(longMessage, "Failed to parse file: " + longLine
                                            + "\nwith message: \"expected ' or \"\"\nat location: "
                                            + std::string(100, 'x') + "("))
        << longMessage;

    // The full parse also checks that closing tags match their opening tags.
    const std::string mismatched = Write("mismatched.xml", "<rootnode><a></b></rootnode>");
    XMLDocument lenient;
    std::string lenientText;
    EXPECT_NE(ParseXMLFileAndGetRootNode(mismatched, lenient, lenientText, false), nullptr);
    XMLDocument strict;
    std::string strictText;
    EXPECT_THROW(ParseXMLFileAndGetRootNode(mismatched, strict, strictText, true), CException);
}

TEST(XMLTools, RequiredAttributesAndNodesReportExactTexts)
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    AddXMLAttribute(document, root, "name", "main");

    EXPECT_EQ(GetRequiredAttribute(root, "name"), "main");
    EXPECT_TRUE(StartsWith(MessageOf([&] { GetRequiredAttribute(root, "id"); }),
                           "Attribute (id) required not defined("));
    EXPECT_TRUE(StartsWith(MessageOf([&] { GetRequiredAttribute(nullptr, "id"); }),
                           "Attribute (id) required not defined("));

    EXPECT_NO_THROW(ThrowIfAttributeMissing(root->first_attribute("name"), "Reader.cpp", 12, "name", "ctx"));
    EXPECT_EQ(MessageOf([&] { ThrowIfAttributeMissing(nullptr, "Reader.cpp", 12, "id", "param osc1_pitch"); }),
              WithLocation("param osc1_pitch: Attribute (id) required not defined", "Reader.cpp", 12));
    EXPECT_EQ(MessageOf([&] { ThrowIfAttributeMissing(nullptr, "Reader.cpp", 12, "id", ""); }),
              WithLocation("Attribute (id) required not defined", "Reader.cpp", 12));

    EXPECT_NO_THROW(CheckRequiredNode(root, "Reader.cpp", 40, "rootnode", ""));
    EXPECT_EQ(MessageOf([&] { CheckRequiredNode(nullptr, "Reader.cpp", 40, "params", "file a.xml"); }),
              WithLocation("file a.xml: Node (params) required not defined ", "Reader.cpp", 40));
    EXPECT_EQ(MessageOf([&] { CheckRequiredNode(nullptr, "Reader.cpp", 40, "params", ""); }),
              WithLocation("Node (params) required not defined ", "Reader.cpp", 40));
}

TEST(XMLTools, BooleanAttributesAreExactlyZeroOrOne)
{
    struct Case
    {
        const char* value;
        std::map<std::string, double> constants;
        const char* result; // "0", "1", or the text the refusal quotes
    };
    const Case cases[] = {
        {"0", {}, "0"},
        {"1", {}, "1"},
        {"true", {}, "true"},
        {" 1", {}, " 1"},
        {"", {}, ""},
        {"ON", {{"ON", 1.0}}, "1"},
        {"HALF", {{"HALF", 0.5}}, "1"},
        {"OFF", {{"OFF", -0.4}}, "0"},
        {"TWO", {{"TWO", 2.0}}, "2"},
        {"ON", {}, "ON"},
    };
    for (const auto& c : cases)
    {
        XMLDocument document;
        XMLNode* node = AddXMLNode(document, "param", nullptr);
        AddXMLAttribute(document, node, "enabled", c.value);
        const std::string expectedResult = c.result;
        const auto check = [&](const std::function<bool()>& inRead) {
            if (expectedResult == "0" || expectedResult == "1")
                EXPECT_EQ(inRead(), expectedResult == "1") << c.value;
            else
                EXPECT_TRUE(StartsWith(MessageOf([&] { inRead(); }),
                                       "Invalid argument for attribute enabled in node osc1: required 0 or 1 "
                                       "instead of : "
                                           + expectedResult + "("))
                    << c.value << ": " << MessageOf([&] { inRead(); });
        };
        check([&] { return GetBoolAttributeWithConstants(node->first_attribute(), "osc1", c.constants); });
        if (c.constants.empty())
            check([&] { return GetBoolAttribute(node->first_attribute(), "osc1"); });
    }
    EXPECT_TRUE(StartsWith(MessageOf([] { GetBoolAttribute(nullptr, "osc1"); }), "Attribute empty for node osc1("));
    EXPECT_TRUE(StartsWith(MessageOf([] { GetBoolAttributeWithConstants(nullptr, "osc1", {}); }),
                           "Attribute empty for node osc1("));
}

TEST(XMLTools, VersionAttributeReadsThreeDottedIntegers)
{
    struct Case
    {
        const char* version; // null: no attribute
        std::int32_t major, minor, patch;
        const char* error; // start of the refusal, or null
    };
    const Case cases[] = {
        {"1.2.3", 1, 2, 3, nullptr},
        {"1.2.3.4", 1, 2, 3, nullptr},
        {" 7.-1.+2", 7, -1, 2, nullptr},
        {"10.0.12beta", 10, 0, 12, nullptr},
        {"1.2", 0, 0, 0, "Version without 2 . : 1.2("},
        {"12", 0, 0, 0, "Version without . : 12("},
        {"1.x.3", 0, 0, 0, "invalid stoi argument"},
        {"1..3", 0, 0, 0, "invalid stoi argument"},
        {"1.2.99999999999", 0, 0, 0, "stoi argument out of range"},
        {nullptr, 0, 0, 0, "Attribute (version) required not defined("},
    };
    for (const auto& c : cases)
    {
        XMLDocument document;
        XMLNode* node = AddXMLNode(document, "rootnode", nullptr);
        if (c.version != nullptr)
            AddXMLAttribute(document, node, "version", c.version);
        std::int32_t major = -100, minor = -100, patch = -100;
        if (c.error == nullptr)
        {
            EXPECT_TRUE(ReadVersionAttribute(node, major, minor, patch));
            EXPECT_EQ(major, c.major) << c.version;
            EXPECT_EQ(minor, c.minor) << c.version;
            EXPECT_EQ(patch, c.patch) << c.version;
        }
        else
        {
            const std::string message = MessageOf([&] { ReadVersionAttribute(node, major, minor, patch); });
            EXPECT_TRUE(StartsWith(message, c.error)) << message;
        }
    }
    XMLDocument document;
    XMLNode* node = AddXMLNode(document, "rootnode", nullptr);
    AddXMLAttribute(document, node, "version", "1.x.3");
    std::int32_t major, minor, patch;
    EXPECT_THROW(ReadVersionAttribute(node, major, minor, patch), std::invalid_argument);
}

TEST(XMLTools, AttributeNamesForListIds)
{
    EXPECT_EQ(GetAttributeNameForId(0), "item");
    EXPECT_EQ(GetAttributeNameForId(1), "path");
    EXPECT_EQ(GetAttributeNameForId(2), "id");
    EXPECT_EQ(GetAttributeNameForId(3), "name");
    for (int id : {4, -1})
        EXPECT_TRUE(StartsWith(MessageOf([id] { GetAttributeNameForId(id); }),
                               "Attribute name not defined for id " + std::to_string(id) + "("));
}

TEST_F(XMLToolsFiles, SavedDocumentsReadBackTheSame)
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    AddXMLAttribute(document, root, "version", "1.0.0");
    XMLNode* preferences = AddXMLNode(document, "preferences", root);
    for (int i = 0; i < 3; ++i)
    {
        XMLNode* entry = AddXMLNode(document, "pref", preferences);
        AddXMLAttribute(document, entry, "name", "entry" + std::to_string(i));
        AddXMLAttribute(document, entry, "value", "a<b & \"c\" 'd' > " + std::to_string(i));
    }
    const std::string path = (mFolder / "plugin.pref.xml").string();
    ASSERT_TRUE(SaveXMLDocument(path, &document));

    std::ifstream saved(path);
    std::string firstLine;
    std::getline(saved, firstLine);
    EXPECT_EQ(firstLine, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");

    for (const bool fullParse : {false, true})
    {
        XMLDocument reread;
        std::string text;
        const XMLNode* rereadRoot = ParseXMLFileAndGetRootNode(path, reread, text, fullParse);
        ASSERT_NE(rereadRoot, nullptr);
        EXPECT_EQ(Attribute(rereadRoot, "version"), "1.0.0");
        const XMLNode* entry = rereadRoot->first_node("preferences")->first_node();
        for (int i = 0; i < 3; ++i, entry = entry->next_sibling())
        {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(std::string(entry->name()), "pref");
            EXPECT_EQ(Attribute(entry, "name"), "entry" + std::to_string(i));
            EXPECT_EQ(Attribute(entry, "value"), "a<b & \"c\" 'd' > " + std::to_string(i));
        }
        EXPECT_EQ(entry, nullptr);
    }
    // Only the saved file is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
}

TEST_F(XMLToolsFiles, FailedSavesLeaveExistingFilesAlone)
{
    XMLDocument document;
    CreateXMLDocumentRoot(&document);
    EXPECT_FALSE(SaveXMLDocument((mFolder / "missing-folder" / "a.xml").string(), &document));
    EXPECT_FALSE(SaveXMLDocument((mFolder / "a.xml").string(), nullptr));
    EXPECT_EQ(CreateXMLDocumentRoot(nullptr), nullptr);

    // A target that cannot be replaced keeps its content, and no temporary file stays.
    fs::create_directories(mFolder / "occupied.xml" / "inside");
    EXPECT_FALSE(SaveXMLDocument((mFolder / "occupied.xml").string(), &document));
    EXPECT_TRUE(fs::is_directory(mFolder / "occupied.xml" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);

    // Saving over a good file replaces it whole.
    const std::string good = Write("good.xml", "<rootnode old=\"1\"/>");
    ASSERT_TRUE(SaveXMLDocument(good, &document));
    XMLDocument reread;
    std::string text;
    const XMLNode* root = ParseXMLFileAndGetRootNode(good, reread, text, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->first_attribute("old"), nullptr);
}

TEST(XMLTools, ElementsWithTwoAttributesKeepTheirOrder)
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    const XMLNode* entry = AddXMLNodeWithAttributes(document, "param", root, "name", "Level", "value", "0.500000");
    ASSERT_EQ(entry, root->first_node("param"));
    const XMLAttribute* first = entry->first_attribute();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->name()), "name");
    EXPECT_EQ(std::string(first->value()), "Level");
    ASSERT_NE(first->next_attribute(), nullptr);
    EXPECT_EQ(std::string(first->next_attribute()->name()), "value");
    EXPECT_EQ(std::string(first->next_attribute()->value()), "0.500000");
    EXPECT_EQ(first->next_attribute()->next_attribute(), nullptr);
}
