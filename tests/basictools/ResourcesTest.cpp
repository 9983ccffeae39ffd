#include "LogTestSupport.h"

#include "basictools/Resources.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ProcessInfo.h"

#include <gtest/gtest.h>

using namespace Brevoni;
using BrevoniTest::CapturingSink;
using BrevoniTest::LogTest;
using BrevoniTest::TempFolder;

using Folders = std::vector<std::string>;

TEST_F(LogTest, SearchListIsBuiltFromModuleAndProgramDataInOrder)
{
    struct Case
    {
        std::string module, programData, product;
        Folders expected;
    };
    const Case cases[] = {
        {"/opt/P/Brevoni/Tarsine Synth.so",
         "/var/lib/pd",
         "Tarsine Synth",
         {"/opt/P/Brevoni/", "/opt/P/Brevoni/resources/", "/opt/P/resources/", "/opt/P/", "", "/opt/data/resources/",
          "/var/lib/pd/Brevoni/Tarsine Synth/", "/var/lib/pd/Brevoni/Tarsine Synth/resources/"}},
        // Two levels above a module near the root is the root itself.
        {"/P/Brevoni/Tarsine Synth.so",
         "/var/lib/pd//",
         "Tarsine Synth",
         {"/P/Brevoni/", "/P/Brevoni/resources/", "/P/resources/", "/P/", "", "/data/resources/",
          "/var/lib/pd/Brevoni/Tarsine Synth/", "/var/lib/pd/Brevoni/Tarsine Synth/resources/"}},
        {"/usr/lib/Patchdeck 3.so",
         "/pd",
         "Patchdeck 4",
         {"/usr/lib/", "/usr/lib/resources/", "/usr/resources/", "/usr/", "", "/data/resources/",
          "/pd/Brevoni/Patchdeck 4/", "/pd/Brevoni/Patchdeck 4/resources/"}},
        // A module inside a VST3 bundle looks in the bundle's own resources first.
        {"/opt/v/tarsine_vst3.vst3/Contents/x86_64-linux/tarsine_vst3.so",
         "/pd",
         "tarsine_vst3",
         {"/opt/v/tarsine_vst3.vst3/Contents/Resources/", "/opt/v/tarsine_vst3.vst3/Contents/x86_64-linux/",
          "/opt/v/tarsine_vst3.vst3/Contents/x86_64-linux/resources/", "/opt/v/tarsine_vst3.vst3/Contents/resources/",
          "/opt/v/tarsine_vst3.vst3/Contents/", "", "/opt/v/tarsine_vst3.vst3/data/resources/",
          "/pd/Brevoni/tarsine_vst3/", "/pd/Brevoni/tarsine_vst3/resources/"}},
        {"/a/b/c/libplugin.so.1", "/pd", "libplugin.so", {}},
        {"/a/b/c/noextension", "/pd", "noextension", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.module);
        Resources resources(c.module, c.programData);
        EXPECT_EQ(resources.GetProductName(), c.product);
        EXPECT_EQ(resources.GetProgramDataPath(), c.programData.substr(0, c.programData.find_last_not_of('/') + 1));
        if (!c.expected.empty())
            EXPECT_EQ(resources.GetSearchList(), c.expected);
    }
}

TEST_F(LogTest, MissingModulePathLeavesTheProductNameEmpty)
{
    Resources resources("", "/pd");
    EXPECT_EQ(resources.GetProductName(), "");
    EXPECT_EQ(resources.GetSearchList(),
              (Folders{"/", "/resources/", "/resources/", "/", "", "/data/resources/", "/pd/Brevoni//",
                       "/pd/Brevoni//resources/"}));
}

TEST(Resources, ModuleOfThisCodeIsTheRunningProgram)
{
    EXPECT_EQ(GetDyLibFullPath(), Platform::GetExecutablePath());

    std::string programData;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, programData));
    Resources* resources = Resources::GetInstance();
    EXPECT_EQ(resources->GetProgramDataPath(), programData);
    EXPECT_EQ(resources->GetProductName(), std::filesystem::path(Platform::GetExecutablePath()).stem().string());
    Resources::DestroyInstance();
}

// A module laid out in a temporary folder: <root>/P/Brevoni/Tarsine Synth.so, with
// ProgramData at <root>/pd.
class ResourcesSearch : public LogTest
{
protected:
    ResourcesSearch()
        : mRoot(mFolder.Folder()), mResources(mRoot + "P/Brevoni/Tarsine Synth.so", mRoot + "pd")
    {
    }

    std::string Found(const std::string& inName)
    {
        std::string folder = "untouched";
        return mResources.FindFile(inName, folder, true) ? folder : "not found, " + folder;
    }

    std::string mRoot;
    Resources mResources;
};

TEST_F(ResourcesSearch, FirstFolderOfTheListThatHoldsTheFileWins)
{
    mFolder.Write("pd/Brevoni/Tarsine Synth/resources/gui/main.xml", "");
    EXPECT_EQ(Found("gui/main.xml"), mRoot + "pd/Brevoni/Tarsine Synth/resources/");

    mFolder.Write("data/resources/gui/main.xml", "");
    EXPECT_EQ(Found("gui/main.xml"), mRoot + "data/resources/");

    mFolder.Write("P/resources/gui/main.xml", "");
    EXPECT_EQ(Found("gui/main.xml"), mRoot + "P/resources/");

    // A folder of that name counts as found.
    std::filesystem::create_directories(mRoot + "P/Brevoni/presets");
    EXPECT_EQ(Found("presets"), mRoot + "P/Brevoni/");
    EXPECT_TRUE(mSink.mLines.empty());
}

