// The feedback tracer built by the edit controller's UI builder over real data
// parameters that the processor feeds: the run-length history and its window, the
// flat-window repaint skip, its slots and what it draws.
#include "BuiltPanelTestSupport.h"

#include "widgets/displays/FeedbackTracer.h"

#include <gmock/gmock.h>

#include <numeric>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::FeedbackTracer;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::HasSubstr;

Description TracerInstrument()
{
    Description description;
    description.mVst = "<param name=\"Plain\" defaultvalnorm=\"0\"/>";
    description.mInternal = "<param name=\"Three\" datasize=\"12\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Ten\" datasize=\"40\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Eight\" datasize=\"32\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Odd\" datasize=\"14\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Bytes\" datasize=\"2\" transmittedtoprocessor=\"0\"/>";
    return description;
}

class FeedbackTracerTest : public BuiltPanelTest
{
protected:
    FeedbackTracerTest() : BuiltPanelTest(TracerInstrument(), "tracer_gui.xml") {}

    FeedbackTracer& Tracer(const std::string& inParam, const std::string& inAttributes)
    {
        EXPECT_TRUE(BuildAfresh("<feedbacktracer title=\"T\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" " + inAttributes +
                                "><multiple_params param=\"" + inParam + "\" internal=\"1\"/></feedbacktracer>"))
            << mBuilder->GetLastError();
        auto* tracer = dynamic_cast<FeedbackTracer*>(mBuilder->GetComponent("T"));
        if (tracer == nullptr)
            throw std::runtime_error("no tracer built: " + mBuilder->GetLastError());
        return *tracer;
    }

    // What the processor reports for a data parameter.
    void Feed(const std::string& inName, const void* inBytes, std::uint32_t inSize)
    {
        ASSERT_TRUE(mPanel.ApplyParameterFromProcessor(inBytes, inSize, static_cast<std::int32_t>(Id(inName))));
    }
    void FeedFloats(const std::string& inName, const std::vector<float>& inValues)
    {
        Feed(inName, inValues.data(), static_cast<std::uint32_t>(inValues.size() * sizeof(float)));
    }

    static float Weights(const FeedbackTracer& inTracer)
    {
        float sum = 0.0f;
        for (const FeedbackTracer::Entry& entry : inTracer.GetHistory())
            sum += entry.mWeight;
        return sum;
    }

    template <typename Signature>
    static std::function<Signature> Slot(FeedbackTracer& ioTracer, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioTracer.GetSlot(inName, entry)) << inName;
        return boost::any_cast<std::function<Signature>>(entry.mValue);
    }
};
} // namespace

TEST_F(FeedbackTracerTest, AFirstBlockOfEqualValuesIsTheSeedAndOneRun)
{
    FeedbackTracer& tracer = Tracer("Three", "feedback-history-size=\"10\"");
    FeedFloats("Three", {0.7f, 0.7f, 0.7f});
    ASSERT_EQ(tracer.GetHistory().size(), 2u);
    EXPECT_FLOAT_EQ(tracer.GetHistory()[0].mWeight, 0.0f);
    EXPECT_FLOAT_EQ(tracer.GetHistory()[0].mValue, 0.7f);
    EXPECT_FLOAT_EQ(tracer.GetHistory()[1].mWeight, 3.0f);
    EXPECT_FLOAT_EQ(tracer.GetHistory()[1].mValue, 0.7f);
    EXPECT_EQ(tracer.GetFilledCount(), 3u);
}

TEST_F(FeedbackTracerTest, TheWindowKeepsItsSizeAndCutsInsideARunAlongItsLine)
{
    FeedbackTracer& tracer = Tracer("Ten", "feedback-history-size=\"100\"");
    // A ramp of 120 samples: sample i is i / 200.
    for (int block = 0; block < 12; ++block)
    {
        std::vector<float> values(10);
        std::iota(values.begin(), values.end(), float(block * 10));
        for (float& value : values)
            value /= 200.0f;
        FeedFloats("Ten", values);
    }
    EXPECT_EQ(tracer.GetFilledCount(), 100u);
    EXPECT_FLOAT_EQ(Weights(tracer), 100.0f);
    // Runs of a straight ramp hold up to eight samples each.
    EXPECT_LE(tracer.GetHistory().size(), 100u / 8u + 3u);
    // The window starts 20 samples in: between the seed and the first sample the
    // window holds the first value twice, so its left edge shows sample 19.
    const FeedbackTracer::Entry& oldest = tracer.GetHistory().front();
    EXPECT_FLOAT_EQ(oldest.mWeight, 0.0f);
    EXPECT_NEAR(oldest.mValue, 19.0f / 200.0f, 1e-5f);
    EXPECT_NEAR(tracer.GetHistory().back().mValue, 119.0f / 200.0f, 1e-6f);
}

TEST_F(FeedbackTracerTest, AFullFlatWindowIsDrawnOnceUntilSomethingChanges)
{
    FeedbackTracer& tracer = Tracer("Eight", "");
    EXPECT_EQ(tracer.GetHistorySize(), 32u) << "the data block's size in bytes";
    const std::vector<float> flat(8, 0.5f);
    for (int block = 0; block < 4; ++block)
        FeedFloats("Eight", flat);
    ASSERT_EQ(tracer.GetFilledCount(), 32u);
    const std::uint64_t drawn = tracer.GetRepaintRequests();
    FeedFloats("Eight", flat);
    FeedFloats("Eight", flat);
    EXPECT_EQ(tracer.GetRepaintRequests(), drawn);
    FeedFloats("Eight", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f});
    EXPECT_EQ(tracer.GetRepaintRequests(), drawn + 1);
    // A window that is flat again at another value is drawn once more.
    for (int block = 0; block < 5; ++block)
        FeedFloats("Eight", std::vector<float>(8, 0.25f));
    const std::uint64_t flatAgain = tracer.GetRepaintRequests();
    FeedFloats("Eight", std::vector<float>(8, 0.25f));
    EXPECT_EQ(tracer.GetRepaintRequests(), flatAgain);
}

