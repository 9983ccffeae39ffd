#include "ParameterStub.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IParameterControllerGenerator.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "common/DescriptionTestSupport.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;
using TestSupport::MessageOf;
using testing::ElementsAre;

namespace
{
struct Write
{
    std::uint32_t mId;
    float mValue;
    bool mNotify;
    bool operator==(const Write& inOther) const
    {
        return mId == inOther.mId && mValue == inOther.mValue && mNotify == inOther.mNotify;
    }
};

// Parameters as the edit controller would show them: per id an item count, a value
// and whether MIDI learn applies; every write is recorded.
struct FakeParameters
{
    std::map<std::uint32_t, std::int32_t> mItemCounts;
    std::map<std::uint32_t, float> mValues;
    std::vector<Write> mWrites;
    std::vector<std::pair<bool, bool>> mLearnCalls;
};

class FakeController : public TestSupport::QuietParameterController
{
public:
    FakeController(FakeParameters& ioParameters, std::uint32_t inId) : mParameters(ioParameters), mId(inId) {}
    float GetValue() const override { return mParameters.mValues[mId]; }
    bool IsDiscrete() const override { return GetItemCount() > 0; }
    std::int32_t GetItemCount() const override { return mParameters.mItemCounts[mId]; }
    float GetNormalizedValue() const override { return mParameters.mValues[mId]; }
    std::int32_t GetEngineParamIndex() const override { return static_cast<std::int32_t>(mId); }
    std::string GetDescriptorName() const override { return "P" + std::to_string(mId); }
    std::string GetParamName() const override { return "Name" + std::to_string(mId); }
    std::string GetValueText() const override { return "V" + std::to_string(mId); }
    std::string GetDescriptionText() const override { return "D" + std::to_string(mId); }
    std::vector<std::string> GetItemNames() const override { return {}; }
    bool IsMidiAssignable() const override { return true; }
    void BeginGesture() override {}
    void EndGesture() override {}
    bool SelectForMidiLearn(bool inUnassign, bool inSwitchMode) override
    {
        mParameters.mLearnCalls.emplace_back(inUnassign, inSwitchMode);
        return !inUnassign;
    }
    void SetNormalizedValue(float inValue, bool inNotify) override
    {
        mParameters.mWrites.push_back({mId, inValue, inNotify});
        mParameters.mValues[mId] = inValue;
    }
    void SetDataValue(const void*, std::size_t, bool) override {}
    std::uint32_t GetParamId() const override { return mId; }
    void Retarget(std::uint32_t inId) { mId = inId; }

private:
    FakeParameters& mParameters;
    std::uint32_t mId;
};

class FakeGenerator : public IParameterControllerGenerator
{
public:
    explicit FakeGenerator(FakeParameters& ioParameters) : mParameters(ioParameters) {}
    IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent*, IViewControlled*) override
    {
        return new FakeController(mParameters, inId);
    }
    void ChangeParameterId(IParameterController* ioController, std::uint32_t inId) override
    {
        static_cast<FakeController*>(ioController)->Retarget(inId);
    }

private:
    FakeParameters& mParameters;
};

class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(IParameterControllerGenerator* inGenerator, const ParamIds& inIds, const std::string& inName = "w")
        : SmartComponent(inName), IViewControlled(inGenerator, inIds, this)
    {
    }
    void ParamChanged(std::uint32_t inId) override { mChanged.push_back(inId); }
    std::vector<std::uint32_t> mChanged;
};

class IViewControlledTest : public TestSupport::InterfaceTest
{
protected:
    template <typename Signature, typename... Args>
    void CallSlot(SmartComponent& ioComponent, const std::string& inName, Args... inArgs)
    {
        // A second registration of the same name is refused; the first one stays.
        ioComponent.RegisterSlotByName(inName);
        SignalSlotEntry entry;
        ASSERT_TRUE(ioComponent.GetSlot(inName, entry));
        boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
    }

    std::string FailureOf(const std::function<void()>& inAction)
    {
        try
        {
            inAction();
        }
        catch (const Brevoni::CException& error)
        {
            return MessageOf(error);
        }
        return "no failure";
    }

