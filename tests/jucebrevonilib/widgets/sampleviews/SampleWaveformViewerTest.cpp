// The sample waveform viewer over sound files written for each test: what it reads,
// what it tells, and the display data its OpenGL pass draws.
#include "GuiTestSupport.h"
#include "SampleViewTestSupport.h"

#include "common/DescriptionTestSupport.h"

#include "widgets/sampleviews/SampleWaveformViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Brevoni::JuceBrevoniLib::SampleWaveformViewer;

namespace
{
constexpr std::uint32_t kPathId = 7;
constexpr int kRate = 10000;

// Frame i holds i / 20000: every frame can be told from the others.
std::vector<float> Ramp(int inFrames)
{
    std::vector<float> frames(std::size_t(inFrames), 0.0f);
    for (int frame = 0; frame < inFrames; ++frame)
        frames[std::size_t(frame)] = float(frame) / 20000.0f;
    return frames;
}

struct Told
{
    std::vector<std::pair<double, double>> mZooms;
    std::vector<double> mLengths;
    std::vector<int> mFrameCounts;
    std::vector<int> mEmpty;
};

class SampleWaveformViewerTest : public TestSupport::InterfaceTest
{
protected:
    SampleWaveformViewerTest()
    {
        mViewer.setBounds(0, 0, 100, 50);
        mViewer.mZoomChanged.connect([this](double inWidth, double inStart) { mTold.mZooms.emplace_back(inWidth, inStart); });
        mViewer.mLengthChanged.connect([this](double inSeconds) { mTold.mLengths.push_back(inSeconds); });
        mViewer.mSampleLength.connect([this](int inFrames) { mTold.mFrameCounts.push_back(inFrames); });
        mViewer.mEmptySample.connect([this](int inEmpty) { mTold.mEmpty.push_back(inEmpty); });
    }

    std::string Write(const std::string& inName, const std::vector<float>& inFrames, int inChannels = 1)
    {
        const std::string path = mScratch.Folder() + inName;
        TestSupport::WriteFloatWave(path, inChannels, kRate, inFrames);
        return path;
    }

    // The parameter names the file, and the load runs as the timer would run it.
    void Show(const std::string& inPath)
    {
        mGenerator.mParameters[kPathId].mBlock = inPath + std::string(4, '\0');
        mViewer.ParamChanged(kPathId);
        mViewer.timerCallback(SampleWaveformViewer::kLoadTimer);
    }

    TestSupport::ScratchFolder mScratch;
    TestSupport::DataGenerator mGenerator;
    SampleWaveformViewer mViewer{"Viewer", &mGenerator, kPathId};
    Told mTold;
};
} // namespace

TEST_F(SampleWaveformViewerTest, ManyFramesPerPixelShowTheExtremesOfOverlappingColumns)
{
    ASSERT_TRUE(mViewer.LoadSampleFile(Write("ramp.wav", Ramp(10000))));
    mViewer.ComputeDisplayData();
    ASSERT_FALSE(mViewer.IsPointMode());
    ASSERT_EQ(mViewer.GetUpperPeaks().size(), 99u);
    ASSERT_EQ(mViewer.GetLowerPeaks().size(), 99u);
    // Column 0 holds frames [0, 100), column 1 frames [99, 200): values are negated.
    EXPECT_FLOAT_EQ(mViewer.GetLowerPeaks()[0], -0.0f);
    EXPECT_FLOAT_EQ(mViewer.GetUpperPeaks()[0], -99.0f / 20000.0f);
    EXPECT_FLOAT_EQ(mViewer.GetLowerPeaks()[1], -99.0f / 20000.0f);
    EXPECT_FLOAT_EQ(mViewer.GetUpperPeaks()[1], -199.0f / 20000.0f);
}

TEST_F(SampleWaveformViewerTest, FewFramesPerPixelAreJoinedPointByPoint)
{
    std::vector<float> frames = Ramp(1000);
    frames[0] = 1.5f;
    ASSERT_TRUE(mViewer.LoadSampleFile(Write("ramp.wav", frames)));

    mViewer.NewZoom(0.05, 0.0);
    mViewer.ComputeDisplayData();
    ASSERT_TRUE(mViewer.IsPointMode());
    const auto& points = mViewer.GetPoints();
    ASSERT_EQ(points.size(), 51u);
    for (std::size_t index = 0; index < points.size(); ++index)
        EXPECT_FLOAT_EQ(points[index].mX, 2.0f * float(index)) << index;
    // Clamped to full scale, and drawn above the centre line.
    EXPECT_FLOAT_EQ(points[0].mY, -1.0f);
    EXPECT_FLOAT_EQ(points[50].mY, -50.0f / 20000.0f);

    // The frames run out before the right edge: the last point is moved past it.
    mViewer.NewZoom(0.02, 0.98);
    mViewer.ComputeDisplayData();
    ASSERT_EQ(points.size(), 20u);
    EXPECT_NEAR(points[1].mX, 5.0f, 1e-3f);
    EXPECT_NEAR(points[18].mX, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(points[19].mX, 101.0f);
    EXPECT_FLOAT_EQ(points[0].mY, -980.0f / 20000.0f);
    EXPECT_FLOAT_EQ(points[19].mY, -999.0f / 20000.0f);

    // At most one frame visible: a flat line.
    mViewer.NewZoom(0.0008, 0.5);
    mViewer.ComputeDisplayData();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].mX, 0.0f);
    EXPECT_FLOAT_EQ(points[1].mX, 100.0f);
    EXPECT_FLOAT_EQ(points[1].mY, 0.0f);
}

