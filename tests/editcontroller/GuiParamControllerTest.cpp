// The parameter controller of the panel's widgets against an initialised edit
// controller: what widgets read, what their changes do, and how the widget and its
// MIDI-learn overlay follow changes from elsewhere.
#include "PanelControllerTestSupport.h"

#include "DeclarativeUI/smart/IParameterControllerGenerator.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "GUI/VozedGuiParamController.h"
#include "MidiAssignment/MidiAssignmentChangeRecord.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::IParameterController;
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Makes the controllers the edit controller's builder would make.
class ControllerGenerator : public JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit ControllerGenerator(BaseController& ioController) : mController(ioController) {}
    IParameterController* CreateParameterController(uint32_t inId, SmartComponent* inOwner,
                                                    IViewControlled* inView) override
    {
        return new VozedGuiParamController(mController, inId, inOwner, inView,
                                           mController.mParamDescProxy.GetDescriptorFromParamId(inId),
                                           &mController.GetParamMappingMgr());
    }
    void ChangeParameterId(IParameterController*, uint32_t) override {}

private:
    BaseController& mController;
};

Description PanelInstrument()
{
    Description description;
    description.mVst
        = "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" resetable=\"1\" text_desc=\"Brightness\"/>"
          "<param name=\"Switch\" unit=\"dB\"><item text=\"Off\"/><item text=\"On\"/></param>"
          "<param name=\"Plain\"><item text=\"Off\"/><item text=\"On\"/></param>"
          "<param name=\"Time\" unit=\"ms-s\"/>"
          "<param name=\"Decay\" unit=\"s-ms\"/>"
          "<param name=\"Release\" unit=\"s-ms prec-1\"/>"
          "<param name=\"Hold\" unit=\"s-ms prec-\"/>"
          "<param name=\"Odd\" unit=\"s-ms prec-x\"/>"
          "<param name=\"Gain\" unit=\"dB\"/>"
          "<param name=\"Macro\"/><param name=\"A\"/><param name=\"B\"/><param name=\"C\"/>";
    description.mInternal = "<param name=\"Name\" datasize=\"8\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"MapAssignModeOn\" defaultvalnorm=\"0\"/>"
                            "<param name=\"MacroAssignIndex\" defaultvalnorm=\"0\"/>"
                            "<param name=\"CurrentMapAssignTargetParamId\" defaultvalnorm=\"0\"/>";
    return description;
}

class GuiParamControllerTest : public PanelControllerTest
{
protected:
    GuiParamControllerTest() : mPanel(MakeController(PanelInstrument())), mGenerator(mPanel) {}

    std::unique_ptr<RecordingView> Bind(const std::vector<uint32_t>& inIds, SmartComponent* inOwner = nullptr)
    {
        return std::make_unique<RecordingView>(&mGenerator, inIds, inOwner);
    }

    void PostAssignment(int32_t inParamId, int32_t inController, int32_t inChannel, size_t inSize = 24)
    {
        MidiAssignmentChangeRecord record;
        record.mParamId = inParamId;
        record.mController = inController;
        record.mChannel = inChannel;
        ParamValue value;
        value.SetData(&record, inSize);
        mPanel.GetParamInterface(BaseController::kMidiAssignmentChangedId).SetValue(value, kSourceInternal);
    }

    PanelController& mPanel;
    ControllerGenerator mGenerator;
    // Taken once the controller has started the message manager.
    const juce::MessageManagerLock mLock;
};
} // namespace

