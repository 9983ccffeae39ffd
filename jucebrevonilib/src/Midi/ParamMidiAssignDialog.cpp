#include "Midi/ParamMidiAssignDialog.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "MidiAssignment/IMidiLearnManager.h"
#include "look/PredefinedImage.h"
#include "widgets/buttons/Button.h"

#include "basictools/CLog.h"

#include <cstring>
#include <iomanip>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kValueBubbleMs = 1000;
constexpr float kRangeByteToNormalised = 1.0f / 127.0f;
// Opaque: the captions of the panel behind would show through the dialog's texts.
const juce::Colour kGradientTop(0xFF323232u);
const juce::Colour kGradientBottom(0xFF252525u);
const juce::Colour kTitleStrip(0xFF2A2F39u);
const juce::Colour kBodyOutline(0xFF323232u);
constexpr float kBodyLeft = 10.0f;
constexpr float kBodyTop = 10.0f;
constexpr float kBodyRight = 300.0f;
constexpr float kBodyBottom = 110.0f;
constexpr float kTitleBottom = 29.0f;

std::string TwoDecimals(double inValue)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << inValue;
    return text.str();
}
} // namespace

ParamMidiAssignDialog::ParamMidiAssignDialog(WrapperLib::IMidiLearnManager& ioManager,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const std::vector<std::uint32_t>& inWatchedIds)
    : OpenGLRenderedSmartComponent(kName), ISmartComponentListener(std::string(kName) + "_Listener"),
      IViewControlled(inGenerator, inWatchedIds, this), mValueBubble(std::make_unique<juce::BubbleMessageComponent>()),
      mManager(ioManager), mAssignmentChangedId(inWatchedIds.at(0)), mAssignModeId(inWatchedIds.at(1))
{
    mBody.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(mBody);
    AddLabel(mTitleLabel, "MIDI Control Setup", {12, 10, 286, 16});
    AddCloseButton();
    AddLabel(mLearnLabel, "Learning...", {12, 32, 94, 20});
    AddLabel(mParamNameLabel, "", {110, 32, 94, 20});
    AddLabel(mMinLabel, "MIN", {230, 32, 45, 20});
    AddLabel(mMaxLabel, "MAX", {262, 32, 45, 20});
    AddLabel(mStatusLabel, "", {12, 55, 114, 20});
    AddLabel(mAssignmentLabel, "", {110, 55, 114, 20});
    mUnassignButton.setButtonText("UNASSIGN");
    addAndMakeVisible(mUnassignButton);
    for (juce::Slider* slider : {&mMinSlider, &mMaxSlider})
    {
        slider->setSliderStyle(juce::Slider::LinearVertical);
        // The bounds' values stay readable under their sliders.
        slider->setTextBoxStyle(juce::Slider::TextBoxBelow, true, 40, 14);
        slider->setNumDecimalPlacesToDisplay(2);
        slider->setColour(juce::Slider::textBoxTextColourId, findColour(juce::Label::textColourId));
        slider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        slider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        slider->setRange(0.0, 1.0);
        slider->addListener(this);
        addAndMakeVisible(*slider);
    }
    mRelativeToggle.setButtonText("Is Relative");
    mRelativeToggle.setColour(juce::ToggleButton::textColourId, findColour(juce::Label::textColourId));
    mRelativeToggle.setEnabled(false);
    addAndMakeVisible(mRelativeToggle);
    addChildComponent(*mValueBubble);
    mUnassignButton.addListener(this);
    mRelativeToggle.addListener(this);
    setSize(kWidth, kHeight);
}

ParamMidiAssignDialog::~ParamMidiAssignDialog()
{
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
    mUnassignButton.removeListener(this);
    mRelativeToggle.removeListener(this);
    mMinSlider.removeListener(this);
    mMaxSlider.removeListener(this);
}

void ParamMidiAssignDialog::AddLabel(juce::Label& ioLabel, const std::string& inText, juce::Rectangle<int> inBounds)
{
    ioLabel.setText(inText, juce::dontSendNotification);
    ioLabel.setBounds(inBounds);
    ioLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(ioLabel);
}

