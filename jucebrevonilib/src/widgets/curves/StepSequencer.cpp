#include "widgets/curves/StepSequencer.h"

#include "look/ALookAndFeel.h"
#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/editing/PlainAttributes.h"
#include "widgets/sliders/Slider.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr std::size_t kTrackLengthPosition = 0;
constexpr std::size_t kCurrentStepPosition = 1;
constexpr std::size_t kStepsPerGroup = 4;
constexpr float kOddGroupAlpha = 0.6f;
constexpr int kTrailSteps = 5;
constexpr float kAxisThickness = 2.0f;
constexpr float kAxisGlowWidth = 16.0f;
constexpr float kMiddle = 0.5f;

// The colour a component is veiled with while disabled; the field is the smart
// component's own, which only its family may read.
class DisabledColour : public DeclarativeUI::SmartComponent
{
public:
    static juce::Colour Of(const DeclarativeUI::SmartComponent& inComponent)
    {
        return inComponent.*(&DisabledColour::mDisabledVeilColour);
    }
};

std::size_t LinkPosition(const StepSequencerAttributes& inAttributes)
{
    return inAttributes.mLink ? 2 : 1;
}

// The list holds the track length and the current step, then the links and the
// accents at their places; a shorter one would leave steps without a parameter.
const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const std::string& inName,
                                                           const StepSequencerAttributes& inAttributes,
                                                           const DeclarativeUI::IViewControlled::ParamIds& inIds)
{
    if (inAttributes.mStepCount < 2)
        BREVONI_THROW("Invalid number of steps, must be at least 2");
    const auto steps = static_cast<std::size_t>(inAttributes.mStepCount);
    std::size_t needed = kCurrentStepPosition + 1;
    if (inAttributes.mAccent)
        needed = LinkPosition(inAttributes) + 2 * steps;
    else if (inAttributes.mLink)
        needed = LinkPosition(inAttributes) + steps;
    if (inIds.size() < needed)
        BREVONI_THROW(inName + ": the step sequencer has " + std::to_string(inIds.size()) + " parameters, "
                      + std::to_string(needed) + " needed for " + std::to_string(steps) + " steps");
    return inIds;
}

std::int32_t RequiredInt(const char* inKey, const XMLNode& inNode, const XMLNode* inStyle,
                         const std::string& inTitle)
{
    const std::optional<std::int32_t> value = ReadCheckedPlainNumber<std::int32_t>(inKey, inNode, inStyle, inTitle);
    if (!value)
        BREVONI_THROW(inTitle + ": Attribute (" + inKey + ") required not defined");
    return *value;
}
} // namespace

// ---- Creation ----

DeclarativeUI::SmartComponent* StepSequencer::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const StepSequencerAttributes attributes
        = GetStepSequencerAttribute(ioCreation.mElement, ioCreation.mTitle, context);
    auto sequencer = std::make_unique<StepSequencer>(ioCreation.mTitle, attributes, &ioCreation.mBuilder,
                                                     parameters.mIds);
    MidiAssignable::Init(*sequencer, ioCreation.mBuilder.GetMidiAssignmentManager(), sequencer.get());
    ParamTooltipManager::RegisterBoundWidget(context, *sequencer, *sequencer, parameters);
    return sequencer.release();
}

void StepSequencer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("step-sequencer", Create);
}

StepSequencerAttributes StepSequencer::GetStepSequencerAttribute(const XMLNode& inNode, const std::string& inTitle,
                                                                 UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto colour = [&](const char* inKey, juce::Colour inDefault) {
        return GetColourAttributeOrDefault(inKey, &inNode, style, inDefault, ioContext);
    };
    const auto flag = [&](const char* inKey, bool inDefault) {
        return GetBoolAttributeOrDefault(inKey, &inNode, style, inDefault, ioContext);
    };
    StepSequencerAttributes attributes;
    attributes.mAccentColour = colour("accent-color", attributes.mAccentColour);
    attributes.mCurrentColour = colour("current-color", attributes.mCurrentColour);
    attributes.mAxisColour = colour("axis-color", attributes.mCurrentColour);
    attributes.mDrawGradient = flag("draw-gradient", true);
    if (attributes.mDrawGradient)
        attributes.mGradientAlpha = ReadCheckedPlainNumber<float>("gradient-alpha", inNode, style, inTitle)
                                        .value_or(attributes.mGradientAlpha);
    attributes.mGlowOnAxis = flag("glow-on-axis", false);
    attributes.mStepCount = RequiredInt("max-step", inNode, style, inTitle);
    attributes.mMinTrackLength = RequiredInt("min-step", inNode, style, inTitle);
    attributes.mLink = flag("link", true);
    attributes.mAccent = flag("accent", true);
    attributes.mUniformStepsColour = flag("uniform-steps-color", false);
    return attributes;
}

