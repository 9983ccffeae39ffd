// The sample markers over stub parameters: their order under drags and parameter
// values, hovering on zoomed positions, the description with a waveform beside them,
// and what the OpenGL pass draws.
#include "BuilderTestSupport.h"
#include "GuiTestSupport.h"
#include "OpenGLTestSupport.h"
#include "SampleViewTestSupport.h"
#include "ScreenCapture.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/smart/ViewComp.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/sampleviews/SampleMarker.h"
#include "widgets/sampleviews/SampleWaveformViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using DeclarativeUI::SmartComponent;

namespace
{
// Parameter ids 1..7 play the roles in their order.
enum Id : std::uint32_t
{
    kStartId = 1,
    kEndId,
    kActiveId,
    kLoopStartId,
    kLoopEndId,
    kTuneId,
    kFeedbackId,
};

juce::MouseEvent MouseAt(juce::Component& ioComponent, float inX, float inY)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {inX, inY},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &ioComponent, &ioComponent, now, {inX, inY}, now, 1, false);
}

template <typename Signature, typename... Args>
void CallSlot(SmartComponent& ioOwner, const std::string& inName, Args... inArgs)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

// The stored positions of a sample played whole, where the markers start: the marker
// takes the stored values before it keeps them in order.
template <typename Generator>
void StoreWholeSample(Generator& ioGenerator)
{
    ioGenerator.mParameters[kEndId].mStub.mValue = 1.0f;
    ioGenerator.mParameters[kLoopEndId].mStub.mValue = 1.0f;
}

std::array<std::int32_t, SampleMarker::kParamRoleCount> AllRoles()
{
    return {0, 1, 2, 3, 4, 5, 6};
}

class SampleMarkerTest : public TestSupport::InterfaceTest
{
protected:
    SampleMarkerTest()
    {
        StoreWholeSample(mGenerator);
        mMarker.setBounds(0, 0, 200, 100);
        mMarker.UpdateChildrenBounds();
    }

    std::vector<float>& Writes(std::uint32_t inId) { return mGenerator.mParameters[inId].mStub.mWrites; }

    // The parameter takes the value and tells the marker, as the edit controller would.
    void Notify(std::uint32_t inId, float inValue)
    {
        mGenerator.mParameters[inId].mStub.mValue = inValue;
        mMarker.ParamChanged(inId);
    }

    // Hovers the marker's handle, then drags to inX.
    void Drag(int inRole, float inX)
    {
        const bool pointsRight = inRole == SampleMarker::kSampleStart || inRole == SampleMarker::kLoopStart;
        const float x = mMarker.ToScreen(mMarker.GetPosition(inRole)) + (pointsRight ? 1.0f : -1.0f);
        const bool top = inRole == SampleMarker::kSampleStart || inRole == SampleMarker::kSampleEnd;
        mMarker.mouseMove(MouseAt(mMarker, x, top ? 5.0f : 95.0f));
        ASSERT_EQ(mMarker.GetHoveredMarker(), inRole);
        mMarker.mouseDrag(MouseAt(mMarker, inX, 50.0f));
    }

    TestSupport::DataGenerator mGenerator;
    SampleMarker mMarker{"Marker", &mGenerator, {kStartId, kEndId, kActiveId, kLoopStartId, kLoopEndId, kTuneId, kFeedbackId},
                         AllRoles()};
};

// ---- Order of the markers ----

TEST_F(SampleMarkerTest, SampleStartDraggedPastTheEndStopsThereAndPushesTheLoop)
{
    Notify(kEndId, 0.6f);
    Writes(kLoopEndId).clear();
    Drag(SampleMarker::kSampleStart, 180.0f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kSampleStart), 0.6f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.6f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopEnd), 0.6f);
    // One write of the dragged marker per drag event, one for each marker pushed.
    EXPECT_EQ(Writes(kStartId), std::vector<float>{0.6f});
    EXPECT_EQ(Writes(kLoopStartId), std::vector<float>{0.6f});
    EXPECT_TRUE(Writes(kLoopEndId).empty());

    mMarker.mouseDrag(MouseAt(mMarker, 180.0f, 50.0f));
    EXPECT_EQ(Writes(kStartId), (std::vector<float>{0.6f, 0.6f}));
    EXPECT_EQ(Writes(kLoopStartId).size(), 1u);
}