TEST_F(GuiParamControllerTest, AWidgetsOwnChangeReachesTheOtherListenersButNotItsOwnRefresh)
{
    const uint32_t cutoff = Id("Cutoff");
    auto knob = Bind({cutoff});
    auto display = Bind({cutoff});
    IParameterController& controller = knob->GetParameter(cutoff);

    controller.BeginGesture();
    controller.SetNormalizedValue(0.75f, false);
    controller.EndGesture();

    EXPECT_FLOAT_EQ(FloatOf(cutoff), 0.75f);
    EXPECT_THAT(knob->mRefreshed, IsEmpty());
    EXPECT_THAT(display->mRefreshed, ElementsAre(cutoff));
    EXPECT_THAT(mHandler.mCalls, ElementsAre(Pair("begin", cutoff), Pair("end", cutoff)));

    // A write with notify refreshes the widget itself once; host automation refreshes
    // every widget.
    controller.SetNormalizedValue(0.5f, true);
    EXPECT_THAT(knob->mRefreshed, ElementsAre(cutoff));
    mPanel.SetParamFromX(kSourceHost, cutoff, ParamValue(0.1f));
    EXPECT_THAT(knob->mRefreshed, ElementsAre(cutoff, cutoff));
    EXPECT_THAT(display->mRefreshed, ElementsAre(cutoff, cutoff, cutoff));
}

TEST_F(GuiParamControllerTest, AnswersComeFromTheParameterAndItsDescriptionAtCallTime)
{
    const uint32_t cutoff = Id("Cutoff");
    auto knob = Bind({cutoff});
    const IParameterController& controller = knob->GetParameter(cutoff);
    EXPECT_TRUE(controller.HasName());
    EXPECT_EQ(controller.GetDescriptorName(), "Cutoff");
    EXPECT_EQ(controller.GetDescriptionText(), "Brightness");
    EXPECT_TRUE(controller.IsResetable());
    EXPECT_FLOAT_EQ(controller.GetDefaultNormalizedValue(), 0.25f);
    EXPECT_TRUE(controller.IsMidiAssignable());
    EXPECT_TRUE(controller.IsAutomatable());
    EXPECT_FALSE(controller.IsDataParam());

    // Nothing is kept: a rename and a new value are seen on the next question.
    mPanel.SetParamTitle(cutoff, "Brightness");
    mPanel.SetParamFromX(kSourceHost, cutoff, ParamValue(0.6f));
    EXPECT_EQ(controller.GetParamName(), "Brightness");
    EXPECT_EQ(controller.GetDescriptorName(), "Cutoff");
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.6f);

    // A byte-block parameter reads as text up to its first zero byte.
    const uint32_t name = Id("Name");
    auto label = Bind({name});
    IParameterController& text = label->GetParameter(name);
    const char bytes[8] = {'P', 'a', 'd', 0, 'x', 'y', 'z', 0};
    text.SetDataValue(bytes, sizeof(bytes), false);
    EXPECT_TRUE(text.IsDataParam());
    EXPECT_FALSE(text.IsMidiAssignable());
    EXPECT_EQ(text.GetDataValue().mSize, 8);
    EXPECT_EQ(text.GetDataValueAsString(), "Pad");
}

TEST_F(GuiParamControllerTest, ValueTextsFollowItemsAndTimeUnits)
{
    struct Case
    {
        const char* mParam;
        float mValue;
        std::string mValueString;
        std::string mExpected;
    };
    const Case cases[] = {
        {"Switch", 0.7f, "", "On dB"},
        {"Switch", 0.2f, "", "Off dB"},
        {"Plain", 0.7f, "", "On"},
        {"Plain", 1.0f, "", "On"},
        {"Gain", 0.5f, "-6.0", "-6.0 dB"},
        {"Time", 0.5f, "250", "250 ms"},
        {"Time", 0.5f, "999.9", "1000 ms"},
        {"Time", 0.5f, "1000", "1.000 s"},
        {"Time", 0.5f, "2500", "2.500 s"},
        {"Decay", 0.5f, "0.25", "250 ms"},
        {"Decay", 0.5f, "2.5", "2.500 s"},
        {"Release", 0.5f, "2.5", "2.5 s"},
        {"Hold", 0.5f, "2.5", "2.500 s"},
        // Texts that are no number are shown as the widget gives them.
        {"Time", 0.5f, "fast", "fast"},
        {"Decay", 0.5f, "1e99", "1e99"},
        {"Odd", 0.5f, "2.5", "2.5"},
    };
    for (const Case& item : cases)
    {
        const uint32_t id = Id(item.mParam);
        auto view = Bind({id});
        view->mValueString = item.mValueString;
        mPanel.SetParamFromX(kSourceHost, id, ParamValue(item.mValue));
        EXPECT_EQ(view->GetParameter(id).GetValueText(), item.mExpected) << item.mParam << " " << item.mValueString;
    }
    EXPECT_TRUE(mLog.Contains("stof")) << testing::PrintToString(mLog.GetLines());
    EXPECT_TRUE(mLog.Contains("stoi"));
}

