#include "plugincore/DescriptionLoading.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "VST3/BaseProcessor.h"
#include "VST3/DescriptionFiles.h"
#include "basictools/Resources.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// The processor component with the set-up the module installs for the playlists,
// which live above the core.
class ProcessorUserFoldersTest : public DescriptionTest
{
protected:
    ProcessorUserFoldersTest()
    {
        WriteFile(DescriptionFiles::GetModuleName() + ".xml", Description().Text());
        BaseProcessor::SetUserFolderSetUp(&JuceBrevoniLib::PlaylistController::InitPlaylistConfFile);
        mProcessor = Steinberg::owned(new BaseProcessor());
    }

    ~ProcessorUserFoldersTest() override
    {
        mProcessor->terminate();
        BaseProcessor::SetUserFolderSetUp(nullptr);
    }

    Steinberg::IPtr<BaseProcessor> mProcessor;
};

// The processor may be the first component the host makes: the playlist file's place
// is known from then on, beside the resources folder.
TEST_F(ProcessorUserFoldersTest, InitializingSetsUpTheUsersPlaylistFolder)
{
    mProcessor->initialize(nullptr);
    // In the product's data folder, never beside the resources, which may be read-only.
    const std::filesystem::path playlists =
        std::filesystem::path(Resources::GetInstance()->GetProductFolder()) / "User" / "Playlist";
    EXPECT_TRUE(std::filesystem::is_directory(playlists));
    EXPECT_FALSE(std::filesystem::exists(mRoot / "User"));
    EXPECT_EQ(JuceBrevoniLib::PlaylistController::GetConfFilePath(), (playlists / "plugin.concert.xml").string());
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
