// A selector whose items name algorithm files, packed into a 6-byte matrix.
#include "ParamActionTestSupport.h"
#include "ParamActions/XMLDataLoader.h"
#include "basictools/description/UIBuildContext.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
const std::filesystem::path kFixtures = std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / "actions";

class XMLDataLoaderTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
            std::filesystem::copy_file(entry.path(), mFolder / entry.path().filename());
        LoadInstrument("<param name=\"Algo\" default_item=\"0\"><item text=\"A1\"/><item text=\"A2\"/>"
                       "<item text=\"A3\"/><item text=\"A4\"/></param>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>",
                       "<param name=\"Matrix\" datasize=\"6\" transmittedtoprocessor=\"0\"/>");
    }

    std::unique_ptr<XMLDataLoader> Create(const std::string& inXml)
    {
        return XMLDataLoader::Create(Element(inXml), Resolver(), mController.get(), mContext);
    }

    // A loader whose first item reads inFirstFile; the others read files of no sources.
    std::unique_ptr<XMLDataLoader> CreateWithFirst(const std::string& inFirstFile)
    {
        return Create("<xml_data_loader src=\"Algo\" dest=\"Matrix\"><child path=\"" + inFirstFile +
                      "\"/><child path=\"algo_empty.xml\"/><child path=\"algo_empty.xml\"/>"
                      "<child path=\"algo_empty.xml\"/></xml_data_loader>");
    }

    // The matrices written to "Matrix", in order.
    std::vector<std::vector<uint8_t>> Matrices() const
    {
        std::vector<std::vector<uint8_t>> matrices;
        for (const RecordedCall& call : mController->mCalls)
        {
            EXPECT_EQ(call.mWhat, "internal");
            EXPECT_EQ(call.mId, Id("Matrix"));
            EXPECT_EQ(call.mSource, 2);
            matrices.push_back(call.mBytes);
        }
        return matrices;
    }

    UIBuildContext mContext;
};

using Matrix = std::vector<uint8_t>;
} // namespace

TEST_F(XMLDataLoaderTest, DestinationsAndSourcesBecomeBitsOfSixBytes)
{
    const std::pair<std::string, Matrix> cases[] = {
        {"algo_example.xml", {0x03, 0x08, 0x00, 0x00, 0x00, 0x00}},
        {"algo_empty.xml", {0, 0, 0, 0, 0, 0}},
        {"algo_last_bit.xml", {0, 0, 0, 0, 0, 0x80}},
    };
    for (const auto& [file, matrix] : cases)
    {
        mController->mCalls.clear();
        const auto loader = CreateWithFirst(file);
        mController->Change("Algo", 0.0f);
        EXPECT_THAT(Matrices(), ElementsAre(matrix)) << file;
        mController->Change("Algo", 1.0f);
    }
}

TEST_F(XMLDataLoaderTest, TheSelectorPicksItsFileAndRereadsOnlyOnAChange)
{
    for (int item = 0; item < 4; ++item)
        WriteFile("algo" + std::to_string(item) + ".xml",
                  "<rootnode><dest id=\"0\"><src id=\"" + std::to_string(item + 1) + "\"/></dest></rootnode>");
    const auto loader = Create("<xml_data_loader src=\"Algo\" dest=\"Matrix\"><child path=\"algo0.xml\"/>"
                               "<child path=\"algo1.xml\"/><child path=\"algo2.xml\"/><child path=\"algo3.xml\"/>"
                               "</xml_data_loader>");
    mController->Change("Algo", 0.5f);
    mController->Change("Algo", 0.5f);
    mController->Change("Algo", 1.0f);
    mController->Change("Algo", 0.0f);
    EXPECT_THAT(Matrices(), ElementsAre(Matrix{0x04, 0, 0, 0, 0, 0}, Matrix{0x08, 0, 0, 0, 0, 0},
                                        Matrix{0x01, 0, 0, 0, 0, 0}));
}

