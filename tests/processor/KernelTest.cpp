#include "processor/kernel/TarsineKernel.h"
#include "processor/kernel/SoftwareKernelListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tarsine;

namespace
{
struct Report
{
    std::string mKind;
    int mProgram;
    int mPosition;
    int mIndex;
    int mDisplayKind;
    float mValue;
    std::int32_t mTag;
    std::vector<std::uint8_t> mPayload;
};

class RecordingListener : public SoftwareKernelListener
{
public:
    void OnKernelNotification(int inProgramNumber, int inModulePosition, int inSubIndex, const void* inPayload,
                              int inPayloadSize) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inPayload);
        mReports.push_back({"notification", inProgramNumber, inModulePosition, inSubIndex, 0, 0.0f, 0,
                            std::vector<std::uint8_t>(bytes, bytes + inPayloadSize)});
    }
    void OnParameterDisplay(int inProgramNumber, int inModulePosition, int inParameterIndex, int inDisplayKind,
                            float inDisplayValue, std::int32_t inTag) override
    {
        mReports.push_back(
            {"display", inProgramNumber, inModulePosition, inParameterIndex, inDisplayKind, inDisplayValue, inTag, {}});
    }

    std::vector<Report> mReports;
};

class Kernel : public ::testing::Test
{
protected:
    Kernel()
    {
        mKernel->Init();
        mKernel->AddListener(&mListener);
    }
    ~Kernel() override { mKernel->RemoveListener(&mListener); }

    void RenderBlock()
    {
        float left[32];
        float right[32];
        float* channels[2] = {left, right};
        mKernel->Process(2, channels, 32);
    }

    std::uint8_t* PostDisplay(std::uint8_t inTypeByte, int inSize = SoftwareKernel::kParameterDisplayEventSize)
    {
        std::uint8_t* record = mKernel->AllocateEvent(inSize);
        if (record != nullptr)
            record[0] = inTypeByte;
        return record;
    }

    std::unique_ptr<SoftwareKernel> mKernel = std::make_unique<TarsineKernel>();
    RecordingListener mListener;
};
} // namespace

TEST_F(Kernel, InitPointsTheContextAtTheKernel)
{
    EngineContext& context = mKernel->GetContext();
    EXPECT_EQ(context.mKernel, mKernel.get());
    EXPECT_EQ(context.mBlockBuffers, &mKernel->GetBlockBuffers());
    EXPECT_EQ(context.mSampleRate, 44100.0f);
    EXPECT_EQ(context.mTempo, 120.0f);
    EXPECT_EQ(context.mPositionVariation[40], 0.4797f);
    EXPECT_EQ(context.mVoiceVariation[3], 0.5458f);
    EXPECT_GT(context.mCounterFrequency, 0);

    mKernel->SetSampleRate(48000.0);
    EXPECT_EQ(context.mSampleRate, 48000.0f);
    EXPECT_EQ(context.mInverseSampleRate, static_cast<float>(1.0 / 48000.0));
    EXPECT_EQ(context.mDoubleSampleRate, 96000.0f);
    EXPECT_EQ(context.mSamplesPerMillisecond, 48.0f);
    EXPECT_EQ(context.mBlockDuration, static_cast<float>(32.0 / 48000.0));
    EXPECT_EQ(context.mBlockSize, 32.0f);
    EXPECT_EQ(context.mInverseBlockSize, 0.03125f);

    const std::int64_t before = context.mBlockStartTime;
    RenderBlock();
    EXPECT_GE(context.mBlockStartTime, before);
}

TEST_F(Kernel, ClearsEveryChannelAndTonesOnlyTheFirstTwo)
{
    std::vector<std::vector<float>> buffers(4, std::vector<float>(32, 5.0f));
    float* channels[4] = {buffers[0].data(), buffers[1].data(), buffers[2].data(), nullptr};
    mKernel->Process(4, channels, 32);
    for (int channel = 0; channel < 3; ++channel)
        for (float sample : buffers[channel])
            EXPECT_EQ(sample, 0.0f);
    EXPECT_EQ(buffers[3][0], 5.0f);

    mKernel->SetTestTone(true);
    channels[3] = buffers[3].data();
    mKernel->Process(4, channels, 32);
    EXPECT_EQ(buffers[0], buffers[1]);
    float loudest = 0.0f;
    for (float sample : buffers[0])
        loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 0.0f);
    for (int channel = 2; channel < 4; ++channel)
        for (float sample : buffers[channel])
            EXPECT_EQ(sample, 0.0f);
}

