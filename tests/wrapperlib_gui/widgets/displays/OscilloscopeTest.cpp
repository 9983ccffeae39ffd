// The oscilloscope built by the edit controller's UI builder over real data
// parameters, fed through a real feedback stream whose address the processor
// publishes: the window chosen from the sounding frequencies, the trigger, the texts,
// the silence skip, and the tap values it refuses; and the OpenGL elements built from
// their attributes.
#include "BuiltPanelTestSupport.h"

#include "BrevoniProcessor/SpinLockedSampleBuffer.h"
#include "widgets/tabs/BlurableComponent.h"
#include "widgets/displays/OpenGLOscilloscope.h"
#include "widgets/opengl/OpenGLSlider.h"
#include "widgets/displays/Oscilloscope.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Oscilloscope;
using testing::HasSubstr;

constexpr float kRate = 44100.0f;
constexpr std::int64_t kTick = 20'000'000;

Description ScopeInstrument()
{
    Description description;
    description.mVst = "<param name=\"Plain\" defaultvalnorm=\"0\"/>";
    description.mInternal = "<param name=\"Tap\" datasize=\"8\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Wide\" datasize=\"12\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Freqs\" datasize=\"16\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>";
    return description;
}

class OscilloscopeTest : public BuiltPanelTest
{
protected:
    OscilloscopeTest() : BuiltPanelTest(ScopeInstrument(), "scope_gui.xml")
    {
        mStream->SetSampleRate(kRate);
        // The trace is drawn only while it shows.
        mView.addToDesktop(0);
        mView.setVisible(true);
    }

    ~OscilloscopeTest() override { mView.removeFromDesktop(); }

    Oscilloscope& Scope(const std::string& inTap = "Tap", const std::string& inAttributes = "")
    {
        EXPECT_TRUE(BuildAfresh("<oscilloscope title=\"S\" x=\"0\" y=\"0\" w=\"100\" h=\"60\" " + inAttributes +
                                "><multiple_params param=\"" + inTap +
                                "\" internal=\"1\"/><multiple_params param=\"Freqs\" internal=\"1\"/></oscilloscope>"))
            << mBuilder->GetLastError();
        auto* scope = dynamic_cast<Oscilloscope*>(mBuilder->GetComponent("S"));
        if (scope == nullptr)
            throw std::runtime_error("no oscilloscope built: " + mBuilder->GetLastError());
        scope->SetClock([this] { return mNow; });
        return *scope;
    }

    // What the processor reports for a data parameter.
    void Feed(const std::string& inName, const void* inBytes, std::uint32_t inSize)
    {
        ASSERT_TRUE(mPanel.ApplyParameterFromProcessor(inBytes, inSize, static_cast<std::int32_t>(Id(inName))));
    }
    void Publish(const std::string& inName, std::uint64_t inAddress) { Feed(inName, &inAddress, sizeof(inAddress)); }
    void PublishStream() { Publish("Tap", reinterpret_cast<std::uintptr_t>(mStream.get())); }
    void SetFrequencies(const std::vector<float>& inFrequencies)
    {
        Feed("Freqs", inFrequencies.data(), std::uint32_t(inFrequencies.size() * sizeof(float)));
    }

    // One tick of the acquisition timer after the engine wrote a tick's samples.
    void Tick(Oscilloscope& ioScope, const std::function<float(std::uint64_t)>& inSignal)
    {
        std::vector<float> block(882);
        for (float& sample : block)
            sample = inSignal(mWritten++);
        mStream->Write(block.data(), block.size());
        mNow += kTick;
        ioScope.timerCallback();
    }

    static float Sine441(std::uint64_t inIndex)
    {
        return float(std::sin(2.0 * juce::MathConstants<double>::pi * double(inIndex % 100) / 100.0));
    }

    std::unique_ptr<SpinLockedSampleBuffer> mStream = std::make_unique<SpinLockedSampleBuffer>();
    std::int64_t mNow = 1'000'000'000;
    std::uint64_t mWritten = 0;
};

struct PeriodCase
{
    std::vector<float> mFrequencies;
    std::optional<float> mPeriod;
};
} // namespace