TEST_F(SampleWaveformViewerTest, ABadZoomOrNoWidthLeavesNothingToReadOutsideTheSample)
{
    ASSERT_TRUE(mViewer.LoadSampleFile(Write("ramp.wav", Ramp(1000))));
    mViewer.NewZoom(0.05, 0.0);
    for (const double width : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()})
    {
        mViewer.NewZoom(width, 0.3);
        EXPECT_EQ(mViewer.GetZoomStart(), 0.0) << width;
        EXPECT_EQ(mViewer.GetZoomEnd(), 0.05) << width;
    }
    // A start before the sample would read before its first frame.
    mViewer.NewZoom(0.05, -0.5);
    EXPECT_EQ(mViewer.GetZoomStart(), 0.0);
    mViewer.ComputeDisplayData();
    EXPECT_FLOAT_EQ(mViewer.GetPoints().front().mY, -0.0f);

    mViewer.setBounds(0, 0, 0, 50);
    mViewer.ComputeDisplayData();
    EXPECT_TRUE(mViewer.GetPoints().empty());
    EXPECT_TRUE(mViewer.GetUpperPeaks().empty());
}

TEST_F(SampleWaveformViewerTest, ALoadTellsZoomLengthAndFramesAndTheSamePathLoadsOnce)
{
    const std::string path = Write("ramp.wav", Ramp(5000));
    Show(path);
    EXPECT_EQ(mTold.mEmpty, std::vector<int>{0});
    ASSERT_EQ(mTold.mZooms.size(), 1u);
    EXPECT_EQ(mTold.mZooms[0], std::make_pair(1.0, 0.0));
    EXPECT_EQ(mTold.mLengths, std::vector<double>{0.5});
    EXPECT_EQ(mTold.mFrameCounts, std::vector<int>{5000});
    EXPECT_EQ(mViewer.GetSamples().size(), 5000u);

    Show(path);
    EXPECT_EQ(mTold.mFrameCounts.size(), 1u);

    // An empty path: told at once, the samples go with the next tick.
    Show("");
    EXPECT_EQ(mTold.mEmpty, (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(mViewer.GetSamples().empty());
    mViewer.ComputeDisplayData();
    EXPECT_TRUE(mViewer.GetPoints().empty());
    EXPECT_TRUE(mViewer.GetUpperPeaks().empty());
}

TEST_F(SampleWaveformViewerTest, StereoShowsItsSecondChannelAndOtherFilesShowNothing)
{
    Show(Write("stereo.wav", {0.1f, -0.2f, 0.3f, -0.4f}, 2));
    EXPECT_EQ(mViewer.GetSamples(), (std::vector<float>{-0.2f, -0.4f}));

    TestSupport::LogCapture log;
    const std::string threeChannels = Write("three.wav", std::vector<float>(30, 0.5f), 3);
    const std::string missing = mScratch.Folder() + "missing.wav";
    for (const std::string& path : {threeChannels, missing})
    {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(Show(path));
        EXPECT_TRUE(mViewer.GetSamples().empty());
        bool logged = false;
        for (const auto& entry : log.mEntries)
            logged = logged
                     || (entry.mChannel == "internal" && entry.mLevel == "error"
                         && entry.mMessage.find("Failed to read file " + path + " with error: ") != std::string::npos);
        EXPECT_TRUE(logged);
    }
    EXPECT_EQ(mTold.mFrameCounts, std::vector<int>{2});
}

TEST_F(SampleWaveformViewerTest, TheDrawingGrowsFromAFlatLineAfterEachLoad)
{
    Show(Write("ramp.wav", Ramp(500)));
    // Until the first tick the drawing keeps the previous scale.
    EXPECT_FLOAT_EQ(mViewer.GetAmplitudeScale(), 1.0f);
    mViewer.timerCallback(SampleWaveformViewer::kAppearanceTimer);
    EXPECT_NEAR(mViewer.GetAmplitudeScale(), 0.0f, 1e-6f);
    for (int tick = 0; tick < 7; ++tick)
        mViewer.timerCallback(SampleWaveformViewer::kAppearanceTimer);
    EXPECT_NEAR(mViewer.GetIntroProgress(), 0.7f, 1e-5f);
    EXPECT_NEAR(mViewer.GetAmplitudeScale(), 1.013f, 1e-3f);
    for (int tick = 0; tick < 5 && mViewer.isTimerRunning(SampleWaveformViewer::kAppearanceTimer); ++tick)
        mViewer.timerCallback(SampleWaveformViewer::kAppearanceTimer);
    EXPECT_GE(mViewer.GetIntroProgress(), 1.0f);
    EXPECT_EQ(mViewer.GetAmplitudeScale(), 1.0f);
    EXPECT_FALSE(mViewer.isTimerRunning(SampleWaveformViewer::kAppearanceTimer));
}