TEST_F(XMLDataLoaderTest, AFileThatCannotGiveAMatrixLeavesTheDestinationAlone)
{
    const std::pair<std::string, std::string> cases[] = {
        {"algo_src_without_id.xml", ""},
        {"algo_src_not_a_number.xml", "[XML] Error on parse XML data file "},
        {"algo_dest_beyond_matrix.xml", "[XML] Error on parse XML data file "},
        {"algo_src_beyond_matrix.xml", "[XML] Error on parse XML data file "},
        {"algo_src_zero.xml", "[XML] Error on parse XML data file "},
        {"algo_without_rootnode.xml", " Error on opening XML file : algorithm = "},
    };
    for (const auto& [file, message] : cases)
    {
        const auto loader = CreateWithFirst(file);
        mLog.Clear();
        mController->Change("Algo", 0.0f);
        EXPECT_TRUE(mController->mCalls.empty()) << file;
        if (message.empty())
            EXPECT_TRUE(mLog.IsEmpty()) << file;
        else
            EXPECT_TRUE(mLog.Contains(message + (mFolder / file).string())) << file;
        mController->Change("Algo", 1.0f);
        mController->mCalls.clear();
    }
}

TEST_F(XMLDataLoaderTest, TheLoggedErrorsNameTheirCause)
{
    auto loader = CreateWithFirst("algo_src_not_a_number.xml");
    mLog.Clear();
    mController->Change("Algo", 0.0f);
    EXPECT_TRUE(mLog.Contains(" : invalid stoi argument"));

    loader = CreateWithFirst("algo_dest_beyond_matrix.xml");
    mLog.Clear();
    mController->Change("Algo", 0.0f);
    EXPECT_TRUE(mLog.Contains("[XMLDataLoader] dest id 8 outside 0 ... 7"));

    // A file deleted after creation is missed when its item is chosen.
    loader = CreateWithFirst("algo_example.xml");
    std::filesystem::remove(mFolder / "algo_example.xml");
    mLog.Clear();
    mController->Change("Algo", 0.0f);
    EXPECT_TRUE(mLog.Contains("[XML] Error on parse algorithm file " + (mFolder / "algo_example.xml").string()));
    EXPECT_TRUE(mController->mCalls.empty());
}

TEST_F(XMLDataLoaderTest, CreationErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<xml_data_loader dest=\"Matrix\"/>", "Attribute (src) required not defined"},
        {"<xml_data_loader src=\"Algo\"/>", "Attribute (dest) required not defined"},
        {"<xml_data_loader src=\"Level\" dest=\"Matrix\"/>", "[XMLDataLoader] SrcParam must be discrete: Level"},
        {"<xml_data_loader src=\"Algo\" dest=\"Matrix\"><item/></xml_data_loader>", "[XMLDataLoader] Unknown node item"},
        {"<xml_data_loader src=\"Algo\" dest=\"Matrix\"><child/></xml_data_loader>",
         "Attribute (path) required not defined"},
        {"<xml_data_loader src=\"Algo\" dest=\"Matrix\"><child path=\"algo_empty.xml\"/>"
         "<child path=\"algo_empty.xml\"/><child path=\"algo_empty.xml\"/></xml_data_loader>",
         "[XMLDataLoader] Number of child:  3 != Numbers of param values: 4"},
        {"<xml_data_loader src=\"Algo\" dest=\"Matrix\"><child path=\"algo_empty.xml\"/>"
         "<child path=\"algo_empty.xml\"/><child path=\"algo_empty.xml\"/><child path=\"missing.xml\"/>"
         "</xml_data_loader>",
         "[XMLDataLoader] Number of child:  3 != Numbers of param values: 4"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(ErrorOf([&] { Create(xml); }), HasSubstr(message)) << xml;
    EXPECT_THAT(ErrorOf([&] { Create(std::get<0>(cases[5])); }),
                HasSubstr("(Brevoni::WrapperLib::XMLDataLoader::Create::Line "));
}
} // namespace Brevoni::WrapperLib::Testing