TEST(OscilloscopePeriodTest, TheWindowHoldsWholeCyclesOfEverySoundingFrequency)
{
    const std::vector<PeriodCase> cases = {
        {{100.0f, 200.0f}, 0.01f},           // the second divides the first
        {{440.0f, 441.0f}, 1.0f / 440.0f},   // the misfit lies within 5 %
        {{100.0f, 150.0f}, 0.07f},           // nine periods of 150 Hz added
        {{100.0f, 130.0f}, 0.0484615f},      // five periods of 130 Hz added
        {{100.0f, 101.0f}, 0.01f},           // within 5 % too
        {{10.0f}, 0.08f},                    // longer than the longest window
        {{0.0f, 0.0f, 0.0f}, std::nullopt},  // nothing sounds
        {{-50.0f, 0.0f}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const PeriodCase& test : cases)
    {
        const std::optional<float> period = Oscilloscope::PeriodOfFrequencies(test.mFrequencies);
        ASSERT_EQ(period.has_value(), test.mPeriod.has_value()) << testing::PrintToString(test.mFrequencies);
        if (period.has_value())
            EXPECT_NEAR(*period, *test.mPeriod, 1e-6f) << testing::PrintToString(test.mFrequencies);
    }
}

TEST(OscilloscopeTriggerTest, TheWindowStartsOnTheCrossingOfZeroOrOfTheSignalsMiddle)
{
    struct TriggerCase
    {
        std::vector<float> mHistory;
        std::uint64_t mSearchStart;
        float mPosition;
    };
    const std::vector<TriggerCase> cases = {
        {{0.8f, 0.6f, 0.2f, 0.4f, 0.6f, 0.8f}, 0, 3.5f},        // rising through 0.5
        {{-0.2f, -0.4f, -0.6f, -0.8f, -0.6f}, 0, 1.5f},         // falling through -0.5
        {{-0.5f, 0.5f, -0.5f, 0.5f}, 0, 0.5f},                  // rising through zero
        {{-0.5f, 0.5f, -0.5f, 0.5f}, 1, 2.5f},                  // from the search start on
        {{0.1f, 0.2f, 0.3f, 0.4f}, 0, 1.5f},                    // rising through 0.25
        {{0.4f, 0.3f, 0.2f, 0.1f}, 0, 0.0f},                    // no rising crossing: from the start
        {{0.3f, 0.3f, 0.3f}, 0, 0.0f},
        {{0.0f, 0.0f, 0.0f}, 0, 0.0f},                          // silence
    };
    for (const TriggerCase& test : cases)
        EXPECT_NEAR(Oscilloscope::FindTriggerPosition(test.mHistory, test.mSearchStart), test.mPosition, 1e-5f)
            << testing::PrintToString(test.mHistory);
}

TEST_F(OscilloscopeTest, ASecondParameterWithoutDataOrAMissingOneIsABuildError)
{
    EXPECT_FALSE(BuildAfresh("<oscilloscope title=\"S\" x=\"0\" y=\"0\" w=\"100\" h=\"60\">"
                             "<multiple_params param=\"Tap\" internal=\"1\"/><multiple_params param=\"Plain\"/>"
                             "</oscilloscope>"));
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr("[Oscilloscope] Paremeter used for frequencies data is not a data."));
    EXPECT_FALSE(BuildAfresh("<oscilloscope title=\"S\" x=\"0\" y=\"0\" w=\"100\" h=\"60\">"
                             "<multiple_params param=\"Tap\" internal=\"1\"/></oscilloscope>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("needs two parameters"));
}

TEST_F(OscilloscopeTest, AStreamAt44100HzWithoutFrequenciesShowsTheDefaultWindow)
{
    Oscilloscope& scope = Scope("Tap", "zoom=\"2.5\"");
    EXPECT_FLOAT_EQ(scope.GetZoom(), 2.5f);
    EXPECT_EQ(scope.GetFrequencies().size(), 4u) << "the block's size in floats";
    EXPECT_TRUE(scope.GetInitTimer().isTimerRunning()) << "polls until the tap is published";
    PublishStream();
    ASSERT_TRUE(scope.IsBound());
    EXPECT_FALSE(scope.GetInitTimer().isTimerRunning());
    EXPECT_TRUE(scope.isTimerRunning());
    EXPECT_EQ(scope.GetSampleRateText(), "Sample rate : 44100.000000 Hz");
    EXPECT_EQ(scope.GetPeriodText(), "Period : 0.020000 s");
    EXPECT_EQ(scope.GetSamplesPerPeriod(), 882);
}

TEST_F(OscilloscopeTest, ASteadyNoteIsShownAtTheSamePhaseFrameAfterFrame)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    SetFrequencies({441.0f, 0.0f, 0.0f, 0.0f});
    std::vector<std::vector<float>> frames;
    for (int tick = 0; tick < 12; ++tick)
    {
        const int drawn = scope.GetDrawnFrames();
        Tick(scope, Sine441);
        if (scope.GetDrawnFrames() > drawn)
            frames.push_back(scope.GetDisplayValues());
    }
    EXPECT_NEAR(scope.GetPeriod(), 1.0f / 441.0f, 1e-6f);
    ASSERT_GE(frames.size(), 3u);
    ASSERT_EQ(frames.front().size(), 100u) << "one value per column";
    for (std::size_t frame = 1; frame < frames.size(); ++frame)
        for (std::size_t column = 0; column < frames[frame].size(); ++column)
            ASSERT_NEAR(frames[frame][column], frames[0][column], 1e-3f) << "frame " << frame << " column " << column;
    // The window starts on the rising zero crossing and shows one whole cycle.
    EXPECT_NEAR(frames[0][0], 0.0f, 0.02f);
    EXPECT_GT(frames[0][25], 0.9f);
    EXPECT_LT(frames[0][75], -0.9f);
}

TEST_F(OscilloscopeTest, SilenceIsDrawnOnceUntilTheScopeIsShownAgain)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    const auto silence = [](std::uint64_t) { return 0.0f; };
    for (int tick = 0; tick < 8; ++tick)
        Tick(scope, silence);
    EXPECT_EQ(scope.GetDrawnFrames(), 1);

    scope.setVisible(false);
    for (int tick = 0; tick < 3; ++tick)
        Tick(scope, silence);
    EXPECT_EQ(scope.GetDrawnFrames(), 1) << "hidden, it only consumes";
    EXPECT_LE(scope.GetHistory().size(), 3u * 882u) << "what was shown is dropped";
    scope.setVisible(true);
    for (int tick = 0; tick < 3; ++tick)
        Tick(scope, silence);
    EXPECT_EQ(scope.GetDrawnFrames(), 2);
}

