// The composer's calling order between the view and probe features, and what the
// creator makes of the element's parameter list.
#include "SliderTestSupport.h"

#include "widgets/help/ParamTooltipManager.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SliderFeature;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::SliderFeatures::CreateFor;
using testing::ElementsAre;

// Every hook call of the probes and the view, in order (each test runs alone).
std::vector<std::string> sCalls;

// How a probe answers; the defaults pass every question on.
struct ProbeAnswers
{
    bool mHandles = false;
    std::uint32_t mRewrite = JuceBrevoniLib::DeclarativeUI::kNoParamId;
    float mSensitivity = ISlider::kNoSensitivity;
    ISlider::DragResult mDrag{-1.0f, false};
    // Appended to the help records.
    std::int32_t mRecordId = -1;
};

template <char Name>
struct Probe
{
    template <typename SC>
    class Feature : public SliderFeature<Feature, SC>
    {
    public:
        static inline ProbeAnswers sAnswers;

        void ReadFeatureAttributes(const XMLNode&, UIBuildContext&, const std::string&,
                                   const JuceBrevoniLib::DeclarativeUI::ParametersAttributes&)
        {
            Log("config");
        }
        void PaintHook(juce::Graphics&) { Log("paint"); }
        bool EditedParamIdHook(int, const juce::MouseEvent&, std::uint32_t& ioParamId)
        {
            Log("edited " + std::to_string(ioParamId));
            if (sAnswers.mRewrite != JuceBrevoniLib::DeclarativeUI::kNoParamId)
                ioParamId = sAnswers.mRewrite;
            return sAnswers.mHandles;
        }
        float SensitivityHook(const juce::MouseEvent&, std::uint32_t)
        {
            Log("sensitivity");
            return sAnswers.mSensitivity;
        }
        ISlider::DragResult DragDeltaHook(float, float, std::uint32_t)
        {
            Log("drag");
            return sAnswers.mDrag;
        }
        void UpdateFromParameterHook(std::uint32_t) { Log("update"); }
        void DisplayInfoHook(JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos& ioList)
        {
            if (sAnswers.mRecordId != -1)
                ioList.push_back({sAnswers.mRecordId, std::string(1, Name), "from " + std::string(1, Name)});
        }

    private:
        static void Log(const std::string& inWhat) { sCalls.push_back(std::string(1, Name) + " " + inWhat); }
    };
};

template <typename SC>
using ProbeA = Probe<'A'>::Feature<SC>;
template <typename SC>
using ProbeB = Probe<'B'>::Feature<SC>;
// Keeps every default.
template <typename SC>
class Silent : public SliderFeature<Silent, SC>
{
};

// A bar that tells when the composer reaches it.
class RecordingBar : public SoftBar
{
public:
    using SoftBar::SoftBar;
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override
    {
        sCalls.emplace_back("view config");
        SoftBar::ReadViewAttributes(inNode, ioContext);
    }
    void PaintComponent(juce::Graphics& ioGraphics) override
    {
        sCalls.emplace_back("view paint");
        SoftBar::PaintComponent(ioGraphics);
    }
    bool GetEditedParamId(int, const juce::MouseEvent&, std::uint32_t& ioParamId) override
    {
        sCalls.push_back("view edited " + std::to_string(ioParamId));
        return false;
    }
    float GetSensitivity(const juce::MouseEvent&, std::uint32_t) override
    {
        sCalls.emplace_back("view sensitivity");
        return 0.5f;
    }
    void ParamChanged(std::uint32_t inId) override
    {
        sCalls.emplace_back("view update");
        SoftBar::ParamChanged(inId);
    }
};

using Composition = SliderComposer<RecordingBar, ProbeA, Silent, ProbeB>;

class SliderComposerTest : public SliderTest
{
protected:
    SliderComposerTest()
    {
        sCalls.clear();
        Probe<'A'>::Feature<Composition>::sAnswers = {};
        Probe<'B'>::Feature<Composition>::sAnswers = {};
        mCreators["probeslider"] = CreateFor<RecordingBar, ProbeA, Silent, ProbeB>;
    }

    Composition& Make(const std::string& inChildren = "", const std::string& inAttributes = "",
                      const std::string& inShared = "")
    {
        const bool built = Build("<probeslider title=\"Probe\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" param=\"Level\" "
                                     + inAttributes + ">" + inChildren + "</probeslider>",
                                 inShared);
        auto* slider = built ? dynamic_cast<Composition*>(mBuilder->GetComponent("Probe")) : nullptr;
        if (slider == nullptr)
            throw std::runtime_error("nothing built: " + mBuilder->GetLastError());
        return *slider;
    }

    static ProbeAnswers& A() { return Probe<'A'>::Feature<Composition>::sAnswers; }
    static ProbeAnswers& B() { return Probe<'B'>::Feature<Composition>::sAnswers; }

