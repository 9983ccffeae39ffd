#include "common/TempFolder.h"
#include "Preset/samples/SndFileHandle.h"
#include "Preset/samples/SndFileLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

namespace
{
class SoundFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-sndfile-");
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // A stereo ramp written by the loaded library itself.
    void WriteWave(const fs::path& inPath, int inFormat, int inRate, sf_count_t inFrames)
    {
        SndFileLibrary& library = GetSndFileLibrary();
        SF_INFO info{};
        info.samplerate = inRate;
        info.channels = 2;
        info.format = inFormat;
        SNDFILE* file = library.sf_open(inPath.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << library.sf_strerror(nullptr);
        std::vector<float> frames(static_cast<size_t>(inFrames) * 2);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<float>(i % 64) / 128.0f;
        EXPECT_EQ(library.sf_writef_float(file, frames.data(), inFrames), inFrames);
        EXPECT_EQ(library.sf_close(file), 0);
    }

    fs::path mFolder;
};

TEST_F(SoundFiles, AFileWrittenWithTheLoadedLibraryReadsBackWithItsLengthAndRate)
{
    struct Case
    {
        const char* mName;
        int mFormat;
        int mRate;
    };
    for (const Case& c : {Case{"ramp.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
                          Case{"ramp é.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000}})
    {
        SCOPED_TRACE(c.mName);
        const fs::path path = mFolder / c.mName;
        WriteWave(path, c.mFormat, c.mRate, 1000);

        SndFileHandle handle(GetSndFileLibrary());
        ASSERT_TRUE(handle.OpenForReading(path.string())) << handle.GetLastError();
        EXPECT_EQ(handle.mInfo.frames, 1000);
        EXPECT_EQ(handle.mInfo.samplerate, c.mRate);
        EXPECT_EQ(handle.mInfo.channels, 2);
        std::vector<float> frames(2000);
        EXPECT_EQ(GetSndFileLibrary().sf_readf_float(handle.mFile, frames.data(), 1000), 1000);
        EXPECT_NEAR(frames[63], 63.0f / 128.0f, 1e-3f);
        handle.Close();
        EXPECT_EQ(handle.mFile, nullptr);
        handle.Close();
    }
}

TEST_F(SoundFiles, AFileThatIsNoSoundIsRefusedWithTheLibrarysReason)
{
    const fs::path path = mFolder / "broken.wav";
    std::ofstream(path, std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    SndFileHandle handle(GetSndFileLibrary());
    EXPECT_FALSE(handle.OpenForReading(path.string()));
    EXPECT_EQ(handle.mFile, nullptr);
    EXPECT_FALSE(handle.GetLastError().empty());
    EXPECT_FALSE(handle.OpenForReading((mFolder / "absent.wav").string()));
}

TEST_F(SoundFiles, AMissingLibraryGivesAClearError)
{
    const std::string missing = (mFolder / "Shared" / "libsndfile.so.1").string();
    try
    {
        LoadSndFileLibrary({missing});
        FAIL() << "expected std::runtime_error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()), "ERROR : unable to find libsndfile at " + missing);
    }
}

TEST_F(SoundFiles, TheSharedFolderBesideTheResourcesComesFirstAndTheWorkingFolderNever)
{
    const fs::path resources = mFolder / "Resources";
    fs::create_directories(resources);
    EXPECT_EQ(FindSndFileFolder(resources.string() + "/"), "");

    fs::create_directories(mFolder / "Shared");
    std::ofstream(mFolder / "Shared" / SndFileLibrary::kLibraryFileName) << "stand-in";
    EXPECT_EQ(FindSndFileFolder(resources.string() + "/"), (mFolder / "Shared").string());

    // A relative resources folder would mean the host's working directory.
    const fs::path previous = fs::current_path();
    fs::current_path(resources);
    EXPECT_EQ(FindSndFileFolder("./"), "");
    fs::current_path(previous);
}

} // namespace