// A closed editor or a hidden page wakes no timer for the scope; shown again, it reads
// what the tap brings from then on, not what the tap kept while nobody looked.
TEST_F(OscilloscopeTest, AScopeThatIsNotShownSleepsAndShowsWhatComesAfterItShowsAgain)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    Tick(scope, Sine441);
    for (const bool byClosingTheEditor : {true, false})
    {
        if (byClosingTheEditor)
            mView.removeFromDesktop();
        else
            scope.setVisible(false);
        Tick(scope, Sine441);
        EXPECT_FALSE(scope.isTimerRunning()) << byClosingTheEditor;
        const std::vector<float> stale(mStream->GetSampleCapacity(), 0.75f);
        mStream->Write(stale.data(), stale.size());
        mNow += 10 * kTick;

        if (byClosingTheEditor)
            mView.addToDesktop(0);
        else
            scope.setVisible(true);
        ASSERT_TRUE(scope.isTimerRunning()) << byClosingTheEditor;
        EXPECT_EQ(scope.getTimerInterval(), Oscilloscope::kReadIntervalMs);
        Tick(scope, Sine441);
        EXPECT_EQ(scope.GetHistory().size(), 882u) << byClosingTheEditor;
        EXPECT_EQ(std::count(scope.GetHistory().begin(), scope.GetHistory().end(), 0.75f), 0) << byClosingTheEditor;
    }
}

// While no block runs the tap brings nothing: the reads thin out, and the first samples
// bring the full pace back.
TEST_F(OscilloscopeTest, ATapThatBringsNothingIsReadLessOftenUntilSamplesCome)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    for (int tick = 1; tick < Oscilloscope::kQuietReadsBeforeSlowing; ++tick)
    {
        mNow += kTick;
        scope.timerCallback();
    }
    EXPECT_EQ(scope.getTimerInterval(), Oscilloscope::kReadIntervalMs);
    mNow += kTick;
    scope.timerCallback();
    EXPECT_EQ(scope.getTimerInterval(), Oscilloscope::kQuietReadIntervalMs);

    Tick(scope, Sine441);
    EXPECT_EQ(scope.getTimerInterval(), Oscilloscope::kReadIntervalMs);
    EXPECT_EQ(scope.GetHistory().size(), 882u);
}

// Past 2.15 s a 32-bit count of nanoseconds wraps negative and nothing would be read
// again; what is due is read, up to what the ring holds.
TEST_F(OscilloscopeTest, ALongPauseReadsWhatTheRingHolds)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    const std::vector<float> full(mStream->GetSampleCapacity(), 0.25f);
    ASSERT_EQ(mStream->Write(full.data(), full.size()), full.size());
    mNow += 3'000'000'000;
    scope.timerCallback();
    EXPECT_EQ(scope.GetHistory().size(), full.size());
}

TEST_F(OscilloscopeTest, ABlockShorterThanTheFrequenciesGivesWhatItHas)
{
    Oscilloscope& scope = Scope();
    SetFrequencies({100.0f, 200.0f, 300.0f, 400.0f});
    SetFrequencies({150.0f});
    EXPECT_THAT(scope.GetFrequencies(), testing::ElementsAre(150.0f, 0.0f, 0.0f, 0.0f));
}

