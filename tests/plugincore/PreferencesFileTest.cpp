// The preferences file: what is written, what is read back, and what a bad file does.
#include "LogCapture.h"
#include "ParamActions/Preferences.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::Pair;

namespace
{
namespace fs = std::filesystem;

class PreferencesFileTest : public testing::Test
{
protected:
    PreferencesFileTest()
    {
        mFolder = fs::temp_directory_path() /
                  ("tarsine-preferences-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        mPreferences.SetPath((mFolder / "plugin.pref.xml").string());
    }
    ~PreferencesFileTest() override { fs::remove_all(mFolder); }

    void WriteFile(const std::string& inText) const { std::ofstream(mPreferences.GetPath()) << inText; }
    std::string ReadFile(const std::string& inPath) const
    {
        std::ifstream file(inPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // As the XML printer lays a document out, ending with an empty line.
    static std::string File(const std::string& inChildren)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + inChildren + "</rootnode>\n\n";
    }

    fs::path mFolder;
    Preferences mPreferences;
    LogCapture mLog;
};

using Bytes = std::vector<uint8_t>;
} // namespace

TEST_F(PreferencesFileTest, SavedValuesReadBackInTheirOrderWithSixDecimals)
{
    mPreferences.SetFloat("Zoom", 0.1234567f);
    mPreferences.SetFloat("Anti-aliasing", 1.0f);
    const uint8_t bytes[] = {1, 2, 3, 0xFF};
    mPreferences.SetData("Window <&>", bytes, sizeof(bytes));
    mPreferences.SetData("Empty", nullptr, 0);
    ASSERT_TRUE(mPreferences.Save());

    EXPECT_EQ(ReadFile(mPreferences.GetPath()),
              File("\t<param name=\"Zoom\" value=\"0.123457\"/>\n"
                   "\t<param name=\"Anti-aliasing\" value=\"1.000000\"/>\n"
                   "\t<param name=\"Window &lt;&amp;&gt;\" data=\"AQID/w==\"/>\n"
                   "\t<param name=\"Empty\" data=\"\"/>\n"));

    Preferences reread;
    reread.SetPath(mPreferences.GetPath());
    ASSERT_TRUE(reread.Load());
    EXPECT_THAT(reread.GetFloatPreferences(), ElementsAre(Pair("Zoom", 0.123457f), Pair("Anti-aliasing", 1.0f)));
    EXPECT_THAT(reread.GetDataPreferences(),
                ElementsAre(Pair("Window <&>", Bytes{1, 2, 3, 0xFF}), Pair("Empty", Bytes{})));
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1) << "no file left beside";
}

TEST_F(PreferencesFileTest, GuiValuesAndRepeatedNamesAreWrittenBack)
{
    WriteFile(File("<gui name=\"b\" value=\"2\"/><param name=\"Size\" value=\" +0.25\"/>"
                   "<param name=\"Pad\" data=\"AA==\" value=\"3\"/><gui name=\"a\" value=\"1e-1\"/>"
                   "<foo name=\"skipped\" value=\"1\"/><param name=\"Size\" value=\"none\"/>"
                   "<gui name=\"b\" value=\"4\"/>"));
    ASSERT_TRUE(mPreferences.Load());
    EXPECT_THAT(mPreferences.GetFloatPreferences(), ElementsAre(Pair("Size", 0.25f)));
    EXPECT_THAT(mPreferences.GetGuiValues(), ElementsAre(Pair("a", 0.1f), Pair("b", 4.0f)));
    EXPECT_THAT(mPreferences.GetDataPreferences(), ElementsAre(Pair("Pad", Bytes{0})));

    mPreferences.SetFloat("Size", 0.5f);
    ASSERT_TRUE(mPreferences.Save());
    EXPECT_EQ(ReadFile(mPreferences.GetPath()), File("\t<param name=\"Size\" value=\"0.500000\"/>\n"
                                                     "\t<gui name=\"a\" value=\"0.100000\"/>\n"
                                                     "\t<gui name=\"b\" value=\"4.000000\"/>\n"
                                                     "\t<param name=\"Pad\" data=\"AA==\"/>\n"));
}

// A value the plug-in could never have written must not come back as a setting: no
// number, a number no float holds. (A number out of a parameter's range is clamped
// where the parameter takes it.)
TEST_F(PreferencesFileTest, ValuesThatAreNoNumberAreLeftOut)
{
    struct Case
    {
        const char* mEntry;
        std::vector<std::pair<std::string, float>> mFloats;
        std::map<std::string, float> mGui;
    };
    const Case cases[] = {
        {"<param name=\"GUI Size\" value=\"abc\" item=\"75%\"/>", {}, {}},
        {"<gui name=\"StartTutoOnLaunch\" value=\"1e400\"/>", {}, {}},
        {"<gui name=\"StartTutoOnLaunch\" value=\"nan\"/>", {}, {}},
        {"<gui name=\"Zoom\" value=\"-inf\"/>", {}, {}},
        {"<param name=\"Volume\" value=\"1e39\"/>", {}, {}},
        {"<param name=\"Volume\" value=\"7\"/>", {{"Volume", 7.0f}}, {}},
        {"<gui name=\"StartTutoOnLaunch\" value=\"1\"/>", {}, {{"StartTutoOnLaunch", 1.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mEntry);
        WriteFile(File(c.mEntry));
        mPreferences.Load();
        EXPECT_EQ(mPreferences.GetFloatPreferences(), c.mFloats);
        EXPECT_EQ(mPreferences.GetGuiValues(), c.mGui);
        EXPECT_EQ(mPreferences.GetItemName("GUI Size"), "");
    }
}

TEST_F(PreferencesFileTest, BadBase64KeepsTheBytesBeforeTheFault)
{
    WriteFile(File("<param name=\"Blob\" data=\"AQID*AAA\"/><param name=\"Next\" value=\"1\"/>"));
    ASSERT_TRUE(mPreferences.Load());
    EXPECT_THAT(mPreferences.GetDataPreferences(), ElementsAre(Pair("Blob", Bytes{1, 2, 3})));
    EXPECT_THAT(mPreferences.GetFloatPreferences(), ElementsAre(Pair("Next", 1.0f)));
    EXPECT_TRUE(mLog.Contains(" Error while reading preference (bad data for data pref Blob)"));
    EXPECT_TRUE(mLog.Contains("| Preferences     |"));
}

TEST_F(PreferencesFileTest, AMalformedElementIsSkippedAndTheFileKeptAside)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<param name=\"First\" value=\"1\"/><param value=\"2\"/><param name=\"Last\" value=\"3\"/>",
         " : Attribute (name) required not defined"},
        {"<param name=\"First\" value=\"1\"/><gui name=\"NoValue\"/><param name=\"Last\" value=\"3\"/>",
         " : Attribute (value) required not defined"},
    };
    for (const auto& [children, message] : cases)
    {
        SCOPED_TRACE(children);
        WriteFile(File(children));
        mLog.Clear();
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_THAT(mPreferences.GetFloatPreferences(), ElementsAre(Pair("First", 1.0f), Pair("Last", 3.0f)));
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse preferences file " + mPreferences.GetPath() + message));
        EXPECT_EQ(ReadFile(mPreferences.GetPath() + ".damaged"), File(children));
        fs::remove(mPreferences.GetPath() + ".damaged");
    }
}