    FakeParameters mParameters;
    FakeGenerator mGenerator{mParameters};
};

TEST_F(IViewControlledTest, SelectedIndexDecidesWhichParameterAnswers)
{
    BoundWidget widget(&mGenerator, {5, 7, 9});
    EXPECT_TRUE(widget.IsParameterActive(0));
    EXPECT_FALSE(widget.IsParameterActive(1));
    EXPECT_EQ(widget.GetParameter(7).GetParamId(), 7u);
    EXPECT_EQ(widget.GetParameter(8).GetParamId(), 5u);
    widget.SelectParameterIndex(2);
    EXPECT_EQ(widget.GetParameter(7).GetParamId(), 9u);
    EXPECT_THAT(widget.mChanged, ElementsAre(9u));
    widget.SelectParameterIndex(-3);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
    EXPECT_EQ(widget.GetParameter(kNoParamId).GetParamId(), 5u);
    EXPECT_THAT(widget.mChanged, ElementsAre(9u, 5u));
    // With an index already selected, activating the new one refreshes once more.
    widget.SelectParameterIndex(1);
    EXPECT_THAT(widget.mChanged, ElementsAre(9u, 5u, 7u, 7u));
}

TEST_F(IViewControlledTest, NotifySlotsChooseWhichParametersAValueReaches)
{
    BoundWidget widget(&mGenerator, {5, 7, 9});
    CallSlot<void()>(widget, "Parameter_NotifyAll");
    CallSlot<void(double)>(widget, "SetParamValue", 0.25);
    EXPECT_THAT(mParameters.mWrites, ElementsAre(Write{5, 0.25f, true}, Write{7, 0.25f, true}, Write{9, 0.25f, true}));
    mParameters.mWrites.clear();
    CallSlot<void()>(widget, "Parameter_NotifyFirst");
    CallSlot<void(double)>(widget, "SetParamValue", 0.25);
    EXPECT_THAT(mParameters.mWrites, ElementsAre(Write{5, 0.25f, true}));
}

TEST_F(IViewControlledTest, DiscreteValuesAreSpreadOverTheItems)
{
    mParameters.mItemCounts = {{5, 5}, {7, 1}};
    BoundWidget widget(&mGenerator, {5, 7, 9});
    widget.SetDiscreteValue(5, 3, false);
    widget.SetDiscreteValue(7, 3, false);
    EXPECT_THAT(mParameters.mWrites, ElementsAre(Write{5, 0.75f, false}, Write{7, 0.0f, false}));
    EXPECT_EQ(widget.GetDiscreteStepsCount(5), 5);
    EXPECT_EQ(FailureOf([&] { widget.CheckDiscreteStepsCount(5, 4); }),
              "IViewControlled - The parameter P5(attached to w) have 5 discrete values but this not match to the "
              "component nb values (4)");
    EXPECT_EQ(FailureOf([&] { widget.GetDiscreteStepsCount(9); }),
              "IViewControlled - The parameter P9(attached to w) should be discrete but isn't, maybe you forgot to "
              "assign an item list for this parameter.");
}

TEST_F(IViewControlledTest, OffsetMovesEveryIdAndNotifiesInAscendingOrder)
{
    BoundWidget widget(&mGenerator, {9, 5, 7});
    widget.OffsetParamIds([](std::size_t) { return 60000; });
    EXPECT_EQ(widget.GetParamIdFromIdx(0), 60009u);
    EXPECT_EQ(widget.GetParameter(60005).GetParamId(), 60005u);
    EXPECT_THAT(widget.mChanged, ElementsAre(60005u, 60007u, 60009u));
}