TEST_F(FeedbackTracerTest, BytesAreReadAsFractionsOf255AndFloatBlocksAsWholeFloatsOnly)
{
    FeedbackTracer& bytes = Tracer("Bytes", "feedback-data-type=\"byte\" feedback-history-size=\"10\"");
    const std::uint8_t block[] = {0, 255};
    Feed("Bytes", block, 2);
    EXPECT_EQ(bytes.GetFilledCount(), 2u);
    EXPECT_FLOAT_EQ(bytes.GetHistory().front().mValue, 0.0f);
    EXPECT_FLOAT_EQ(bytes.GetHistory().back().mValue, 1.0f);

    FeedbackTracer& floats = Tracer("Odd", "feedback-history-size=\"10\"");
    std::uint8_t odd[14] = {};
    const float values[] = {0.1f, 0.2f, 0.3f};
    std::memcpy(odd, values, sizeof(values));
    odd[12] = 0xFF;
    odd[13] = 0xFF;
    Feed("Odd", odd, sizeof(odd));
    EXPECT_EQ(floats.GetFilledCount(), 3u);
    EXPECT_FLOAT_EQ(floats.GetHistory().back().mValue, 0.3f);
}

TEST_F(FeedbackTracerTest, HidingEmptiesTheHistoryAndShowingStartsFromAnEmptyWindow)
{
    FeedbackTracer& tracer = Tracer("Three", "feedback-history-size=\"10\"");
    FeedFloats("Three", {0.1f, 0.2f, 0.3f});
    const auto show = Slot<void(int)>(tracer, "ShowFeedback");
    show(0);
    EXPECT_FALSE(tracer.IsShown());
    EXPECT_TRUE(tracer.GetHistory().empty());
    EXPECT_EQ(tracer.GetFilledCount(), 0u);
    FeedFloats("Three", {0.4f, 0.5f, 0.6f});
    EXPECT_TRUE(tracer.GetHistory().empty()) << "a hidden tracer takes no samples";
    show(1);
    FeedFloats("Three", {0.7f, 0.7f, 0.7f});
    EXPECT_EQ(tracer.GetFilledCount(), 3u);
    EXPECT_FLOAT_EQ(tracer.GetHistory().front().mValue, 0.7f);

    // Bound to another parameter, the trace starts again from that parameter's block
    // (ten zeros).
    tracer.SetParamIdForIndexAndNotify(0, Id("Ten"));
    EXPECT_EQ(tracer.GetFilledCount(), 10u);
    EXPECT_FLOAT_EQ(Weights(tracer), 10.0f);
    for (const FeedbackTracer::Entry& entry : tracer.GetHistory())
        EXPECT_FLOAT_EQ(entry.mValue, 0.0f);

    Slot<void(int)>(tracer, "SetBipolar")(1);
    EXPECT_TRUE(tracer.GetLook().mBipolar);
    Slot<void(int)>(tracer, "SetUnipolar")(1);
    EXPECT_FALSE(tracer.GetLook().mBipolar);
    Slot<void(const std::string&)>(tracer, "SetFeedbackColor")("FF00FF00");
    EXPECT_EQ(tracer.GetLook().mFeedback.getARGB(), 0xFF00FF00u);
}

TEST_F(FeedbackTracerTest, TheTraceIsDrawnRightAlignedWithItsCentreLine)
{
    FeedbackTracer& tracer = Tracer("Ten", "feedback-history-size=\"20\" line-thickness=\"2\" pretty=\"0\" "
                                           "bipolar=\"1\" center-color=\"0xFF0000FF\"");
    EXPECT_FLOAT_EQ(tracer.GetLook().mLineThickness, 0.02f);
    FeedFloats("Ten", std::vector<float>(10, 1.0f));
    const juce::Image image = Paint(tracer);
    // The half-filled window is drawn on the right half only, at the top for 1.
    EXPECT_EQ(image.getPixelAt(75, 2), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(image.getPixelAt(25, 2).getAlpha(), 0);
    // The centre line of a bipolar trace, half-way down the inner height.
    EXPECT_EQ(image.getPixelAt(25, 25), juce::Colour(0xFF0000FFu));
    EXPECT_EQ(image.getPixelAt(25, 27).getAlpha(), 0);
}

TEST_F(FeedbackTracerTest, AnUnknownDataTypeStopsTheBuildAndAWindowlessTracerDrawsNoTrace)
{
    EXPECT_FALSE(BuildAfresh("<feedbacktracer title=\"T\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" "
                             "feedback-data-type=\"double\"><multiple_params param=\"Three\" internal=\"1\"/>"
                             "</feedbacktracer>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("feedbacktracer: feedback-data-type unknown: double"));

    FeedbackTracer& tracer = Tracer("Plain", "");
    EXPECT_EQ(tracer.GetHistorySize(), 0u);
    SetFromHost("Plain", 0.5f);
    EXPECT_TRUE(tracer.GetHistory().empty());
    const juce::Image image = Paint(tracer);
    EXPECT_EQ(image.getPixelAt(50, 25).getAlpha(), 0);
}
} // namespace Brevoni::WrapperLib::Testing