TEST_F(SampleMarkerTest, TheMinimumLoopKeepsDraggedLoopMarkersApart)
{
    mMarker.SetMinLoopLength(1000);
    CallSlot<void(int)>(mMarker, "SampleLength", 100000);
    EXPECT_FLOAT_EQ(mMarker.GetMinLoopFraction(), 0.01f);
    Notify(kLoopStartId, 0.4f);
    Notify(kLoopEndId, 0.5f);

    Drag(SampleMarker::kLoopEnd, 20.0f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopEnd), 0.41f);
    Notify(kLoopEndId, 0.5f);
    Drag(SampleMarker::kLoopStart, 190.0f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.49f);

    CallSlot<void(int)>(mMarker, "SampleLength", 0);
    EXPECT_FLOAT_EQ(mMarker.GetMinLoopFraction(), 1000.0f);
}

// Where the limits cross, a drag keeps the minimum loop and a value the played range.
TEST_F(SampleMarkerTest, CrossedLimitsResolveDifferentlyForDragsAndValues)
{
    mMarker.SetMinLoopLength(1000);
    CallSlot<void(int)>(mMarker, "SampleLength", 100000);
    CallSlot<void(int)>(mMarker, "LockUpdate", 1);
    Notify(kStartId, 0.5f);
    Notify(kLoopEndId, 0.3f);
    CallSlot<void(int)>(mMarker, "LockUpdate", 0);

    Drag(SampleMarker::kLoopStart, 0.0f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.29f);
    mMarker.SetMarkerFromParameter(kLoopStartId, 0.2f, false);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.5f);
    EXPECT_FLOAT_EQ(Writes(kLoopStartId).back(), 0.5f);
}

TEST_F(SampleMarkerTest, AValueIsConstrainedAndWrittenBackOnlyWhenItChangedOrIsForced)
{
    Notify(kEndId, 0.8f);
    EXPECT_TRUE(Writes(kEndId).empty());
    // Loop end pulled down with the end; its own notification is not replayed.
    EXPECT_EQ(Writes(kLoopEndId), std::vector<float>{0.8f});
    Notify(kLoopStartId, 0.9f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.8f);
    EXPECT_EQ(Writes(kLoopStartId), std::vector<float>{0.8f});

    // A double click on a hovered marker writes its value back even when unchanged.
    Writes(kEndId).clear();
    CallSlot<void()>(mMarker, "TrimEndHover");
    mMarker.mouseDoubleClick(MouseAt(mMarker, 160.0f, 50.0f));
    EXPECT_EQ(Writes(kEndId), std::vector<float>{0.8f});

    // While locked, a value only moves its marker.
    Writes(kLoopStartId).clear();
    CallSlot<void(int)>(mMarker, "LockUpdate", 1);
    Notify(kLoopStartId, 0.95f);
    EXPECT_FLOAT_EQ(mMarker.GetPosition(SampleMarker::kLoopStart), 0.95f);
    EXPECT_TRUE(Writes(kLoopStartId).empty());
}