TEST_F(GuiParamControllerTest, ShownControllerValuesMoveTheGhostAndAnAssignmentResetsIt)
{
    const uint32_t cutoff = Id("Cutoff");
    const uint32_t gain = Id("Gain");
    auto component = std::make_unique<SmartComponent>("Knob");
    auto knob = Bind({cutoff}, component.get());
    auto other = Bind({gain}, component.get());
    JuceBrevoniLib::MidiAssignable::Init(*knob, &mPanel, component.get());
    JuceBrevoniLib::MidiAssignable::Init(*other, &mPanel, component.get());

    mPanel.GetParamInterface(cutoff).SetValue(ParamValue(0.4f), kSourceMidiShown);
    EXPECT_THAT(knob->mPositions, ElementsAre(Pair(cutoff, 0.4f)));
    EXPECT_THAT(knob->mRefreshed, IsEmpty());

    // The assignment of this parameter clears its ghost and relabels its overlay.
    PostAssignment(static_cast<int32_t>(cutoff), 74, 1);
    EXPECT_THAT(knob->mPositions, ElementsAre(Pair(cutoff, 0.4f), Pair(cutoff, -1.0f)));
    EXPECT_EQ(knob->GetOverlay(0).GetLabelText(), "74[2]");
    EXPECT_THAT(other->mPositions, IsEmpty());

    // -1 stands for every parameter.
    PostAssignment(-1, 7, 2);
    EXPECT_EQ(knob->GetOverlay(0).GetLabelText(), "7[3]");
    EXPECT_EQ(other->GetOverlay(0).GetLabelText(), "7[3]");
    EXPECT_THAT(other->mPositions, ElementsAre(Pair(gain, -1.0f)));

    // A block too short for its leading fields is logged and not read.
    mLog.Clear();
    PostAssignment(-1, 9, 3, 8);
    EXPECT_EQ(knob->GetOverlay(0).GetLabelText(), "7[3]");
    EXPECT_TRUE(mLog.Contains("ParamIdMidiAssignmentChanged data value size is wrong for param :2147483652, is 8 "
                              "should be :24"))
        << testing::PrintToString(mLog.GetLines());
}

TEST_F(GuiParamControllerTest, MidiLearnSelectsTheWidgetsParameterAndShowsTheOverlay)
{
    const uint32_t cutoff = Id("Cutoff");
    const uint32_t gain = Id("Gain");
    auto component = std::make_unique<SmartComponent>("Knob");
    // A widget on the panel is shown: the learn label shows only with its widget.
    component->setVisible(true);
    auto knob = Bind({cutoff}, component.get());
    auto other = Bind({gain}, component.get());
    JuceBrevoniLib::MidiAssignable::Init(*knob, &mPanel, component.get());
    JuceBrevoniLib::MidiAssignable::Init(*other, &mPanel, component.get());
    IParameterController& controller = knob->GetParameter(cutoff);
    // The test description leaves learn mode at its default, which is on.
    mPanel.GetParamInterface(BaseController::kMidiAssignModeId).SetValue(ParamValue(0.0f), 2);
    EXPECT_FALSE(controller.IsSelectedForMidiLearn());

    EXPECT_TRUE(controller.SelectForMidiLearn(false, true));
    EXPECT_TRUE(controller.IsSelectedForMidiLearn());
    EXPECT_FALSE(other->GetParameter(gain).IsSelectedForMidiLearn());
    const JuceBrevoniLib::MidiAssignable& overlay = knob->GetOverlay(0);
    EXPECT_TRUE(overlay.IsLearnVisible());
    EXPECT_TRUE(overlay.IsSelected());
    EXPECT_FALSE(other->GetOverlay(0).IsSelected());
    ASSERT_NE(overlay.GetLabel(), nullptr);
    EXPECT_TRUE(overlay.GetLabel()->isVisible());

    // Switching learn off hides the label again.
    EXPECT_FALSE(controller.SelectForMidiLearn(true, true));
    EXPECT_FALSE(overlay.IsLearnVisible());
    EXPECT_FALSE(overlay.GetLabel()->isVisible());
}