StepSequencer::StepSequencer(const std::string& inName, const StepSequencerAttributes& inAttributes,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inName, inAttributes, inIds), this),
      ISmartComponentListener(inName), mAttributes(inAttributes),
      mStepCount(static_cast<std::size_t>(inAttributes.mStepCount)), mLinkPosition(LinkPosition(inAttributes)),
      mLinkValues(mStepCount, 0.0f), mAccentValues(mStepCount, 0.0f)
{
    for (std::size_t position = 0; position < GetEntryCount(); ++position)
        if (GetController(position) == nullptr)
            BREVONI_THROW(inName + ": unknown parameter " + std::to_string(GetParamIdFromIdx(static_cast<std::uint32_t>(position))));
    // The track length is read as the drawing reads it, scaled to the steps, from the start.
    ReadModel();
    RegisterSlot<void(int)>("SelectCurrentTool", [this](int inTool) { SelectCurrentTool(inTool); });
    RegisterSlot<void()>("EraseAll", [this] { EraseAll(); });
    RegisterSlot<void()>("Randomize", [this] { Randomize(); });
}

StepSequencer::~StepSequencer()
{
    // The sliders are deleted by the smart component after this part of the sequencer
    // is gone: none may call it back. A drag cut short still ends its gestures.
    StopListening();
    mGestures.CloseAll();
}

void StepSequencer::StopListening()
{
    for (DeclarativeUI::SmartComponent* step : mSteps)
        step->RemoveListener(this);
}

void StepSequencer::UpdateAfterChildrenLoading()
{
    StopListening();
    mSteps.clear();
    for (const ChildEntry& child : GetChildren())
        if (!IsOverlayLabel(child.mChild.get()))
            mSteps.push_back(child.mChild.get());
    if (mSteps.size() != mStepCount)
        BREVONI_THROW("Incompatible number of steps and sliders in sequencer");
    const DeclarativeUI::SmartComponent& first = *mSteps.front();
    mStepBackgroundColour = first.GetBackgroundColour();
    mStepColour = first.GetForegroundColour();
    mInactiveColour = DisabledColour::Of(first);
    for (DeclarativeUI::SmartComponent* step : mSteps)
        if (auto* slider = dynamic_cast<Slider*>(step))
        {
            slider->AddListener(this);
            // The pointer stays where it is, so that its position finds the other steps.
            slider->mUnboundedDrag = false;
        }
    SetSlidersHandleDrags(false);
    if (mAttributes.mLink)
        RecordUnlinkedWidths();
    UpdateStepColours();
}

// The MIDI-learn labels of the sequencer's own parameters live among its children.
bool StepSequencer::IsOverlayLabel(const DeclarativeUI::SmartComponent* inChild)
{
    for (std::size_t entry = 0; entry < GetEntryCount(); ++entry)
        if (GetOverlay(entry).GetLabel() == inChild)
            return true;
    return false;
}

void StepSequencer::RecordUnlinkedWidths()
{
    mUnlinkedWidths.clear();
    for (const DeclarativeUI::SmartComponent* step : mSteps)
        mUnlinkedWidths.push_back(step->getWidth());
}

void StepSequencer::SetSlidersHandleDrags(bool inHandle)
{
    for (DeclarativeUI::SmartComponent* step : mSteps)
        if (auto* slider = dynamic_cast<Slider*>(step))
            slider->mDragLocked = !inHandle;
}

// ---- Slots ----

void StepSequencer::SelectCurrentTool(int inTool)
{
    if (inTool < kToolDraw || inTool > kToolReset)
        return;
    mTool = inTool;
    mSelectedTool = inTool;
}

void StepSequencer::EraseAll()
{
    EditGestureSet gestures;
    for (std::size_t step = 0; step < mSteps.size(); ++step)
        if (auto* slider = dynamic_cast<Slider*>(mSteps[step]))
        {
            gestures.Open(slider->GetParameter(kNoParamId));
            SetStepValue(step, kMiddle);
        }
    gestures.CloseAll();
}

void StepSequencer::Randomize()
{
    EditGestureSet gestures;
    for (std::size_t step = 0; step < mSteps.size(); ++step)
        if (auto* slider = dynamic_cast<Slider*>(mSteps[step]))
        {
            gestures.Open(slider->GetParameter(kNoParamId));
            SetStepValue(step, mRandom->nextFloat());
        }
    gestures.CloseAll();
}

void StepSequencer::SetStepValue(std::size_t inStep, float inValue)
{
    if (inStep >= mStepCount || inStep >= mSteps.size())
        return;
    if (auto* slider = dynamic_cast<Slider*>(mSteps[inStep]))
        slider->SetPosition(std::clamp(inValue, 0.0f, 1.0f));
}

// ---- The model ----