TEST_F(SampleMarkerTest, AMarkerWithoutParameterMovesWithoutWriting)
{
    std::array<std::int32_t, SampleMarker::kParamRoleCount> roles;
    roles.fill(-1);
    roles[SampleMarker::kSampleStartParam] = 0;
    SampleMarker marker("Marker", &mGenerator, {kStartId}, roles);
    marker.setBounds(0, 0, 200, 100);
    marker.UpdateChildrenBounds();
    CallSlot<void()>(marker, "TrimStartHover");
    marker.mouseDrag(MouseAt(marker, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(marker.GetPosition(SampleMarker::kLoopStart), 0.5f);
    EXPECT_EQ(Writes(kStartId), std::vector<float>{0.5f});
    EXPECT_TRUE(Writes(kLoopStartId).empty());
    // Nor does a notification for a parameter of no role change anything.
    marker.ParamChanged(kLoopEndId);
    EXPECT_FLOAT_EQ(marker.GetPosition(SampleMarker::kLoopEnd), 1.0f);
}

// ---- Hovering ----

TEST_F(SampleMarkerTest, HoveringFollowsTheZoomAndCoincidingMarkersKeepTheirOrder)
{
    Notify(kEndId, 0.625f);
    CallSlot<void(double, double)>(mMarker, "NewZoom", 0.25, 0.5);
    EXPECT_FLOAT_EQ(mMarker.ToScreen(0.625f), 100.0f);
    // Sample end and loop end coincide: the first of them in the array.
    mMarker.mouseMove(MouseAt(mMarker, 104.0f, 50.0f));
    EXPECT_EQ(mMarker.GetHoveredMarker(), SampleMarker::kSampleEnd);
    // On the loop end's handle, its triangle decides.
    mMarker.mouseMove(MouseAt(mMarker, 98.0f, 98.0f));
    EXPECT_EQ(mMarker.GetHoveredMarker(), SampleMarker::kLoopEnd);
    // Farther than half the handle ratio of the width: none.
    mMarker.mouseMove(MouseAt(mMarker, 140.0f, 50.0f));
    EXPECT_EQ(mMarker.GetHoveredMarker(), SampleMarker::kNoMarker);
    mMarker.mouseDrag(MouseAt(mMarker, 10.0f, 50.0f));
    EXPECT_TRUE(Writes(kStartId).empty());

    // A width that is not a positive number is ignored; the start stays in the sample.
    CallSlot<void(double, double)>(mMarker, "NewZoom", 0.0, 0.2);
    EXPECT_FLOAT_EQ(mMarker.ToScreen(0.625f), 100.0f);
    CallSlot<void(double, double)>(mMarker, "NewZoom", 0.5, -1.0);
    EXPECT_FLOAT_EQ(mMarker.ToScreen(0.25f), 100.0f);
}
} // namespace

// ---- The description ----

namespace
{
class SampleViewBuilder : public TestSupport::WiredBuilder
{
public:
    SampleViewBuilder(TestSupport::NoPresetManager* inPresets, TestSupport::MidiTableStub* inMidi, SmartComponent* inRoot,
                      TestSupport::DataGenerator& ioGenerator)
        : WiredBuilder(inPresets, inMidi, inRoot, 0), mGenerator(ioGenerator)
    {
    }
    DeclarativeUI::IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent* inOwner,
                                                                   DeclarativeUI::IViewControlled* inView) override
    {
        return mGenerator.CreateParameterController(inId, inOwner, inView);
    }

private:
    TestSupport::DataGenerator& mGenerator;
};

class SampleViewDescriptionTest : public TestSupport::BuilderTest
{
protected:
    bool BuildMarker(const std::string& inParams, const std::string& inAttributes = "")
    {
        const std::filesystem::path path = mScratch.Folder() + "sample_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="400" h="300">
            <samplewaveformviewer title="Viewer" x="0" y="0" w="200" h="100" param="9" curve-color="0xFF00FF00"/>
            <samplemarker title="Marker" x="0" y="0" w="200" h="100" )"
                            << inAttributes << ">" << inParams << R"(</samplemarker></components><actions>
            <connect title="zoom" src="Viewer" signal="ZoomChanged" slot="NewZoom" dest="Marker"/>
            <connect title="length" src="Viewer" signal="SampleLength" slot="SampleLength" dest="Marker"/>
            </actions></rootnode>)";
        Reset();
        mBuilder = std::make_unique<SampleViewBuilder>(&mPresets, &mMidi, &mRoot, mGenerator);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    TestSupport::ScratchFolder mScratch;
    TestSupport::DataGenerator mGenerator;
};

const std::string kAllParams = R"(<multiple_params param="1" title="Sample Start"/>
    <multiple_params param="2" title="Sample End"/><multiple_params param="3" title="Loop Active"/>
    <multiple_params param="4" title="Loop Start"/><multiple_params param="5" title="Loop End"/>)";
} // namespace

TEST_F(SampleViewDescriptionTest, TheMarkerFollowsTheViewersZoomAndLength)
{
    ASSERT_TRUE(BuildMarker(kAllParams, R"(min-loop-w="1000")")) << mBuilder->GetLastError();
    auto* viewer = Component<SampleWaveformViewer>("Viewer");
    auto* marker = Component<SampleMarker>("Marker");
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(marker, nullptr);
    viewer->mSampleLength(100000);
    EXPECT_FLOAT_EQ(marker->GetMinLoopFraction(), 0.01f);
    viewer->mZoomChanged(0.25, 0.5);
    EXPECT_FLOAT_EQ(marker->ToScreen(0.625f), 100.0f);
}

TEST_F(SampleViewDescriptionTest, AMarkerNeedsParametersOfItsRoles)
{
    for (const auto& [params, error] : std::vector<std::pair<std::string, std::string>>{
             {"", "Missing parameters for component 'Marker' "},
             {R"(<multiple_params param="1" title="Sample Start"/><multiple_params param="2" title="Pitch"/>)",
              "Unknown parameter for component 'Marker' "},
             {R"(<multiple_params param="1"/>)", "Unknown parameter for component 'Marker' "}})
    {
        SCOPED_TRACE(params);
        EXPECT_FALSE(BuildMarker(params));
        EXPECT_EQ(Failure(), error);
    }
}

// ---- Drawing ----