void ParamMidiAssignDialog::AddCloseButton()
{
    mCloseButton = new Button("MidiAssignDialog_Quit", false);
    const BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    mCloseButton->AddImage("img-on", images->GetPredefinedImagePath(static_cast<int>(PredefinedImage::CrossBtnPressed)),
                           false);
    mCloseButton->AddImage("img-off",
                           images->GetPredefinedImagePath(static_cast<int>(PredefinedImage::CrossBtnInactive)), false);
    if (mCloseButton->HasNamedImages("img-off"))
        mCloseButton->SetImage("img-off");
    mCloseButton->setBounds(279, 11, 18, 18);
    addAndMakeVisible(mCloseButton);
    AddChild(mCloseButton);
    mCloseButton->AddListener(this);
}

void ParamMidiAssignDialog::resized()
{
    OpenGLRenderedSmartComponent::resized();
    mBody.setBounds(10, 10, 290, 100);
    mUnassignButton.setBounds(110, 75, 80, 20);
    mMinSlider.setBounds(223, 58, 45, 50);
    mMaxSlider.setBounds(256, 58, 45, 50);
    mRelativeToggle.setBounds(12, 80, 100, 20);
}

// ---- Content ----

void ParamMidiAssignDialog::UpdateContent()
{
    mParamNameLabel.setText(mManager.GetParameterDisplayName(mParamId), juce::dontSendNotification);
    mManager.GetCCAssignedToParam(mParamId, mController, mChannel, false);
    if (mController == -1)
        ShowUnassigned();
    else
        ShowAssigned();
    repaint();
}

void ParamMidiAssignDialog::ShowUnassigned()
{
    mStatusLabel.setText("UNASSIGNED", juce::dontSendNotification);
    mAssignmentLabel.setText("", juce::dontSendNotification);
    SetStatusColour(juce::Colour(kDisabledTextColour));
    mUnassignButton.setEnabled(false);
    SetControlsEnabled(false);
    mMinSlider.setValue(0.0, juce::dontSendNotification);
    mMaxSlider.setValue(1.0, juce::dontSendNotification);
    mRelativeToggle.setToggleState(true, juce::dontSendNotification);
}

void ParamMidiAssignDialog::ShowAssigned()
{
    mStatusLabel.setText("ASSIGNED TO:", juce::dontSendNotification);
    if (mController <= 127)
        mAssignmentLabel.setText(DescribeController(), juce::dontSendNotification);
    else if (mManager.IsAftertouchController(mController))
        mAssignmentLabel.setText("Aftertouch", juce::dontSendNotification);
    else if (mManager.IsPitchBendController(mController))
        mAssignmentLabel.setText("Pitch-bend", juce::dontSendNotification);
    else
        CLog::GetInstance()->LogAssert("gui", "false", CLog::FileName(__FILE__), __LINE__);
    mUnassignButton.setEnabled(true);
    SetStatusColour(findColour(juce::Label::textColourId));
    const WrapperLib::MidiLearnCell cell = mManager.GetUserCell(mController, mChannel);
    mMinSlider.setValue(cell.IsAssigned() ? cell.mMin : 0.0, juce::dontSendNotification);
    mMaxSlider.setValue(cell.IsAssigned() ? cell.mMax : 1.0, juce::dontSendNotification);
    SetControlsEnabled(true);
    mRelativeToggle.setToggleState(cell.IsAssigned() && cell.mRelative, juce::dontSendNotification);
}

std::string ParamMidiAssignDialog::DescribeController() const
{
    return "CC# " + std::to_string(mController) + ", Ch " + std::to_string(mChannel + 1);
}

void ParamMidiAssignDialog::SetStatusColour(juce::Colour inColour)
{
    for (juce::Label* label : {&mStatusLabel, &mMinLabel, &mMaxLabel})
        label->setColour(juce::Label::textColourId, inColour);
}

void ParamMidiAssignDialog::SetControlsEnabled(bool inEnabled)
{
    mMinSlider.setEnabled(inEnabled);
    mMaxSlider.setEnabled(inEnabled);
    mRelativeToggle.setEnabled(inEnabled);
}

// ---- Placement ----