float StepSequencer::ParameterValue(std::size_t inPosition)
{
    return GetController(inPosition)->GetNormalizedValue();
}

void StepSequencer::ReadModel()
{
    for (std::size_t step = 0; step < mStepCount; ++step)
    {
        if (mAttributes.mLink)
            mLinkValues[step] = ParameterValue(mLinkPosition + step);
        if (mAttributes.mAccent)
            mAccentValues[step] = ParameterValue(mLinkPosition + mStepCount + step);
    }
    const auto steps = static_cast<std::int32_t>(mStepCount);
    const auto current = static_cast<std::int32_t>(static_cast<float>(steps) * ParameterValue(kCurrentStepPosition));
    mCurrentStep = std::clamp(current, 0, steps - 1);
    const auto range = static_cast<float>(steps - mAttributes.mMinTrackLength);
    mTrackLength = static_cast<std::int32_t>(std::round(ParameterValue(kTrackLengthPosition) * range
                                                        + static_cast<float>(mAttributes.mMinTrackLength)));
}

void StepSequencer::UpdateStepColours()
{
    for (std::size_t step = 0; step < mSteps.size(); ++step)
    {
        juce::Colour colour = mStepColour;
        if (static_cast<std::int32_t>(step) == mCurrentStep)
            colour = mAttributes.mCurrentColour;
        else if (mAttributes.mAccent && mAccentValues[step] > 0.0f)
            colour = mAttributes.mAccentColour;
        mSteps[step]->SetForegroundColour(colour);
        mSteps[step]->repaint();
    }
    if (!mAttributes.mLink || mUnlinkedWidths.size() != mSteps.size())
        return;
    for (std::size_t step = 0; step + 1 < mSteps.size(); ++step)
    {
        // A tied step reaches its neighbour, so that the two read as one bar.
        const int tied = mSteps[step + 1]->getX() - mSteps[step]->getX();
        mSteps[step]->SetWidth(mLinkValues[step] > 0.0f ? tied : mUnlinkedWidths[step]);
    }
}

void StepSequencer::Refresh()
{
    ReadModel();
    UpdateStepColours();
    repaint();
}

void StepSequencer::ParamChanged(std::uint32_t /*inId*/)
{
    Refresh();
}

void StepSequencer::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mAttributes.mLink && !mSteps.empty())
    {
        RecordUnlinkedWidths();
        UpdateStepColours();
    }
}

// ---- Mouse ----

std::size_t StepSequencer::StepAt(int inX) const
{
    for (std::size_t step = 0; step + 1 < mSteps.size(); ++step)
        if (inX < mSteps[step + 1]->getX())
            return step;
    return mSteps.empty() ? 0 : mSteps.size() - 1;
}

void StepSequencer::OnComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || mSteps.empty())
        return;
    mPressed = inComponent;
    const int x = juce::roundToInt(inEvent.mouseDownPosition.x) + inComponent->getX();
    const float y = static_cast<float>(inComponent->getY()) + inEvent.position.y;
    if (x < 0 || y < 0.0f)
        return;
    if (mTool == kToolDraw && inEvent.mods.isRightButtonDown())
        mTool = kToolReset;
    else if (mTool == kToolDraw && inEvent.mods.isCommandDown())
    {
        mTool = kToolSliders;
        SetSlidersHandleDrags(true);
    }
    mDragStartStep = std::min(StepAt(x), mStepCount - 1);
    mDragStep = mDragStartStep;
    const auto height = static_cast<float>(getHeight());
    mDragStartValue = height > 0.0f ? (height - y) / height : 0.0f;
    ApplyTool(x, y);
    Refresh();
}

void StepSequencer::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || mSteps.empty())
        return;
    const int x = juce::roundToInt(inEvent.position.x - inEvent.mouseDownPosition.x)
                  + juce::roundToInt(inEvent.mouseDownPosition.x) + inComponent->getX();
    const float y = static_cast<float>(inComponent->getY()) + inEvent.position.y;
    mDragStep = std::min(StepAt(x), mStepCount - 1);
    if (mDragStep != mDragStartStep)
        inComponent->mouseExit(inEvent);
    ApplyTool(x, y);
    Refresh();
}

void StepSequencer::OnComponentMouseUp(DeclarativeUI::SmartComponent* /*inComponent*/,
                                       const juce::MouseEvent& /*inEvent*/)
{
    mGestures.CloseAll();
    mPressed = nullptr;
    if (mTool == kToolSliders)
        SetSlidersHandleDrags(false);
    // Both the control key's hand-over and the right button's reset last one gesture.
    mTool = mSelectedTool;
}