namespace
{
// Mesa keeps per-thread state of JUCE's render thread past the tests.
template <typename Widget>
class Probed : public Widget
{
public:
    using Widget::Widget;
    void NewOpenGLContextCreated() override { TestSupport::IgnoreRenderThreadLeaks(); }
};

// A black panel that takes its snapshot, OpenGL children included, when asked.
class SnapshotPanel : public SmartComponent
{
public:
    SnapshotPanel() : SmartComponent("Panel") {}
    void paint(juce::Graphics& inGraphics) override { inGraphics.fillAll(juce::Colours::black); }
    void RefreshSnapshotBeforeOpenGLPaint() override
    {
        if (mWanted && !mTaken)
        {
            mSnapshot = GetCreateSnapshot();
            mTaken = true;
        }
        SmartComponent::RefreshSnapshotBeforeOpenGLPaint();
    }

    std::atomic<bool> mWanted{false};
    std::atomic<bool> mTaken{false};
    juce::Image mSnapshot;
};

constexpr std::uint32_t kPathId = 9;

class SampleViewDrawingTest : public TestSupport::InterfaceTest
{
protected:
    SampleViewDrawingTest()
    {
        StoreWholeSample(mGenerator);
        mHost.setBounds(50, 50, 240, 140);
        mView = new DeclarativeUI::ViewComp("View Component");
        mView->setBounds(0, 0, 240, 140);
        mHost.addAndMakeVisible(mView);
        mHost.AddChild(mView);
        mHost.SetViewRoot(mView);
        mPanel = new SnapshotPanel();
        TestSupport::Adopt(*mView, mPanel, {10, 10, 200, 100});
        mViewer = new Probed<SampleWaveformViewer>("Viewer", &mGenerator, kPathId);
        TestSupport::Adopt(*mPanel, mViewer, {0, 0, 200, 100});
        mMarker = new Probed<SampleMarker>(
            "Marker", &mGenerator,
            DeclarativeUI::IViewControlled::ParamIds{kStartId, kEndId, kActiveId, kLoopStartId, kLoopEndId, kTuneId,
                                                     kFeedbackId},
            AllRoles());
        TestSupport::Adopt(*mPanel, mMarker, {0, 0, 200, 100});
        for (SmartComponent* component : {static_cast<SmartComponent*>(mPanel), static_cast<SmartComponent*>(mViewer),
                                          static_cast<SmartComponent*>(mMarker)})
            component->InheritViewImageCache();
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        mView->SetHostComponent(&mHost);
    }
    ~SampleViewDrawingTest() override { mHost.removeFromDesktop(); }

    void Notify(std::uint32_t inId, float inValue)
    {
        mGenerator.mParameters[inId].mStub.mValue = inValue;
        mMarker->ParamChanged(inId);
    }

    // A 0.5 constant wave in inScratch, loaded and drawn in green.
    void LoadConstantWave(const TestSupport::ScratchFolder& inScratch)
    {
        const std::string path = inScratch.Folder() + "constant.wav";
        TestSupport::WriteFloatWave(path, 1, 10000, std::vector<float>(1000, 0.5f));
        mGenerator.mParameters[kPathId].mBlock = path;
        mViewer->SetColours(juce::Colour(0xFF00FF00), juce::Colour(0xFF00FF00));
        mViewer->ParamChanged(kPathId);
        mViewer->timerCallback(SampleWaveformViewer::kLoadTimer);
        mViewer->stopTimer(SampleWaveformViewer::kAppearanceTimer);
    }

    juce::Image Snapshot()
    {
        mPanel->mTaken = false;
        mPanel->mWanted = true;
        EXPECT_TRUE(TestSupport::PumpUntil([this] {
            mPanel->repaint();
            return mPanel->mTaken.load();
        }));
        mPanel->mWanted = false;
        return mPanel->mSnapshot;
    }

    // One channel summed over a few columns around inX on row inY.
    static int Sum(const juce::Image& inImage, int inX, int inY, juce::uint8 (juce::Colour::*inChannel)() const noexcept)
    {
        int sum = 0;
        for (int x = inX - 3; x <= inX + 3; ++x)
            sum += (inImage.getPixelAt(x, inY).*inChannel)();
        return sum;
    }

    TestSupport::DataGenerator mGenerator;
    DeclarativeUI::BaseView mHost{"Host"};
    DeclarativeUI::ViewComp* mView = nullptr;
    SnapshotPanel* mPanel = nullptr;
    SampleWaveformViewer* mViewer = nullptr;
    SampleMarker* mMarker = nullptr;
};
} // namespace

