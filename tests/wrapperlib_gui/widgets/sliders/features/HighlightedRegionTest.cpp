// The highlighted range of a slider's travel, kept in an 8-byte data parameter as two
// little-endian floats: shown, edited by its ends and put around the value by the
// mouse, announced and removed through the slider's signal and slot. Built by the
// builder's slider factory as vertical bars of 100 x 100 pixels at (100, 450) and
// driven through the window's peer.
#include "SliderTestSupport.h"

#include "Params/IParamListener.h"
#include "Params/ParamValue.h"
#include "widgets/sliders/features/Highlightable.h"
#include "widgets/sliders/ImageSlider.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/features/WithHighlightedRegion.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

#include "DeclarativeUI/smart/ModulationManagerDest.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::Highlightable;
using JuceBrevoniLib::ImageSlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::WithHighlightedRegion;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;
using testing::FloatNear;
using testing::HasSubstr;
using testing::IsEmpty;

using HighlightBar = SliderComposer<SoftBar, WithHighlightedRegion>;

constexpr juce::uint32 kYellow = 0xFFFFFF00u;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

Description RegionInstrument()
{
    Description description = SliderInstrument();
    description.mVst += "<param name=\"HlOn\" defaultvalnorm=\"0\"/>"
                        "<param name=\"HlEdit\" defaultvalnorm=\"0\"/>"
                        "<param name=\"HlHover\" defaultvalnorm=\"0\"/>"
                        "<param name=\"Amount\" defaultvalnorm=\"0.5\"/>";
    description.mInternal
        += "<param name=\"Region\" datasize=\"8\" datainitval=\"-1\" transmittedtoprocessor=\"0\"/>"
           "<param name=\"Region4\" datasize=\"4\" datainitval=\"-1\" transmittedtoprocessor=\"0\"/>"
           "<param name=\"AnySize\" datasize=\"8\" datainitval=\"-1\" variablesize=\"1\" "
           "transmittedtoprocessor=\"0\"/>";
    return description;
}

std::string Entry(const std::string& inParam, const std::string& inTitle, bool inInternal = false)
{
    return "<multiple_params param=\"" + inParam + "\" title=\"" + inTitle + "\""
           + (inInternal ? " internal=\"1\"" : "") + "/>";
}

const std::string kMain = Entry("Level", "main");
const std::string kSwitches
    = Entry("HlOn", "highlight-on") + Entry("HlEdit", "highlight-edit") + Entry("HlHover", "highlight-hover");
const std::string kAll = kMain + Entry("Region", "highlighted-region", true) + kSwitches;

struct Range
{
    float mLower;
    float mUpper;
};

// Every value the parameter takes, as its bytes.
class DataWrites : public IParamListener
{
public:
    void ParamChangedNotification(uint32_t, const ParamValue* inValue, int32_t) override
    {
        const void* data = nullptr;
        int32_t size = 0;
        inValue->GetData(data, size);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        mWrites.emplace_back(bytes, bytes + size);
    }

    std::vector<std::vector<std::uint8_t>> mWrites;
};

class HighlightedRegionTest : public SliderTest
{
protected:
    HighlightedRegionTest() : SliderTest(RegionInstrument()) { mWithTestViews = false; }
    ~HighlightedRegionTest() override
    {
        if (mListening)
            mPanel.GetParamInterface(Id("Region")).RemoveListener(&mWrites);
    }

    bool BuildRegion(const std::string& inChildren, const std::string& inElement = "softbar",
                     const std::string& inAttributes = "", const std::string& inType = "highlight")
    {
        return Build("<" + inElement + " title=\"S\" type=\"" + inType + "\" x=\"100\" y=\"450\" w=\"100\" "
                     "h=\"100\" param=\"Level\" bg-color=\"0xFF000000\" fg-color=\"0xFF000000\" "
                     "highlight-color=\"0xFFFFFF00\" " + inAttributes + ">" + inChildren + "</" + inElement + ">");
    }