// A window shorter than two samples would leave nothing to interpolate and divide by
// zero when the next trigger search is placed.
TEST_F(OscilloscopeTest, AFrequencyAboveTheSampleRateStillGivesAWindowOfTwoSamples)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    SetFrequencies({30000.0f});
    const auto alternating = [](std::uint64_t inIndex) { return inIndex % 2 == 0 ? 0.5f : -0.5f; };
    for (int tick = 0; tick < 3; ++tick)
        Tick(scope, alternating);
    EXPECT_EQ(scope.GetSamplesPerPeriod(), 2);
    EXPECT_GT(scope.GetDrawnFrames(), 0);
}

// The block's bytes are never dereferenced: only an address the processor's streams
// registered binds, and a value from elsewhere leaves a live binding alone.
TEST_F(OscilloscopeTest, OnlyAPublishedLiveStreamBinds)
{
    Oscilloscope& wide = Scope("Wide");
    const std::vector<std::uint8_t> twelve(12, 0);
    Feed("Wide", twelve.data(), 12);
    EXPECT_FALSE(wide.IsBound()) << "not exactly 8 bytes";
    EXPECT_TRUE(wide.GetInitTimer().isTimerRunning());

    Oscilloscope& scope = Scope();
    Publish("Tap", 0);
    EXPECT_FALSE(scope.IsBound()) << "a null address";
    Publish("Tap", 0x12345678u);
    EXPECT_FALSE(scope.IsBound()) << "an address that names no stream";
    EXPECT_TRUE(scope.GetInitTimer().isTimerRunning());

    PublishStream();
    ASSERT_TRUE(scope.IsBound());
    Publish("Tap", 0x12345678u);
    EXPECT_TRUE(scope.IsBound()) << "a stale address from a preset changes nothing";
    Tick(scope, Sine441);
    EXPECT_EQ(scope.GetHistory().size(), 882u);
}

TEST_F(OscilloscopeTest, AStreamTheProcessorRemovesIsDroppedAndThePollGoesOn)
{
    Oscilloscope& scope = Scope();
    PublishStream();
    ASSERT_TRUE(scope.IsBound());
    mStream.reset();
    mNow += kTick;
    scope.timerCallback();
    EXPECT_FALSE(scope.IsBound());
    EXPECT_FALSE(scope.isTimerRunning());
    EXPECT_TRUE(scope.GetInitTimer().isTimerRunning());
    EXPECT_TRUE(scope.GetHistory().empty());

    mStream = std::make_unique<SpinLockedSampleBuffer>();
    mStream->SetSampleRate(48000.0f);
    PublishStream();
    EXPECT_TRUE(scope.IsBound());
    EXPECT_EQ(scope.GetSampleRateText(), "Sample rate : 48000.000000 Hz");
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(OscilloscopeTest, TheOpenGLElementsBuildFromTheirAttributes)
{
    ASSERT_TRUE(BuildAfresh(
        "<opengl_oscilloscope title=\"G\" x=\"0\" y=\"0\" w=\"100\" h=\"60\" zoom=\"3\">"
        "<multiple_params param=\"Tap\" internal=\"1\"/><multiple_params param=\"Freqs\" internal=\"1\"/>"
        "</opengl_oscilloscope>"
        "<opengl_knob title=\"K\" x=\"0\" y=\"100\" w=\"64\" h=\"64\" param=\"Plain\" disc_color=\"FF102030\""
        " bipolar=\"ONE-1\"/>"
        "<opengl_knob title=\"B\" x=\"100\" y=\"100\" w=\"64\" h=\"64\" param=\"Plain\" bipolar=\"ONE*2\"/>"
        "<blurable-component title=\"Blur\" x=\"200\" y=\"0\" w=\"100\" h=\"100\"/>",
        "<constants><double name=\"ONE\" value=\"1\"/></constants>"))
        << mBuilder->GetLastError();
    auto& scope = Get<JuceBrevoniLib::OpenGLOscilloscope>("G");
    EXPECT_TRUE(scope.IsOpenGLRendered());
    EXPECT_FLOAT_EQ(scope.GetZoom(), 3.0f);
    auto& knob = Get<JuceBrevoniLib::OpenGLSlider>("K");
    EXPECT_TRUE(knob.IsOpenGLRendered());
    EXPECT_EQ(knob.mDiscColour.getARGB(), 0xFF102030u);
    EXPECT_FALSE(knob.mBipolar) << "an expression that evaluates to 0";
    EXPECT_TRUE(Get<JuceBrevoniLib::OpenGLSlider>("B").mBipolar);
    EXPECT_TRUE(Get<JuceBrevoniLib::BlurableComponent>("Blur").IsOpenGLRendered());

    SetFromHost("Plain", 0.75f);
    EXPECT_FLOAT_EQ(knob.GetKnobFrame().mPosition, 0.75f) << "the pass draws what the parameter says";
}
} // namespace Brevoni::WrapperLib::Testing