void StepSequencer::ApplyTool(int inX, float inY)
{
    if (inX < 0)
        return;
    const auto height = static_cast<float>(getHeight());
    mDragValue = height > 0.0f ? std::clamp((height - inY) / height, 0.0f, 1.0f) : 0.0f;
    switch (mTool)
    {
    case kToolDraw:
        DrawStep(mDragStep, mDragValue);
        break;
    case kToolLine:
    {
        if (mDragStep == mDragStartStep)
        {
            DrawStep(mDragStep, mDragValue);
            break;
        }
        const std::size_t low = std::min(mDragStartStep, mDragStep);
        const std::size_t high = std::max(mDragStartStep, mDragStep);
        const auto span = static_cast<float>(mDragStep) - static_cast<float>(mDragStartStep);
        for (std::size_t step = low; step <= high; ++step)
        {
            const float along = (static_cast<float>(step) - static_cast<float>(mDragStartStep)) / span;
            DrawStep(step, mDragStartValue + along * (mDragValue - mDragStartValue));
        }
        break;
    }
    case kToolReset:
        DrawStep(mDragStep, kMiddle);
        break;
    default:
        break;
    }
}

void StepSequencer::DrawStep(std::size_t inStep, float inValue)
{
    if (inStep >= mSteps.size())
        return;
    auto* slider = dynamic_cast<Slider*>(mSteps[inStep]);
    if (slider == nullptr)
        return;
    // The pressed slider began its own gesture at the press and ends it at the release.
    if (slider != mPressed)
        mGestures.Open(slider->GetParameter(kNoParamId));
    SetStepValue(inStep, inValue);
}

// ---- Painting ----

void StepSequencer::PaintComponent(juce::Graphics& inGraphics)
{
    for (std::size_t step = 0; step < mSteps.size(); ++step)
    {
        const bool oddGroup = (step / kStepsPerGroup) % 2 == 1;
        const bool dimmed = oddGroup && !mAttributes.mUniformStepsColour;
        inGraphics.setColour(dimmed ? mStepBackgroundColour.withMultipliedAlpha(kOddGroupAlpha)
                                    : mStepBackgroundColour);
        inGraphics.fillRect(mSteps[step]->getBounds());
    }
}

void StepSequencer::DrawOverlay(juce::Graphics& inGraphics)
{
    if (!mSteps.empty())
    {
        const juce::Graphics::ScopedSaveState state(inGraphics);
        const int left = mSteps.front()->getX();
        inGraphics.reduceClipRegion(left, 0, mSteps.back()->getRight() - left, getHeight());
        PaintAxis(inGraphics);
        if (mAttributes.mDrawGradient)
            PaintTrail(inGraphics);
        const auto steps = static_cast<std::int32_t>(mSteps.size());
        if (mTrackLength < steps)
        {
            const auto first = static_cast<std::size_t>(std::max(mTrackLength, 0));
            inGraphics.setColour(mInactiveColour);
            inGraphics.fillRect(juce::Rectangle<int>(mSteps[first]->getPosition(),
                                                     mSteps.back()->getBounds().getBottomRight()));
        }
    }
    SmartComponent::DrawOverlay(inGraphics);
    if (!IsEnabledWithAncestors())
        inGraphics.fillAll(mDisabledVeilColour);
}

void StepSequencer::PaintAxis(juce::Graphics& inGraphics)
{
    const auto middle = static_cast<float>(getHeight()) / 2.0f;
    const auto width = static_cast<float>(getWidth());
    if (mAttributes.mGlowOnAxis)
    {
        juce::Path axis;
        axis.startNewSubPath(0.0f, middle);
        axis.lineTo(width, middle);
        ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, axis, kAxisThickness, kAxisGlowWidth,
                                                      mAttributes.mAxisColour);
        return;
    }
    inGraphics.setColour(mAttributes.mAxisColour);
    inGraphics.drawLine(0.0f, middle, width, middle, kAxisThickness);
}

// The trail fades in over the five steps up to the playing one's right edge.
void StepSequencer::PaintTrail(juce::Graphics& inGraphics)
{
    const DeclarativeUI::SmartComponent& current = *mSteps[static_cast<std::size_t>(mCurrentStep)];
    const int right = current.getRight();
    const int start = right - kTrailSteps * current.getWidth();
    const float alpha = std::clamp(mAttributes.mGradientAlpha * 255.996f, 0.0f, 255.0f);
    const juce::Colour axis = mAttributes.mAxisColour;
    inGraphics.setGradientFill(juce::ColourGradient(axis.withAlpha(static_cast<juce::uint8>(0)),
                                                    static_cast<float>(start), 0.0f,
                                                    axis.withAlpha(static_cast<juce::uint8>(alpha)),
                                                    static_cast<float>(right), 0.0f, false));
    const int left = mCurrentStep >= kTrailSteps ? start : 0;
    inGraphics.fillRect(left, 0, right - left, getHeight());
}
} // namespace Brevoni::JuceBrevoniLib