void ParamMidiAssignDialog::PlaceNextToComponent(const juce::Component& inTarget)
{
    juce::Component* top = getTopLevelComponent();
    const juce::Point<int> target = top->getLocalPoint(&inTarget, juce::Point<int>());
    const int spaceRight = top->getWidth() - (target.x + inTarget.getWidth());
    const int spaceBelow = top->getHeight() - (target.y + inTarget.getHeight());
    juce::Point<int> place;
    if (target.x > kHorizontalRoom)
    {
        place.x = target.x - kHorizontalRoom;
        mPlacedLeft = true;
    }
    else if (spaceRight > kHorizontalRoom)
    {
        place.x = target.x + inTarget.getWidth() + 20;
        mPlacedLeft = false;
    }
    else
        BREVONI_LOG("gui", CLog::kError, "");
    if (target.y > kVerticalRoom)
    {
        place.y = target.y - kVerticalRoom;
        mPlacedAbove = true;
    }
    else if (spaceBelow > kVerticalRoom)
    {
        place.y = target.y + inTarget.getHeight() + 20;
        mPlacedAbove = false;
    }
    else
        BREVONI_LOG("gui", CLog::kError, "");
    juce::Component* parent = getParentComponent();
    setTopLeftPosition(parent != nullptr && parent != top ? parent->getLocalPoint(top, place) : place);
    repaint();
}

// ---- Events ----

void ParamMidiAssignDialog::sliderValueChanged(juce::Slider* inSlider)
{
    if (mParamId == -1)
        return;
    ShowValueBubble(*inSlider);
    if (IsAssigned())
        mManager.SetMIDICCRange(static_cast<float>(mMinSlider.getValue()), static_cast<float>(mMaxSlider.getValue()),
                                mController, mChannel, false);
}

void ParamMidiAssignDialog::ShowValueBubble(juce::Slider& inSlider)
{
    juce::AttributedString text;
    text.append(TwoDecimals(inSlider.getValue()), juce::Colours::white);
    mValueBubble->showAt(&inSlider, text, kValueBubbleMs);
}

void ParamMidiAssignDialog::buttonClicked(juce::Button* inButton)
{
    if (inButton == &mUnassignButton)
    {
        mController = -1;
        mChannel = -1;
        // The manager announces the removal to every widget, this dialog included.
        mManager.SetMIDICCAssigned(mParamId, -1, -1, false);
        UpdateContent();
    }
    else if (inButton == &mRelativeToggle && IsAssigned())
        mManager.SetMIDICCRelative(mRelativeToggle.getToggleState(), mController, mChannel, false);
}

void ParamMidiAssignDialog::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                    const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == mCloseButton)
        SwitchToNotVisible("");
}

void ParamMidiAssignDialog::ParamChanged(std::uint32_t inId)
{
    if (inId == mAssignModeId)
    {
        if (isVisible() && GetParameter(inId).GetNormalizedValue() <= 0.0f)
            SwitchToNotVisible("");
        return;
    }
    if (inId != mAssignmentChangedId || mParamId == -1)
        return;
    const DeclarativeUI::ParamDataRef record = GetParameter(inId).GetDataValue();
    std::int32_t changed = 0;
    if (record.mData == nullptr || record.mSize < static_cast<std::int32_t>(sizeof(changed)))
        return;
    std::memcpy(&changed, record.mData, sizeof(changed));
    if (changed != -1 && changed != mParamId)
        return;
    const std::int32_t controller = mController;
    const std::int32_t channel = mChannel;
    UpdateContent();
    // Learning ends with the assignment: the control's own colour tells it is taken,
    // and the dialog would hide the controls around it. A change of its range or mode
    // keeps it open.
    if (IsAssigned() && (controller != mController || channel != mChannel) && isVisible())
        SwitchToNotVisible("");
}

// ---- Painting ----

void ParamMidiAssignDialog::PaintComponent(juce::Graphics& ioGraphics)
{
    juce::Path body;
    body.addRectangle(kBodyLeft, kBodyTop, kBodyRight - kBodyLeft, kBodyBottom - kBodyTop);
    ioGraphics.setGradientFill(juce::ColourGradient(kGradientTop, 0.0f, kBodyTop, kGradientBottom, 0.0f, 100.0f, false));
    ioGraphics.fillPath(body);
    // The strip is the body's top, so that the dialog has one edge.
    {
        const juce::Graphics::ScopedSaveState state(ioGraphics);
        ioGraphics.reduceClipRegion(0, 0, getWidth(), static_cast<int>(kTitleBottom));
        ioGraphics.setColour(kTitleStrip);
        ioGraphics.fillPath(body);
    }
    ioGraphics.setColour(juce::Colours::black);
    ioGraphics.fillRect(10, 29, 290, 1);
    ioGraphics.setColour(kBodyOutline);
    ioGraphics.strokePath(body, juce::PathStrokeType(1.0f));
}
} // namespace Brevoni::JuceBrevoniLib