    template <typename Slider = HighlightBar>
    Slider& Make(const std::string& inChildren = kAll, const std::string& inElement = "softbar",
                 const std::string& inAttributes = "")
    {
        auto* slider = BuildRegion(inChildren, inElement, inAttributes)
                           ? dynamic_cast<Slider*>(mBuilder->GetComponent("S"))
                           : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    // A range the host or a preset stores, as raw bytes of any length.
    void Store(const std::string& inName, std::vector<float> inFloats)
    {
        ParamValue value;
        value.SetData(inFloats.data(), inFloats.size() * sizeof(float));
        mPanel.SetParamFromX(kSourceHost, Id(inName), value);
    }
    void StoreRange(Range inRange) { Store("Region", {inRange.mLower, inRange.mUpper}); }

    Range Stored()
    {
        const std::vector<std::uint8_t> bytes = StoredBytes();
        Range range{};
        EXPECT_EQ(bytes.size(), 8u);
        if (bytes.size() == 8u)
        {
            std::memcpy(&range.mLower, bytes.data(), 4);
            std::memcpy(&range.mUpper, bytes.data() + 4, 4);
        }
        return range;
    }
    std::vector<std::uint8_t> StoredBytes()
    {
        auto* slider = dynamic_cast<JuceBrevoniLib::ISlider*>(mBuilder->GetComponent("S"));
        const JuceBrevoniLib::DeclarativeUI::ParamDataRef data = slider->ControllerOf(Id("Region")).GetDataValue();
        return {data.mData, data.mData + data.mSize};
    }

    void ListenToWrites()
    {
        mPanel.GetParamInterface(Id("Region")).AddListener(&mWrites);
        mListening = true;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    static std::vector<int>& Listen(JuceBrevoniLib::DeclarativeUI::SmartComponent& inSlider, std::vector<int>& ioTold)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(inSlider.GetSignal("HasHighlight", entry));
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)->connect([&ioTold](int inValue) {
            ioTold.push_back(inValue);
        });
        return ioTold;
    }

    static juce::Image Snapshot(juce::Component& inSlider)
    {
        return inSlider.createComponentSnapshot(inSlider.getLocalBounds());
    }

    DataWrites mWrites;
    bool mListening = false;
};

// Counts what the slider asks to repaint.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter(int& ioCount) : mCount(ioCount) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++mCount, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++mCount, true; }
    void releaseResources() override {}

private:
    int& mCount;
};

TEST_F(HighlightedRegionTest, ASliderWithoutAnEightByteRegionParameterIsRefused)
{
    const std::string data8 = "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. "
                              "(min value & max value)S";
    const std::pair<std::string, std::string> kCases[] = {
        {kMain, "WithHighlightedRegion: Can't find highlighted-region parameter for component S"},
        {kMain + Entry("Cutoff", "highlighted-region"), data8},
        {kMain + Entry("Region4", "highlighted-region", true), data8},
    };
    for (const auto& [children, message] : kCases)
    {
        EXPECT_FALSE(BuildRegion(children)) << children;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << children;
    }
}

// The range (0.2, 0.6) covers rows 40 ... 79 of the bar; its outline is drawn.
TEST_F(HighlightedRegionTest, TheRangeShowsUnlessSwitchedOffAndNotHovered)
{
    struct Case
    {
        std::string mChildren;
        float mOn;
        float mHover;
        bool mShown;
    };
    const std::string regionOnly = kMain + Entry("Region", "highlighted-region", true);
    const Case kCases[] = {
        {regionOnly, 0.0f, 0.0f, true}, {kAll, 0.0f, 0.0f, false}, {kAll, 0.0f, 0.6f, true},
        {kAll, 0.0f, 0.4f, false},      {kAll, 1.0f, 0.0f, true},
    };
    for (const Case& test : kCases)
    {
        HighlightBar& bar = Make(test.mChildren);
        SetValue("HlOn", test.mOn);
        SetValue("HlHover", test.mHover);
        StoreRange({0.2f, 0.6f});
        const juce::Image shown = Snapshot(bar);
        EXPECT_EQ(shown.getPixelAt(50, 40).getARGB() == kYellow, test.mShown) << test.mOn << " " << test.mHover;
        EXPECT_NE(shown.getPixelAt(50, 60).getARGB(), kYellow) << "an outline";
        EXPECT_NE(shown.getPixelAt(50, 30).getARGB(), kYellow);
        DeleteChildren();
    }
}