// A file cut short (a crash or a full disk while it was written) or damaged in the
// middle is kept byte for byte, what can be read of it is loaded, and the next save
// writes that back.
TEST_F(PreferencesFileTest, ADamagedFileIsKeptAsideAndWhatCanBeReadOfItSurvives)
{
    const std::string whole = File("<param name=\"Zoom\" value=\"0.5\"/>\n<gui name=\"StartTutoOnLaunch\" "
                                   "value=\"0\"/>\n<param name=\"Theme\" value=\"2\" item=\"Dark\"/>\n");
    struct Case
    {
        std::string name, content;
        std::vector<std::pair<std::string, float>> floats;
    };
    const Case cases[] = {
        {"closing tag missing", whole.substr(0, whole.find("</rootnode>")), {{"Zoom", 0.5f}, {"Theme", 2.0f}}},
        {"cut inside an element", whole.substr(0, whole.find("value=\"2\"")), {{"Zoom", 0.5f}}},
        {"garbage in the middle", whole.substr(0, whole.find("<param name=\"Theme")) + "<<\x01\xff>" +
                                      whole.substr(whole.find("<param name=\"Theme")),
         {{"Zoom", 0.5f}}},
        {"not XML at all", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(c.content);
        mLog.Clear();
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_THAT(mPreferences.GetFloatPreferences(), testing::ElementsAreArray(c.floats));
        EXPECT_EQ(ReadFile(mPreferences.GetPath() + ".damaged"), c.content);
        EXPECT_TRUE(mLog.Contains("A copy of the damaged file " + mPreferences.GetPath() +
                                  " is kept beside it as plugin.pref.xml.damaged ("));

        // Starting again over the same damaged file makes no second copy.
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_FALSE(fs::exists(mPreferences.GetPath() + ".damaged-1"));

        ASSERT_TRUE(mPreferences.Save());
        Preferences reread;
        reread.SetPath(mPreferences.GetPath());
        EXPECT_TRUE(reread.Load());
        EXPECT_THAT(reread.GetFloatPreferences(), testing::ElementsAreArray(c.floats));
        EXPECT_EQ(ReadFile(mPreferences.GetPath() + ".damaged"), c.content);
        fs::remove(mPreferences.GetPath() + ".damaged");
    }
}

TEST_F(PreferencesFileTest, AMissingOrEmptyFileLoadsNothing)
{
    mPreferences.SetFloat("Kept", 1.0f);
    for (const char* content : {static_cast<const char*>(nullptr), "", "<?xml version=\"1.0\"?><other/>"})
    {
        if (content != nullptr)
            WriteFile(content);
        mLog.Clear();
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_TRUE(mPreferences.GetFloatPreferences().empty());
        EXPECT_TRUE(mLog.Contains(" Error on opening preferences XML file : " + mPreferences.GetPath()));
    }
}

TEST_F(PreferencesFileTest, ASaveReplacesTheFileWholeOrNotAtAll)
{
    mPreferences.SetFloat("Size", 0.5f);
    ASSERT_TRUE(mPreferences.Save());
    // A second name for the saved file: a save that wrote in place would change it too.
    fs::create_hard_link(mPreferences.GetPath(), mFolder / "previous.xml");
    mPreferences.SetFloat("Size", 0.75f);
    ASSERT_TRUE(mPreferences.Save());
    EXPECT_NE(ReadFile((mFolder / "previous.xml").string()).find("0.500000"), std::string::npos);
    EXPECT_NE(ReadFile(mPreferences.GetPath()).find("0.750000"), std::string::npos);

    mPreferences.SetPath((mFolder / "missing" / "plugin.pref.xml").string());
    mLog.Clear();
    EXPECT_FALSE(mPreferences.Save());
    EXPECT_TRUE(mLog.Contains(" Failed to save preferences on file " + mPreferences.GetPath()));
}
} // namespace Brevoni::WrapperLib::Testing
