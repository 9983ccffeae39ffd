#include "common/DescriptionTestSupport.h"
#include "common/TempFolder.h"
#include "Preset/samples/SndFileHandle.h"
#include "Preset/samples/SndFileLibrary.h"
#include "Preset/WideText.h"

#include "basictools/CLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
namespace fs = std::filesystem;

namespace
{
constexpr sf_count_t kFrames = 1000;

// A value no other frame or channel of the file holds, exact in 32-bit float files.
std::wstring Wide(const fs::path& inPath)
{
    return Utf8ToWide(inPath.string());
}

float Sample(sf_count_t inFrame, int inChannel)
{
    return static_cast<float>(inFrame) / 2048.0f + static_cast<float>(inChannel) * 0.5f - 0.75f;
}

// Sample files written by the loaded library itself, read back through a table whose
// reads are recorded.
class SampleFileReading : public testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-sample-reading-");
        fs::create_directories(mFolder);
        const fs::path conf = mFolder / "log.conf";
        std::ofstream(conf) << "audio_engine\tnotice\n";
        Brevoni::CLog::GetInstance()->Configure(conf.string(), "");

        mLibrary = LoadSndFileLibrary({SndFileLibrary::kLibraryFileName});
        mRead = mLibrary->sf_readf_float;
        mLibrary->sf_readf_float = [this](SNDFILE* inFile, float* outFrames, sf_count_t inCount)
        {
            mReadSizes.push_back(inCount);
            return mRead(inFile, outFrames, inCount);
        };
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    fs::path Write(const std::string& inName, int inChannels, int inFormat = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
    {
        const fs::path path = mFolder / inName;
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = inChannels;
        info.format = inFormat;
        SNDFILE* file = mLibrary->sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << mLibrary->sf_strerror(nullptr);
        std::vector<float> frames;
        for (sf_count_t frame = 0; frame < kFrames; ++frame)
            for (int channel = 0; channel < inChannels; ++channel)
                frames.push_back(Sample(frame, channel));
        EXPECT_EQ(mLibrary->sf_writef_float(file, frames.data(), kFrames), kFrames);
        EXPECT_EQ(mLibrary->sf_close(file), 0);
        return path;
    }

    static void ExpectChannel(const std::vector<float>& inValues, int inChannel, sf_count_t inFramesHeld)
    {
        ASSERT_EQ(static_cast<sf_count_t>(inValues.size()), kFrames);
        for (sf_count_t frame = 0; frame < kFrames; ++frame)
        {
            const float expected = frame < inFramesHeld ? Sample(frame, inChannel) : 0.0f;
            ASSERT_EQ(inValues[static_cast<std::size_t>(frame)], expected) << "frame " << frame;
        }
    }

    fs::path mFolder;
    std::unique_ptr<SndFileLibrary> mLibrary;
    std::function<sf_count_t(SNDFILE*, float*, sf_count_t)> mRead;
    std::vector<sf_count_t> mReadSizes;
};

TEST_F(SampleFileReading, StereoIsReadInChunksWithEachChannelInItsOwnVector)
{
    SndFileHandle handle(*mLibrary);
    ASSERT_TRUE(handle.Open(Wide(Write("stereo.wav", 2))));

    std::vector<float> left;
    std::vector<float> right;
    EXPECT_TRUE(handle.ReadFloatFrames(left, right));
    EXPECT_EQ(mReadSizes, (std::vector<sf_count_t>{512, 488}));
    ExpectChannel(left, 0, kFrames);
    ExpectChannel(right, 1, kFrames);

    // One vector for both keeps the second channel.
    ASSERT_TRUE(handle.Open(Wide(Write("again.wav", 2))));
    std::vector<float> single;
    EXPECT_TRUE(handle.ReadFloatFrames(single, single));
    ExpectChannel(single, 1, kFrames);
}

TEST_F(SampleFileReading, MonoIsReadInOneCallAndOtherChannelCountsNotAtAll)
{
    SndFileHandle handle(*mLibrary);
    ASSERT_TRUE(handle.Open(Wide(Write("mono.aiff", 1, SF_FORMAT_AIFF | SF_FORMAT_FLOAT))));
    std::vector<float> values;
    std::vector<float> unused{7.0f};
    EXPECT_TRUE(handle.ReadFloatFrames(values, unused));
    EXPECT_EQ(mReadSizes, (std::vector<sf_count_t>{kFrames}));
    ExpectChannel(values, 0, kFrames);
    EXPECT_EQ(unused, (std::vector<float>{7.0f}));

    mReadSizes.clear();
    ASSERT_TRUE(handle.Open(Wide(Write("three.wav", 3))));
    std::vector<float> first{1.0f};
    std::vector<float> second{2.0f};
    EXPECT_FALSE(handle.ReadFloatFrames(first, second));
    EXPECT_TRUE(mReadSizes.empty());
    EXPECT_EQ(first, (std::vector<float>{1.0f}));
    EXPECT_EQ(second, (std::vector<float>{2.0f}));
}

TEST_F(SampleFileReading, FramesTheDataDoesNotHoldAreZeroAndTheReadFails)
{
    for (int channels : {1, 2})
    {
        SCOPED_TRACE(channels);
        SndFileHandle handle(*mLibrary);
        const fs::path path = Write("short.wav", channels);
        ASSERT_TRUE(handle.Open(Wide(path)));
        ASSERT_EQ(handle.mInfo.frames, kFrames);
        // The header was read when the file was opened; the data ends 400 frames early.
        fs::resize_file(path, fs::file_size(path) - 400 * sizeof(float) * channels);

        // Vectors that held a longer sample before.
        std::vector<float> first(2 * kFrames, 9.0f);
        std::vector<float> second(2 * kFrames, 9.0f);
        EXPECT_FALSE(handle.ReadFloatFrames(first, second));
        ExpectChannel(first, 0, 600);
        if (channels == 2)
            ExpectChannel(second, 1, 600);
    }
}

TEST_F(SampleFileReading, AnImplausibleFrameCountIsRefusedBeforeAnythingIsAllocated)
{
    // A FLAC header announcing 2^36 - 1 frames over a file of a thousand.
    const fs::path path = Write("huge.flac", 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        std::string header(26, '\0');
        file.read(header.data(), 26);
        ASSERT_EQ(header.substr(0, 4), "fLaC");
        header[21] = static_cast<char>(header[21] | 0x0F);
        header.replace(22, 4, 4, '\xFF');
        file.seekp(0);
        file.write(header.data(), 26);
    }
    SndFileHandle handle(*mLibrary);
    ASSERT_TRUE(handle.Open(Wide(path)));
    ASSERT_GT(handle.mInfo.frames, SndFileHandle::kMaxReadFrames);

    std::vector<float> first{1.0f};
    std::vector<float> second{2.0f};
    EXPECT_FALSE(handle.ReadFloatFrames(first, second));
    EXPECT_TRUE(mReadSizes.empty());
    EXPECT_EQ(first, (std::vector<float>{1.0f}));

    handle.mInfo.frames = -1;
    EXPECT_FALSE(handle.ReadFloatFrames(first, second));
    EXPECT_TRUE(mReadSizes.empty());
}

TEST_F(SampleFileReading, OpeningLogsSuccessOnlyAndAnEmptyPathOpensNothing)
{
    TestSupport::LogCapture log;
    SndFileHandle handle(*mLibrary);
    const fs::path accented = Write("chœur é.wav", 2);
    ASSERT_TRUE(handle.Open(Wide(accented)));
    EXPECT_EQ(handle.mInfo.channels, 2);
    ASSERT_EQ(log.mEntries.size(), 1u);
    EXPECT_EQ(log.mEntries[0].mChannel, "audio_engine");
    EXPECT_EQ(log.mEntries[0].mLevel, "notice");
    EXPECT_TRUE(log.mEntries[0].mMessage.ends_with("libsndfile: Opened sample file " + accented.string()))
        << log.mEntries[0].mMessage;

    // Each open closes what the handle held first.
    const fs::path corrupt = mFolder / "corrupt.wav";
    const char corruptBytes[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0garbage";
    std::ofstream(corrupt, std::ios::binary).write(corruptBytes, sizeof corruptBytes - 1);
    for (const fs::path& unreadable : {corrupt, mFolder / "absent.wav"})
    {
        ASSERT_TRUE(handle.Open(Wide(accented)));
        EXPECT_FALSE(handle.Open(Wide(unreadable)));
        EXPECT_EQ(handle.mFile, nullptr);
    }
    EXPECT_EQ(log.mEntries.size(), 3u) << "failures are not logged";

    ASSERT_TRUE(handle.Open(Wide(accented)));
    EXPECT_TRUE(handle.Open(L""));
    EXPECT_EQ(handle.mFile, nullptr);
    std::vector<float> values;
    EXPECT_FALSE(handle.ReadFloatFrames(values, values));
}
} // namespace