    juce::MouseEvent Event(juce::Component& inSlider) const
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &inSlider, &inSlider, now, {5.0f, 5.0f}, now, 1, false);
    }
};

TEST_F(SliderComposerTest, CreationConfiguresTheViewThenTheFeaturesThenShowsTheValue)
{
    Make();
    EXPECT_THAT(sCalls, ElementsAre("view config", "A config", "B config", "view update", "A update", "B update"));
}

TEST_F(SliderComposerTest, TheMainParameterIsAlwaysTheFirst)
{
    struct Case
    {
        std::string mChildren;
        std::vector<std::string> mParams;
    };
    const Case kCases[] = {
        {"", {"Level"}},
        {"<multiple_params param=\"Cutoff\"/><multiple_params param=\"Shape\"/>", {"Level", "Cutoff", "Shape"}},
        {"<multiple_params param=\"Level\"/><multiple_params param=\"Cutoff\"/>", {"Level", "Cutoff"}},
        {"<multiple_params param=\"Cutoff\"/><multiple_params param=\"Level\"/>", {"Level", "Cutoff", "Level"}},
    };
    for (const Case& test : kCases)
    {
        Composition& slider = Make(test.mChildren);
        std::vector<std::uint32_t> expected;
        for (const std::string& name : test.mParams)
            expected.push_back(Id(name));
        std::vector<std::uint32_t> bound;
        for (std::uint32_t index = 0; index < slider.GetEntryCount(); ++index)
            bound.push_back(slider.GetParamIdFromIdx(index));
        EXPECT_EQ(bound, expected) << test.mChildren;
        EXPECT_EQ(slider.GetCurrentParamId(), Id("Level")) << test.mChildren;
        DeleteChildren();
    }
}

TEST_F(SliderComposerTest, PaintingDrawsTheViewThenEachFeatureOver)
{
    Composition& slider = Make();
    sCalls.clear();
    slider.createComponentSnapshot(slider.getLocalBounds());
    EXPECT_THAT(sCalls, ElementsAre("view paint", "A paint", "B paint"));
    sCalls.clear();
    slider.SetDisplayMode(1);
    slider.createComponentSnapshot(slider.getLocalBounds());
    EXPECT_THAT(sCalls, ElementsAre("A paint", "B paint")) << "display mode 1 leaves the drawing to the features";
}

TEST_F(SliderComposerTest, ParameterChangesReachTheViewThenTheFeatures)
{
    Composition& slider = Make();
    sCalls.clear();
    SetValue("Level", 0.75f);
    EXPECT_THAT(sCalls, ElementsAre("view update", "A update", "B update"));
}

TEST_F(SliderComposerTest, TheFirstFeatureToTakeAnActionWinsWithTheIdsRewrittenBeforeIt)
{
    Composition& slider = Make();
    const std::uint32_t level = Id("Level");
    const std::uint32_t cutoff = Id("Cutoff");
    struct Case
    {
        ProbeAnswers mA;
        ProbeAnswers mB;
        bool mHandled;
        std::uint32_t mId;
        std::vector<std::string> mCalls;
    };
    const auto edited = [](char inWho, std::uint32_t inId) { return std::string(1, inWho) + " edited " + std::to_string(inId); };
    const Case kCases[] = {
        {{}, {}, false, level, {edited('A', level), edited('B', level), "view edited " + std::to_string(level)}},
        {{true}, {}, true, level, {edited('A', level)}},
        {{false, cutoff}, {true}, true, cutoff, {edited('A', level), edited('B', cutoff)}},
        {{false, cutoff}, {}, false, cutoff,
         {edited('A', level), edited('B', cutoff), "view edited " + std::to_string(cutoff)}},
    };
    for (const Case& test : kCases)
    {
        A() = test.mA;
        B() = test.mB;
        sCalls.clear();
        std::uint32_t id = level;
        EXPECT_EQ(slider.GetEditedParamId(ISlider::kActionPress, Event(slider), id), test.mHandled);
        EXPECT_EQ(id, test.mId);
        EXPECT_EQ(sCalls, test.mCalls);
    }
}

TEST_F(SliderComposerTest, TheFirstSensitivityAnswerWinsOrTheViewsIsTaken)
{
    Composition& slider = Make();
    struct Case
    {
        float mA;
        float mB;
        float mAnswer;
        std::vector<std::string> mCalls;
    };
    const float none = ISlider::kNoSensitivity;
    const Case kCases[] = {
        {none, none, 0.5f, {"A sensitivity", "B sensitivity", "view sensitivity"}},
        {0.25f, 4.0f, 0.25f, {"A sensitivity"}},
        {none, 4.0f, 4.0f, {"A sensitivity", "B sensitivity"}},
        {-none, 4.0f, -none, {"A sensitivity"}},
    };
    for (const Case& test : kCases)
    {
        A().mSensitivity = test.mA;
        B().mSensitivity = test.mB;
        sCalls.clear();
        EXPECT_EQ(slider.GetSensitivity(Event(slider), Id("Level")), test.mAnswer) << test.mA << " " << test.mB;
        EXPECT_EQ(sCalls, test.mCalls) << test.mA << " " << test.mB;
    }
}