// 0.004 a pixel on the upper end, the lower one with Shift or the right button; the
// other end gives way to keep the range 0.05 wide inside the travel.
TEST_F(HighlightedRegionTest, DragsMoveAnEndAndKeepTheRangeOpen)
{
    struct Case
    {
        int mKeys;
        int mButton;
        float mPixels;
        Range mRange;
    };
    const Case kCases[] = {
        {0, kLeft, 50.0f, {0.2f, 0.8f}},      {0, kLeft, -70.0f, {0.2f, 0.32f}},
        {0, kLeft, -100.0f, {0.15f, 0.2f}},   {0, kLeft, -143.0f, {0.0f, 0.05f}},
        {0, kRight, 50.0f, {0.4f, 0.6f}},     {kShift, kLeft, 95.0f, {0.58f, 0.63f}},
        {kShift, kLeft, 195.0f, {0.95f, 1.0f}},
    };
    HighlightBar& bar = Make();
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    SetValue("Level", 0.5f);
    for (const Case& test : kCases)
    {
        StoreRange({0.2f, 0.6f});
        PressDragRelease(test.mPixels, test.mKeys, test.mButton);
        const Range range = Stored();
        EXPECT_THAT(range.mLower, FloatNear(test.mRange.mLower, 1e-5f)) << test.mKeys << " " << test.mPixels;
        EXPECT_THAT(range.mUpper, FloatNear(test.mRange.mUpper, 1e-5f)) << test.mKeys << " " << test.mPixels;
        EXPECT_EQ(bar.GetRegionLower(), range.mLower);
    }
    EXPECT_EQ(Value("Level"), 0.5f) << "the value is left alone";
    // 0.95 and 1 as little-endian floats.
    EXPECT_THAT(StoredBytes(), ElementsAre(0x33, 0x33, 0x73, 0x3F, 0x00, 0x00, 0x80, 0x3F));

    // Not editable: the drag moves the value.
    SetValue("HlEdit", 0.0f);
    PressDragRelease(50.0f);
    EXPECT_NEAR(Value("Level"), 0.7f, 1e-5f);
    EXPECT_THAT(Stored().mLower, FloatEq(0.95f));
}

TEST_F(HighlightedRegionTest, ADoubleClickOrAddHighlightPutsTheRangeAboveTheValue)
{
    HighlightBar& bar = Make();
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    SetValue("Level", 0.9f);
    StoreRange({0.2f, 0.6f});
    Mouse().DoubleClick(kKnobX, kKnobY);
    Mouse().Pause();
    EXPECT_THAT(Stored().mLower, FloatEq(0.95f));
    EXPECT_THAT(Stored().mUpper, FloatEq(1.0f));
    EXPECT_EQ(Value("Level"), 0.9f) << "no reset";

    struct Case
    {
        float mValue;
        Range mBefore;
        Range mAfter;
    };
    const Case kCases[] = {
        {0.9f, {-1.0f, -1.0f}, {0.9f, 1.0f}},
        {0.98f, {-1.0f, -1.0f}, {0.95f, 1.0f}},
        {0.5f, {-1.0f, -1.0f}, {0.5f, 0.75f}},
        {0.5f, {0.1f, 0.2f}, {0.1f, 0.2f}},
    };
    auto& highlightable = dynamic_cast<Highlightable&>(bar);
    EXPECT_EQ(highlightable.GetHighlightParamId(), Id("Region"));
    for (const Case& test : kCases)
    {
        SetValue("Level", test.mValue);
        StoreRange(test.mBefore);
        highlightable.AddHighlight();
        EXPECT_THAT(Stored().mLower, FloatEq(test.mAfter.mLower)) << test.mValue;
        EXPECT_THAT(Stored().mUpper, FloatEq(test.mAfter.mUpper)) << test.mValue;
    }
}

TEST_F(HighlightedRegionTest, RemovingTheRangeWritesNoneAndTheSignalFollows)
{
    HighlightBar& bar = Make();
    std::vector<int> told;
    Listen(bar, told);
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    StoreRange({0.2f, 0.6f});
    EXPECT_THAT(told, ElementsAre(1));
    SignalSlotEntry slot;
    ASSERT_TRUE(bar.GetSlot("RemoveHighlight", slot));
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_THAT(StoredBytes(), ElementsAre(0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0xBF));
    EXPECT_THAT(told, ElementsAre(1, 0));

    // Hovered without being shown or editable still counts as presented.
    SetValue("HlOn", 0.0f);
    SetValue("HlEdit", 0.0f);
    SetValue("HlHover", 0.3f);
    StoreRange({0.2f, 0.6f});
    EXPECT_THAT(told, ElementsAre(1, 0, 1));
}

TEST_F(HighlightedRegionTest, TheSameRangeTwiceIsWrittenAndRepaintedOnce)
{
    HighlightBar& bar = Make();
    ListenToWrites();
    int repaints = 0;
    bar.setCachedComponentImage(new RepaintCounter(repaints));
    repaints = 0;
    bar.SetRegion(0.3f, 0.7f);
    bar.SetRegion(0.3f, 0.7f);
    EXPECT_EQ(mWrites.mWrites.size(), 1u);
    EXPECT_EQ(repaints, 1);
    bar.setCachedComponentImage(nullptr);
}

// A range stored before the panel opened shows on the first paint.
TEST_F(HighlightedRegionTest, AStoredRangeShowsFromTheStart)
{
    const std::string regionOnly = kMain + Entry("Region", "highlighted-region", true);
    ASSERT_TRUE(BuildRegion(regionOnly)) << mBuilder->GetLastError();
    StoreRange({0.2f, 0.6f});
    DeleteChildren();
    HighlightBar& bar = Make(regionOnly);
    EXPECT_EQ(Snapshot(bar).getPixelAt(50, 40).getARGB(), kYellow);
}