TEST_F(GuiParamControllerTest, ControllerMovesOfTheSelectedParameterAreCopiedToTheActiveEntries)
{
    const uint32_t macro = Id("Macro");
    const uint32_t a = Id("A");
    const uint32_t b = Id("B");
    const uint32_t c = Id("C");
    auto widget = Bind({a, b, c});
    widget->SetMacroController(macro);
    widget->SetParameterIndexActive(2, 1);

    mPanel.GetParamInterface(macro).SetValue(ParamValue(0.6f), kSourceMidiApplied);
    EXPECT_FLOAT_EQ(FloatOf(a), 0.6f);
    EXPECT_FLOAT_EQ(FloatOf(b), 0.5f);
    EXPECT_FLOAT_EQ(FloatOf(c), 0.6f);

    // From any other source the selected parameter moves alone.
    mPanel.GetParamInterface(macro).SetValue(ParamValue(0.9f), kSourceHost);
    EXPECT_FLOAT_EQ(FloatOf(a), 0.6f);
}

TEST_F(GuiParamControllerTest, HardwareMapAssignmentDrivesTheOverlayOfAnAutomatableParameter)
{
    const uint32_t cutoff = Id("Cutoff");
    auto component = std::make_unique<SmartComponent>("Knob");
    auto knob = Bind({cutoff}, component.get());
    JuceBrevoniLib::MidiAssignable::Init(*knob, &mPanel, component.get());
    const JuceBrevoniLib::MidiAssignable& overlay = knob->GetOverlay(0);
    const auto set = [&](const std::string& inName, float inValue) {
        mPanel.GetParamInterface(Id(inName)).SetValue(ParamValue(inValue), kSourceInternal);
    };

    set("MacroAssignIndex", 1.0f);
    EXPECT_TRUE(overlay.IsMacroAssign());
    EXPECT_TRUE(overlay.IsMapHighlighted());
    EXPECT_TRUE(overlay.IsActive());
    set("MacroAssignIndex", 0.0f);
    EXPECT_FALSE(overlay.IsMacroAssign());
    EXPECT_FALSE(overlay.IsActive());

    set("CurrentMapAssignTargetParamId", static_cast<float>(cutoff));
    EXPECT_TRUE(overlay.IsMapTarget());
    set("CurrentMapAssignTargetParamId", static_cast<float>(Id("Gain")));
    EXPECT_FALSE(overlay.IsMapTarget());

    set("MapAssignModeOn", 1.0f);
    EXPECT_TRUE(overlay.IsMapAssignMode());
    // While assigning, the learn target selects only what a mappable parameter drives:
    // this one drives nothing, so it is highlighted but not selected.
    mPanel.GetParamInterface(BaseController::kLearnTargetId)
        .SetValue(ParamValue(static_cast<float>(cutoff)), kSourceInternal);
    EXPECT_FALSE(overlay.IsSelected());
    EXPECT_TRUE(overlay.IsMapHighlighted());
    set("MapAssignModeOn", 0.0f);
    EXPECT_FALSE(overlay.IsMapAssignMode());
}
} // namespace Brevoni::WrapperLib::Testing