TEST_F(Kernel, EventsReachListenersOnlyAfterTheBlock)
{
    std::uint8_t* display = PostDisplay(SoftwareKernel::kParameterDisplayEvent);
    ASSERT_NE(display, nullptr);
    // Program 1, voice filter 1 (group 0, type 4, instance 1), parameter 7,
    // display kind 1, tag 0x00020003, value 1234.5.
    const std::uint8_t header[] = {19, 1, 0, 4, 1, 7, 1, 0, 0x03, 0x00, 0x02, 0x00};
    std::memcpy(display, header, sizeof(header));
    const float value = 1234.5f;
    std::memcpy(display + 12, &value, sizeof(value));

    std::uint8_t* note = mKernel->AllocateEvent(SoftwareKernel::kArpeggiatorNoteEventSize);
    ASSERT_NE(note, nullptr);
    const std::uint8_t noteBytes[] = {18, 0x93, 60, 100};
    std::memcpy(note, noteBytes, sizeof(noteBytes));

    auto* payload = static_cast<std::uint8_t*>(mKernel->PostNotification(2, 1, 42, 0, 3, 3));
    ASSERT_NE(payload, nullptr);
    payload[0] = 'a';
    payload[1] = 'b';
    payload[2] = 'c';

    mKernel->ConsumeEvents();
    EXPECT_TRUE(mListener.mReports.empty());

    RenderBlock();
    mKernel->ConsumeEvents();
    ASSERT_EQ(mListener.mReports.size(), 3u);
    const Report& shown = mListener.mReports[0];
    EXPECT_EQ(shown.mKind, "display");
    EXPECT_EQ(shown.mProgram, 1);
    EXPECT_EQ(shown.mPosition, 5);
    EXPECT_EQ(shown.mIndex, 7);
    EXPECT_EQ(shown.mDisplayKind, 1);
    EXPECT_EQ(shown.mValue, 1234.5f);
    EXPECT_EQ(shown.mTag, 0x00020003);

    const Report& arpeggiated = mListener.mReports[1];
    EXPECT_EQ(arpeggiated.mKind, "notification");
    EXPECT_EQ(arpeggiated.mProgram, 0);
    EXPECT_EQ(arpeggiated.mPosition, 40);
    EXPECT_EQ(arpeggiated.mIndex, 0);
    EXPECT_EQ(arpeggiated.mPayload, (std::vector<std::uint8_t>{60, 0x90}));

    const Report& notified = mListener.mReports[2];
    EXPECT_EQ(notified.mProgram, 2);
    EXPECT_EQ(notified.mPosition, 25);
    EXPECT_EQ(notified.mIndex, 3);
    EXPECT_EQ(notified.mPayload, (std::vector<std::uint8_t>{'a', 'b', 'c'}));

    mListener.mReports.clear();
    RenderBlock();
    mKernel->ConsumeEvents();
    EXPECT_TRUE(mListener.mReports.empty());
}

TEST_F(Kernel, UnknownEventsAreReportedAndSkipped)
{
    PostDisplay(77, 4);
    PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 4);
    RenderBlock();
    ::testing::internal::CaptureStdout();
    mKernel->ConsumeEvents();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unknown kernel message : 77\n");
    EXPECT_EQ(mListener.mReports.size(), 1u);
}

TEST_F(Kernel, EventRingWrapsARecordThatWouldEndAtItsEnd)
{
    std::uint8_t* first = PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 2000);
    ASSERT_NE(first, nullptr);
    RenderBlock();
    mKernel->ConsumeEvents();
    ASSERT_EQ(mListener.mReports.size(), 1u);

    // 2000 + 48 would end exactly at byte 2048, so the record starts over.
    std::uint8_t* wrapped = PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 48);
    EXPECT_EQ(wrapped, first);
    std::uint8_t* next = PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 4);
    EXPECT_EQ(next, first + 48);
    RenderBlock();
    mKernel->ConsumeEvents();
    EXPECT_EQ(mListener.mReports.size(), 3u);

    // The wrap marker moved the reader back to the start, so the ring is
    // usable again up to the end.
    EXPECT_EQ(PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 1990), first + 52);
}

TEST_F(Kernel, FullRingLosesRecordsButStaysInStep)
{
    int accepted = 0;
    while (PostDisplay(SoftwareKernel::kParameterDisplayEvent) != nullptr)
        ++accepted;
    // The ring keeps one byte free so that full and empty differ.
    EXPECT_EQ(accepted, 2047 / 16);
    EXPECT_EQ(mKernel->AllocateEvent(0), nullptr);
    EXPECT_EQ(mKernel->AllocateEvent(4096), nullptr);
    EXPECT_EQ(mKernel->PostNotification(0, 1, 42, 0, 0, 70000), nullptr);
    RenderBlock();
    mKernel->ConsumeEvents();
    EXPECT_EQ(static_cast<int>(mListener.mReports.size()), accepted);
    for (const Report& report : mListener.mReports)
        EXPECT_EQ(report.mKind, "display");
}

TEST_F(Kernel, FullSizeQueueRefusesRecordsInsteadOfLosingTrack)
{
    // 4-byte records fill the 255 usable size slots before the ring.
    int accepted = 0;
    while (PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 4) != nullptr)
        ++accepted;
    EXPECT_EQ(accepted, 255);
    RenderBlock();
    mKernel->ConsumeEvents();
    EXPECT_EQ(static_cast<int>(mListener.mReports.size()), accepted);
    for (const Report& report : mListener.mReports)
        EXPECT_EQ(report.mKind, "notification");

    mListener.mReports.clear();
    std::uint8_t* display = PostDisplay(SoftwareKernel::kParameterDisplayEvent);
    ASSERT_NE(display, nullptr);
    display[2] = 1;
    display[3] = 8;
    RenderBlock();
    mKernel->ConsumeEvents();
    ASSERT_EQ(mListener.mReports.size(), 1u);
    EXPECT_EQ(mListener.mReports[0].mPosition, 23);
}

TEST_F(Kernel, UnconsumedSizesWaitForTheNextCollection)
{
    // Two blocks' worth of records without a collection in between.
    for (int block = 0; block < 2; ++block)
    {
        for (int record = 0; record < 200; ++record)
            ASSERT_NE(PostDisplay(SoftwareKernel::kArpeggiatorNoteEvent, 4), nullptr);
        RenderBlock();
    }
    mKernel->ConsumeEvents();
    EXPECT_EQ(mListener.mReports.size(), 255u);
    RenderBlock();
    mKernel->ConsumeEvents();
    EXPECT_EQ(mListener.mReports.size(), 400u);
}