// Whatever a preset or the host stores in a parameter of variable size: anything but
// two floats is no range, to show, to edit or to announce.
TEST_F(HighlightedRegionTest, AnyOtherSizeIsNoRange)
{
    const std::string children = kMain + Entry("AnySize", "highlighted-region", true) + kSwitches;
    HighlightBar& bar = Make(children);
    std::vector<int> told;
    Listen(bar, told);
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    SetValue("Level", 0.5f);
    const std::vector<std::vector<float>> kCases = {{0.2f, 0.6f, 0.7f}, {0.2f}, {}};
    for (const std::vector<float>& stored : kCases)
    {
        Store("AnySize", stored);
        EXPECT_NE(Snapshot(bar).getPixelAt(50, 40).getARGB(), kYellow) << stored.size();
        EXPECT_EQ(bar.GetRegionLower(), -1.0f);
        PressDragRelease(25.0f);
        EXPECT_NEAR(Value("Level"), 0.6f, 1e-5f) << "the drag moves the value";
        SetValue("Level", 0.5f);
        EXPECT_THAT(told, IsEmpty());
    }
    // A range made now is two floats again.
    dynamic_cast<Highlightable&>(bar).AddHighlight();
    const JuceBrevoniLib::DeclarativeUI::ParamDataRef data = bar.ControllerOf(Id("AnySize")).GetDataValue();
    ASSERT_EQ(data.mSize, 8);
    EXPECT_EQ(bar.GetRegionUpper(), 0.75f);
    EXPECT_THAT(told, ElementsAre(1));
}

// The modulation display comes first: once a source is selected a plain drag edits
// the amount, and the range only what the amount leaves to the value.
TEST_F(HighlightedRegionTest, WithModulationTheAmountTakesThePlainDrag)
{
    using ModulationHighlight
        = SliderComposer<SoftBar, JuceBrevoniLib::WithModulationDisplay, WithHighlightedRegion>;
    ASSERT_TRUE(BuildRegion(kAll + Entry("Amount", "mod-amount"), "softbar", "", "modulationhighlight"))
        << mBuilder->GetLastError();
    auto* slider = dynamic_cast<ModulationHighlight*>(mBuilder->GetComponent("S"));
    ASSERT_NE(slider, nullptr);
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    SetValue("Level", 0.5f);
    StoreRange({0.2f, 0.6f});
    PressDragRelease(50.0f);
    EXPECT_THAT(Stored().mUpper, FloatNear(0.8f, 1e-5f)) << "no source: the range";

    dynamic_cast<JuceBrevoniLib::DeclarativeUI::ModulationManagerDest&>(*slider).SetHasModulation(true);
    StoreRange({0.2f, 0.6f});
    PressDragRelease(50.0f);
    EXPECT_GT(Value("Amount"), 0.5f);
    EXPECT_THAT(Stored().mUpper, FloatEq(0.6f));
    PressDragRelease(50.0f, kShift);
    EXPECT_THAT(Stored().mLower, FloatNear(0.4f, 1e-5f)) << "Shift leaves the value, and the range takes it";
    EXPECT_EQ(Value("Level"), 0.5f);
}

// An image slider draws no range but keeps, edits and announces it all the same.
TEST_F(HighlightedRegionTest, AnImageSliderEditsTheRangeWithoutDrawingIt)
{
    for (int frame = 1; frame <= 4; ++frame)
    {
        juce::Image picture(juce::Image::ARGB, 8, 8, true);
        picture.clear(picture.getBounds(), juce::Colours::red);
        Save(picture, "bitmap/strip_4" + std::to_string(frame) + ".png");
    }
    using HighlightImage = SliderComposer<ImageSlider, WithHighlightedRegion>;
    HighlightImage& slider = Make<HighlightImage>(kAll, "imageslider", "image=\"bitmap/strip_4.png\"");
    std::vector<int> told;
    Listen(slider, told);
    const juce::Image before = Snapshot(slider);
    SetValue("HlOn", 1.0f);
    SetValue("HlEdit", 1.0f);
    StoreRange({0.2f, 0.6f});
    const juce::Image after = Snapshot(slider);
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 100; x += 5)
            ASSERT_EQ(before.getPixelAt(x, y), after.getPixelAt(x, y)) << x << ", " << y;
    PressDragRelease(50.0f);
    EXPECT_THAT(Stored().mUpper, FloatNear(0.8f, 1e-5f));
    EXPECT_THAT(told, ElementsAre(1));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