TEST_F(IViewControlledTest, OutOfRangeQuestionsAreLoggedNotFatal)
{
    LogCapture log;
    BoundWidget widget(&mGenerator, {5, 7});
    EXPECT_EQ(widget.GetParamIdFromIdx(3), kNoParamId);
    EXPECT_EQ(widget.GetParamIdFromIdx(-1), kNoParamId);
    EXPECT_EQ(widget.GetParamIdxFromId(8), -1);
    bool three = false;
    bool minusOne = false;
    for (const LogCapture::Entry& entry : log.mEntries)
    {
        three |= entry.mMessage.find("Cannot find index 3 on the parameter controller list (size:2)") != std::string::npos;
        minusOne |= entry.mMessage.find("Cannot find index -1 on the parameter controller list (size:2)")
                    != std::string::npos;
    }
    EXPECT_TRUE(three);
    EXPECT_TRUE(minusOne);
    widget.SetParamIdForIndex(5, 99);
    widget.SetParameterIndexActive(5, 1);
    EXPECT_FALSE(widget.IsParameterActive(5));
    EXPECT_EQ(widget.GetParamIdFromIdx(1), 7u);
}

TEST_F(IViewControlledTest, ConstructionNeedsAGeneratorAndIds)
{
    EXPECT_EQ(FailureOf([&] { BoundWidget widget(&mGenerator, {}, "knob1"); }),
              "Init failed, no param id defined for componentknob1");
    EXPECT_EQ(FailureOf([&] { BoundWidget widget(nullptr, {5}, "knob1"); }),
              "Init failed, ParameterController Generator is null for component knob1");
}

TEST_F(IViewControlledTest, ParameterSignalsAndLearnSlotsAreOfferedThroughTheOwner)
{
    BoundWidget widget(&mGenerator, {5, 7});
    SmartComponent& component = widget;
    EXPECT_TRUE(component.RegisterSignalByName("ParameterValueChanged"));
    EXPECT_TRUE(component.RegisterSignalByName("ParameterValueChanged"));
    EXPECT_TRUE(component.RegisterSignalByName("DiscreteParameterValueChanged"));
    EXPECT_FALSE(component.RegisterSignalByName("NoSuchSignal"));
    SignalSlotEntry entry;
    EXPECT_TRUE(component.GetSignal("DiscreteParameterValueChanged", entry));
    CallSlot<void()>(widget, "SelectControllerForAssignment");
    EXPECT_EQ(mParameters.mLearnCalls, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}}));
    CallSlot<void(int)>(widget, "SwitchParam", 1);
    EXPECT_EQ(widget.GetCurrentIndex(), 1);
}

TEST_F(IViewControlledTest, OverlaysNeedAComponent)
{
    BoundWidget widget(&mGenerator, {5, 7});
    EXPECT_EQ(FailureOf([&] { MidiAssignable::Init(widget, nullptr, nullptr); }), "Cannot have a parent null");
    MidiAssignable::Init(widget, nullptr, &widget);
    ASSERT_NE(widget.GetOverlay(1).GetLabel(), nullptr);
    EXPECT_EQ(widget.GetOverlay(1).GetLabel()->getName(), "MidiCCLabel");
}

TEST_F(IViewControlledTest, ElementAttributesRebindAndNameTheTooltip)
{
    BoundWidget widget(&mGenerator, {7});
    Brevoni::UIBuildContext context;
    context.mParameterResolver = [](const std::string&, const std::string& inName, bool&) {
        return inName == "Macro" ? 300 : -1;
    };
    context.mStringConstants["NAME"] = "Cutoff";
    std::string text = R"(<knob macro-param-id="Macro" param-tooltip-name="NAME A"/>)";
    Brevoni::XMLDocument document;
    document.parse<0>(text.data());
    ParametersAttributes record;
    record.mIds = {5, 7, 9};
    IViewControlled::GetViewControlledAttribute(*document.first_node(), "w", context, record, widget, true);
    EXPECT_EQ(widget.GetEntryCount(), 3u);
    EXPECT_EQ(widget.GetCurrentIndex(), 1);
    ASSERT_NE(widget.GetMacroController(), nullptr);
    EXPECT_EQ(widget.GetMacroController()->GetParamId(), 300u);
    EXPECT_EQ(widget.GetTooltipName(kNoParamId), "Cutoff A");
}
} // namespace