// A bundle copied anywhere uses its own files, even where the machine has others.
TEST_F(LogTest, BundleResourcesWinOverTheProductFolder)
{
    TempFolder folder;
    Resources resources(folder.Folder() + "b/tarsine_vst3.vst3/Contents/x86_64-linux/tarsine_vst3.so",
                        folder.Folder() + "pd");
    folder.Write("pd/Brevoni/tarsine_vst3/resources/tarsine_vst3.xml", "");
    folder.Write("pd/Brevoni/tarsine_vst3/log.conf", "");
    std::string found;
    ASSERT_TRUE(resources.FindFile("tarsine_vst3.xml", found, true));
    EXPECT_EQ(found, folder.Folder() + "pd/Brevoni/tarsine_vst3/resources/");

    folder.Write("b/tarsine_vst3.vst3/Contents/Resources/tarsine_vst3.xml", "");
    ASSERT_TRUE(resources.FindFile("tarsine_vst3.xml", found, true));
    EXPECT_EQ(found, folder.Folder() + "b/tarsine_vst3.vst3/Contents/Resources/");
    // What the bundle lacks is still found elsewhere.
    ASSERT_TRUE(resources.FindFile("log.conf", found, true));
    EXPECT_EQ(found, folder.Folder() + "pd/Brevoni/tarsine_vst3/");
}

TEST_F(ResourcesSearch, ResourcesFolderComesBeforeTheList)
{
    mFolder.Write("P/Brevoni/synth.xml", "");
    mFolder.Write("instrument/synth.xml", "");
    mResources.SetResourcesFolder(mRoot + "instrument");
    EXPECT_EQ(mResources.GetResourcesFolder(), mRoot + "instrument/");
    EXPECT_EQ(Found("synth.xml"), mRoot + "instrument/");
}

TEST_F(ResourcesSearch, MissingFileGivesOneWarningListingEveryPathTried)
{
    EXPECT_EQ(Found("absent.xml"), "not found, untouched");
    std::string expected = "[CONF] File not found on ";
    for (const std::string& folder : mResources.GetSearchList())
        expected += folder + "absent.xml\n";
    ASSERT_EQ(mSink.mLines.size(), 1u);
    EXPECT_NE(mSink.mLines[0].find("| description     | warning | "), std::string::npos);
    EXPECT_EQ(CapturingSink::MessageOf(mSink.mLines[0]), expected);

    // With a resources folder set, it is listed first; without the warn flag the line
    // is only "info".
    mSink.mLines.clear();
    mResources.SetResourcesFolder(mRoot + "instrument/");
    ConfigureFrom("description info\n");
    std::string folder;
    EXPECT_FALSE(mResources.FindFile("absent.xml", folder, false));
    ASSERT_EQ(mSink.mLines.size(), 1u);
    EXPECT_NE(mSink.mLines[0].find("| info   | [CONF] File not found on " + mRoot + "instrument/absent.xml\n" +
                                   mRoot + "P/Brevoni/absent.xml\n"),
              std::string::npos);
}

TEST_F(ResourcesSearch, AddNewResourcesPathMovesAFolderToTheFront)
{
    const Folders original = mResources.GetSearchList();
    mResources.AddNewResourcesPath(mRoot + "data/resources");
    Folders expected = original;
    expected.erase(expected.begin() + 5);
    expected.insert(expected.begin(), mRoot + "data/resources/");
    EXPECT_EQ(mResources.GetSearchList(), expected);
    EXPECT_EQ(mResources.GetResourcesFolder(), mRoot + "data/resources/");

    mResources.AddNewResourcesPath(mRoot + "extra/");
    expected.insert(expected.begin(), mRoot + "extra/");
    EXPECT_EQ(mResources.GetSearchList(), expected);

    mResources.AddNewResourcesPath("");
    EXPECT_EQ(mResources.GetSearchList(), expected);
    EXPECT_EQ(mResources.GetResourcesFolder(), mRoot + "extra/");
}

TEST_F(LogTest, UnsetResourcesFolderIsReportedAsAnError)
{
    Resources resources("/opt/P/Brevoni/Tarsine Synth.so", "/pd");
    EXPECT_EQ(resources.GetResourcesFolder(), "");
    EXPECT_EQ(mSink.Messages(), std::vector<std::string>{"Resources Folder not yet defined"});
    resources.SetResourcesFolder("");
    EXPECT_EQ(resources.GetResourcesFolder(), "");
}

TEST(Resources, GetFolderAboveDataFolder)
{
    struct Case
    {
        std::string path, folder;
        bool wentUp;
    };
    const Case cases[] = {
        {"/x/data/gui.xml", "/x", true},
        {"/x/Data/gui.xml", "/x/Data", false},
        {"/x/database/gui.xml", "/x/database", false},
        {"/data/gui.xml", "", true},
        {"gui.xml", "", false},
    };
    for (const auto& c : cases)
    {
        std::string folder = "untouched";
        EXPECT_EQ(GetFolderAboveDataFolder(c.path, folder), c.wentUp) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
    }
}