TEST_F(SampleViewDrawingTest, ShadingLoopLinesAndFeedbackLineOverTheWaveform)
{
    TestSupport::ScratchFolder scratch;
    LoadConstantWave(scratch);
    Notify(kStartId, 0.25f);
    Notify(kLoopStartId, 0.4f);
    Notify(kLoopEndId, 0.75f);
    Notify(kFeedbackId, 0.0f);
    TestSupport::AttachOpenGL(*mView);

    const juce::Image inactive = Snapshot();
    ASSERT_TRUE(inactive.isValid());
    // Light grey at alpha 51 over black left of the sample start; black inside.
    const juce::Colour shaded = inactive.getPixelAt(20, 70);
    EXPECT_NEAR(shaded.getRed(), 0xd3 * 51 / 255, 4);
    EXPECT_NEAR(shaded.getBlue(), 0xd3 * 51 / 255, 4);
    EXPECT_EQ(inactive.getPixelAt(75, 70), juce::Colours::black);
    // The waveform: a full-scale 0.5 line 0.4 * 0.5 of the height above the centre.
    EXPECT_GT(Sum(inactive, 120, 30, &juce::Colour::getGreen), 200);
    EXPECT_EQ(Sum(inactive, 120, 70, &juce::Colour::getGreen), 0);
    // No feedback line at 0: the left edge is only shaded.
    EXPECT_NEAR(inactive.getPixelAt(0, 70).getRed(), shaded.getRed(), 4);

    Notify(kActiveId, 1.0f);
    Notify(kFeedbackId, 0.875f);
    const juce::Image active = Snapshot();
    const int inactiveLine = Sum(inactive, 80, 70, &juce::Colour::getBlue);
    const int activeLine = Sum(active, 80, 70, &juce::Colour::getBlue);
    ASSERT_GT(activeLine, 0);

    EXPECT_NEAR(double(inactiveLine) / double(activeLine), 102.0 / 255.0, 0.08);
    EXPECT_GT(Sum(active, 175, 70, &juce::Colour::getRed), 150);
    EXPECT_EQ(Sum(inactive, 175, 70, &juce::Colour::getRed), 0);
}

// On the screen, over the panel's opaque black: the waveform's line, the sample start's
// line where its value puts it, and the line following a drag of its handle.
TEST_F(SampleViewDrawingTest, TheWaveformAndAMarkerDraggedAlongShowOnTheScreen)
{
    TestSupport::ScratchFolder scratch;
    LoadConstantWave(scratch);
    Notify(kStartId, 0.25f);
    TestSupport::AttachOpenGL(*mView);

    // The panel's part of the screen: the viewer and the marker fill it.
    const auto shot = [this](const std::function<bool(const juce::Image&)>& inShown) {
        return TestSupport::CaptureScreenWhen(mHost.getScreenBounds().translated(10, 10).withSize(200, 100), inShown);
    };
    // How much of the sample markers' cyan a few columns around inX show, on a row clear
    // of the handles, the centre line and the waveform: the grey shading has none.
    const auto markerAt = [](const juce::Image& inImage, int inX) {
        int cyan = 0;
        for (int x = inX - 3; x <= inX + 3; ++x)
            cyan += std::max(0, inImage.getPixelAt(x, 70).getGreen() - inImage.getPixelAt(x, 70).getRed());
        return cyan;
    };
    const juce::Image before = shot([&](const juce::Image& inImage) {
        return Sum(inImage, 120, 30, &juce::Colour::getGreen) > 200 && markerAt(inImage, 50) > 150;
    });
    EXPECT_GT(Sum(before, 120, 30, &juce::Colour::getGreen), 200) << "the waveform, 0.2 of the height above the centre";
    EXPECT_EQ(Sum(before, 120, 70, &juce::Colour::getGreen), 0) << "nothing of it below the centre";
    EXPECT_GT(markerAt(before, 50), 150) << "the sample start at 0.25";
    EXPECT_LT(markerAt(before, 150), 60);

    mMarker->mouseMove(MouseAt(*mMarker, 51.0f, 5.0f));
    ASSERT_EQ(mMarker->GetHoveredMarker(), SampleMarker::kSampleStart);
    mMarker->mouseDrag(MouseAt(*mMarker, 150.0f, 50.0f));
    // Left alone, the marker takes its own colour again.
    mMarker->mouseExit(MouseAt(*mMarker, 150.0f, 50.0f));
    const juce::Image after = shot([&](const juce::Image& inImage) {
        return markerAt(inImage, 150) > 150 && markerAt(inImage, 50) < 60;
    });
    EXPECT_GT(markerAt(after, 150), 150) << "the dragged line";
    EXPECT_LT(markerAt(after, 50), 60) << "nothing of it left where it was";
}