TEST_F(SliderComposerTest, TheFirstDragAnswerOtherThanMinusOneWins)
{
    Composition& slider = Make();
    struct Case
    {
        ISlider::DragResult mA;
        ISlider::DragResult mB;
        float mValue;
        bool mReanchor;
    };
    const Case kCases[] = {
        {{-1.0f, false}, {-1.0f, false}, 0.35f, false},
        {{0.0f, true}, {0.9f, false}, 0.0f, true},
        {{-1.0f, true}, {0.9f, false}, 0.9f, false},
    };
    for (const Case& test : kCases)
    {
        A().mDrag = test.mA;
        B().mDrag = test.mB;
        sCalls.clear();
        const ISlider::DragResult result = slider.ApplyDragDelta(0.25f, 0.1f, Id("Level"));
        EXPECT_FLOAT_EQ(result.mValue, test.mValue);
        EXPECT_EQ(result.mReanchor, test.mReanchor);
        EXPECT_THAT(sCalls, ElementsAre("A drag", "B drag"));
    }
}

TEST_F(SliderComposerTest, ADragWritesWhatTheFeatureAnswers)
{
    Composition& slider = Make();
    B().mDrag = {0.8f, false};
    SetValue("Level", 0.2f);
    slider.setBounds(100, 450, 100, 20);
    Mouse().DragUp(150.0f, 460.0f, 30.0f);
    Mouse().Up(150.0f, 430.0f);
    ASSERT_FALSE(mEdits.Performed().empty());
    EXPECT_NEAR(mEdits.Performed().back(), 0.8, 1e-6);
}
TEST_F(SliderComposerTest, HelpRecordsAreTheStandardOneThenTheFeaturesWithTheEditedOneMarked)
{
    const std::int32_t level = static_cast<std::int32_t>(Id("Level"));
    const std::int32_t cutoff = static_cast<std::int32_t>(Id("Cutoff"));
    struct Record
    {
        std::int32_t mId;
        std::string mName;
        bool mMarked;
        bool operator==(const Record&) const = default;
    };
    struct Case
    {
        std::string mAttributes;
        std::int32_t mA;
        std::int32_t mB;
        std::vector<Record> mRecords;
    };
    const Case kCases[] = {
        {"", -1, -1, {{level, "Level", true}}},
        {"", cutoff, level, {{level, "Level", true}, {cutoff, "A", false}, {level, "B", false}}},
        {"show-standard-tooltip=\"0\"", cutoff, level, {{cutoff, "A", false}, {level, "B", true}}},
        {"show-standard-tooltip=\"0\"", -1, -1, {}},
    };
    for (const Case& test : kCases)
    {
        A().mRecordId = test.mA;
        B().mRecordId = test.mB;
        Composition& slider = Make("", test.mAttributes + " slider-tooltip=\"at @ now\"");
        slider.setBounds(100, 450, 100, 20);
        // A press makes the main parameter the edited one.
        Mouse().Down(150.0f, 460.0f);
        Mouse().Up(150.0f, 460.0f);
        Mouse().Pause();
        JuceBrevoniLib::DeclarativeUI::ParamDisplayInfos records{{7, "stale", "stale"}};
        slider.AppendParamDisplayInfo(records);
        std::vector<Record> seen;
        for (const auto& record : records)
            seen.push_back({record.mParamId, record.mName, record.mPreferred});
        EXPECT_EQ(seen, test.mRecords) << test.mAttributes << " " << test.mA;
        if (!test.mRecords.empty() && test.mRecords.front().mName == "Level")
            EXPECT_EQ(records.front().mText, "at " + slider.ControllerOf(Id("Level")).GetValueText() + " now");
        DeleteChildren();
    }
}

TEST_F(SliderComposerTest, ASliderAskingForParameterHelpRegistersWithItsPopupSwitch)
{
    const std::string help = "<messagemanager x=\"10\" y=\"270\" w=\"200\" h=\"20\"/>";
    struct Case
    {
        std::string mAttributes;
        bool mRegistered;
        bool mPopup;
    };
    const Case kCases[] = {
        {"", true, false},
        {"param-tooltip-popup=\"1\"", true, true},
        {"param-tooltip=\"0\" param-tooltip-popup=\"1\"", false, false},
    };
    for (const Case& test : kCases)
    {
        Composition& slider = Make("", test.mAttributes, help);
        const auto* manager = mBuilder->GetContext().mParamTooltipManager;
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsRegistered(&slider), test.mRegistered) << test.mAttributes;
        EXPECT_EQ(slider.GetTooltipPopup(), test.mPopup) << test.mAttributes;
        // The managers let go of their components before these go.
        mBuilder.reset();
        DeleteChildren();
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
