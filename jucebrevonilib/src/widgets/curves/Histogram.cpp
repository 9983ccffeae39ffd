#include "widgets/curves/Histogram.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/editing/PlainAttributes.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::int32_t kDefaultBarCount = 16;
constexpr float kSignedDefault = 0.5f;
constexpr int kAnimationSteps = 10;
constexpr juce::uint8 kColumnAlpha = 25;
constexpr juce::uint8 kRestrictedAlpha = 127;
constexpr int kMarkerHeight = 4;

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                           std::int32_t inBarCount)
{
    if (inBarCount < 0 || static_cast<std::size_t>(inBarCount) != inIds.size())
        BREVONI_THROW("Histogram: The number of bars is different from the number of parameters");
    return inIds;
}

float Wrapped(float inValue)
{
    return inValue - std::floor(inValue);
}

// Discrete bars are stored half a turn round their items, and read back the same way.
float TurnedHalfRound(std::int32_t inItem, std::int32_t inItems)
{
    if (inItems <= 1)
        return 0.0f;
    return static_cast<float>((inItem + inItems / 2) % inItems) / static_cast<float>(inItems - 1);
}

std::int32_t ItemOf(float inValue, std::int32_t inItems)
{
    return std::clamp(static_cast<std::int32_t>(static_cast<float>(inItems) * inValue), 0, inItems - 1);
}

bool IsPowerOfTwo(std::size_t inNumber)
{
    return inNumber != 0 && (inNumber & (inNumber - 1)) == 0;
}

bool IsRestrictedHarmonic(std::int32_t inRestriction, std::size_t inHarmonic)
{
    switch (inRestriction)
    {
    case Histogram::kOddHarmonics:
        return inHarmonic % 2 == 0;
    case Histogram::kEvenHarmonics:
        return inHarmonic % 2 == 1;
    case Histogram::kOctaves:
        return !IsPowerOfTwo(inHarmonic);
    case Histogram::kThirdHarmonicOctaves:
        return inHarmonic % 3 != 0 || !IsPowerOfTwo(inHarmonic / 3);
    default:
        return false;
    }
}

std::string ThreeDigits(float inValue)
{
    std::ostringstream text;
    text << std::setprecision(3) << inValue;
    return text.str();
}
} // namespace

// ---- Creation ----

DeclarativeUI::SmartComponent* Histogram::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const std::int32_t bars = ReadPlainInt("bars-count", element, nullptr, kDefaultBarCount);
    const bool isSigned = ReadOneFlag("signed", element, nullptr, false);
    const float shift = ReadCheckedPlainNumber<float>("shift", element, nullptr, ioCreation.mTitle).value_or(0.0f);
    const bool feedback = ReadOneFlag("feedback-mode", element, nullptr, false);
    auto histogram = std::make_unique<Histogram>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds, bars,
                                                 isSigned, shift, feedback);
    histogram->SetTooltipText(
        GetStringAttributeOrDefault("tooltip-text", &element, nullptr, "", context.mStringConstants));
    return histogram.release();
}

void Histogram::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("histogram", Create);
}

Histogram::Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const ParamIds& inIds, std::int32_t inBarCount, bool inSigned, float inShift,
                     bool inFeedbackMode)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inBarCount), this), mIds(inIds),
      mValues(inIds.size(), inSigned ? kSignedDefault : 0.0f), mReferences(mValues), mRestricted(inIds.size(), false),
      mSigned(inSigned), mShift(inShift), mDefaultValue(inSigned ? kSignedDefault : 0.0f),
      mAnimationTargets(mValues), mFeedbackMode(inFeedbackMode)
{
    for (std::size_t bar = 0; bar < mIds.size(); ++bar)
        if (GetController(bar) == nullptr)
            BREVONI_THROW("Histogram: unknown parameter " + std::to_string(mIds[bar]));
    // The bars show what the parameters hold from the start, not only after their next change.
    for (const std::uint32_t id : mIds)
        ParamChanged(id);
    RegisterSlot<void(int)>("SwitchTool", [this](int inTool) { SwitchTool(inTool); });
    RegisterSlot<void(int)>("SwitchRestriction", [this](int inRestriction) { SetRestriction(inRestriction); });
    RegisterSlot<void()>("Reset", [this] { Reset(); });
    RegisterSlot<void()>("Animate", [this] { Animate(); });
    RegisterSlot<void()>("SineHarmonics", [this] { SineHarmonics(); });
    RegisterSlot<void()>("SawtoothHarmonics", [this] { SawtoothHarmonics(); });
    RegisterSlot<void()>("TriangleHarmonics", [this] { TriangleHarmonics(); });
    RegisterSlot<void()>("SquareHarmonics", [this] { SquareHarmonics(); });
    RegisterSlot<void()>("TrianglePhases", [this] { TrianglePhases(); });
    RegisterSignal("AnimationTriggered", &mAnimationTriggered);
}

Histogram::~Histogram()
{
    stopTimer();
    mGestures.CloseAll();
}

DeclarativeUI::IParameterController& Histogram::BarParameter(std::size_t inBar)
{
    return *GetController(inBar);
}

float Histogram::ShiftedValue(float inValue) const
{
    return mShift != 0.0f ? Wrapped(inValue + mShift) : inValue;
}

// ---- Bars ----

void Histogram::SetBar(std::size_t inBar, float inValue)
{
    if (inBar >= mValues.size() || mRestricted[inBar])
        return;
    DeclarativeUI::IParameterController& parameter = BarParameter(inBar);
    const float previous = mValues[inBar];
    mGestures.Open(parameter);
    float shown = 0.0f;
    const std::int32_t items = parameter.GetItemCount();
    if (parameter.IsDiscrete() && items >= 1)
    {
        const float sent = TurnedHalfRound(ItemOf(inValue, items), items);
        parameter.SetNormalizedValue(sent, true);
        shown = ShiftedValue(sent);
    }
    else
    {
        const float sent = ShiftedValue(inValue);
        parameter.SetNormalizedValue(sent, false);
        shown = ShiftedValue(sent);
    }
    // A bar shifted round to 0 from above stays full rather than falling empty.
    if (mShift != 0.0f && shown == 0.0f && previous > mDefaultValue)
        shown = 1.0f;
    mValues[inBar] = shown;
    // Outside a drag each write is a gesture of its own.
    if (!mPressed)
        mGestures.CloseAll();
}

void Histogram::ParamChanged(std::uint32_t inId)
{
    const std::int32_t index = GetParamIdxFromId(inId);
    if (index < 0 || static_cast<std::size_t>(index) >= mValues.size())
        return;
    const auto bar = static_cast<std::size_t>(index);
    DeclarativeUI::IParameterController& parameter = BarParameter(bar);
    float value = parameter.GetNormalizedValue();
    const std::int32_t items = parameter.GetItemCount();
    if (mShift != 0.0f && parameter.IsDiscrete() && items >= 1)
        value = TurnedHalfRound(ItemOf(value, items), items);
    else if (mShift != 0.0f)
    {
        value = Wrapped(value + mShift);
        if (value == 0.0f && mValues[bar] > mDefaultValue)
            value = 1.0f;
    }
    if (isTimerRunning())
    {
        mAnimationTargets[bar] = value;
        mAnimationStep = 0;
    }
    else
        mValues[bar] = value;
    repaint();
}

void Histogram::SetRestriction(std::int32_t inRestriction)
{
    for (std::size_t bar = 0; bar < mRestricted.size(); ++bar)
        mRestricted[bar] = IsRestrictedHarmonic(inRestriction, bar + 1);
    repaint();
}

// ---- Slots ----

void Histogram::Reset()
{
    std::fill(mValues.begin(), mValues.end(), 0.0f);
    EditGestureSet gestures;
    for (std::size_t bar = 0; bar < mValues.size(); ++bar)
    {
        gestures.Open(BarParameter(bar));
        SetNormalizedValue(mIds[bar], 0.0f, true);
    }
    gestures.CloseAll();
    repaint();
}

// Spectra are loaded as they are: neither the restriction nor the shift applies.
void Histogram::LoadSpectrum(const std::function<float(std::size_t)>& inLevel)
{
    EditGestureSet gestures;
    for (std::size_t bar = 0; bar < mValues.size(); ++bar)
    {
        mValues[bar] = inLevel(bar);
        DeclarativeUI::IParameterController& parameter = BarParameter(bar);
        gestures.Open(parameter);
        parameter.SetNormalizedValue(mValues[bar], false);
    }
    gestures.CloseAll();
    repaint();
}

void Histogram::SineHarmonics()
{
    LoadSpectrum([](std::size_t inBar) { return inBar == 0 ? 1.0f : 0.0f; });
}

void Histogram::SawtoothHarmonics()
{
    LoadSpectrum([](std::size_t inBar) { return 1.0f / static_cast<float>(inBar + 1); });
}

void Histogram::SquareHarmonics()
{
    LoadSpectrum([](std::size_t inBar) { return inBar % 2 == 0 ? 1.0f / static_cast<float>(inBar + 1) : 0.0f; });
}

void Histogram::TriangleHarmonics()
{
    LoadSpectrum([](std::size_t inBar) {
        const auto harmonic = static_cast<float>(inBar + 1);
        return inBar % 2 == 0 ? 1.0f / (harmonic * harmonic) : 0.0f;
    });
}

void Histogram::TrianglePhases()
{
    LoadSpectrum([](std::size_t inBar) { return inBar % 4 == 2 ? 0.5f : 0.0f; });
}

// ---- Animation ----

void Histogram::Animate()
{
    if (isTimerRunning())
        return;
    mAnimationTargets = mValues;
    std::fill(mValues.begin(), mValues.end(), mDefaultValue);
    mAnimationStep = 0;
    startTimer(kAnimationPeriodMs);
    mAnimationTriggered();
    repaint();
}

void Histogram::OnTimer()
{
    const float progress = static_cast<float>(mAnimationStep) / static_cast<float>(kAnimationSteps);
    const float eased = progress < 0.5f ? 8.0f * std::pow(progress, 4.0f)
                                        : 1.0f - 8.0f * std::pow(progress - 1.0f, 4.0f);
    bool reached = true;
    for (std::size_t bar = 0; bar < mValues.size(); ++bar)
    {
        const float target = mAnimationTargets[bar];
        if (mSigned && target < 0.5f)
            mValues[bar] = std::max(mDefaultValue - (1.0f - target) * eased, target);
        else
            mValues[bar] = std::min(mDefaultValue + target * eased, target);
        reached = reached && mValues[bar] == target;
    }
    if (reached)
    {
        mValues = mAnimationTargets;
        stopTimer();
    }
    ++mAnimationStep;
    repaint();
}

// ---- Mouse ----

Histogram::BarPoint Histogram::PositionToBar(juce::Point<float> inPosition) const
{
    const int width = getWidth();
    const int height = getHeight();
    const auto count = static_cast<int>(mValues.size());
    BarPoint point;
    if (width > 0 && count > 0)
    {
        const int x = std::clamp(static_cast<int>(inPosition.x), 0, width);
        point.mBar = static_cast<std::size_t>(std::min(count - 1, x * count / width));
    }
    if (height > 0)
    {
        const auto h = static_cast<float>(height);
        point.mValue = std::min(1.0f, (h - std::clamp(inPosition.y, 0.0f, h)) / h);
    }
    return point;
}

void Histogram::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    UpdateTooltip(PositionToBar(inEvent.position).mBar);
}

void Histogram::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressed = true;
    const BarPoint anchor = PositionToBar(inEvent.position);
    mAnchorBar = static_cast<std::int32_t>(anchor.mBar);
    mAnchorValue = anchor.mValue;
    ApplyTool(inEvent);
}

void Histogram::mouseDrag(const juce::MouseEvent& inEvent)
{
    mMoved = true;
    if (mPressed)
        ApplyTool(inEvent);
}

void Histogram::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mPressed = false;
    mMoved = false;
    mAnchorBar = -1;
    mCurrentBar = -1;
    mGestures.CloseAll();
}

void Histogram::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    const std::size_t bar = PositionToBar(inEvent.position).mBar;
    if (bar >= mValues.size())
        return;
    DeclarativeUI::IParameterController& parameter = BarParameter(bar);
    // The double click comes after the release has closed the press's gestures.
    parameter.BeginGesture();
    parameter.SetNormalizedValue(parameter.GetDefaultNormalizedValue(), true);
    parameter.EndGesture();
}

std::int32_t Histogram::EffectiveTool(const juce::MouseEvent& inEvent) const
{
    if (mTool != kToolByModifiers)
        return mTool;
    if (inEvent.mods.isRightButtonDown())
        return kToolResetRange;
    if (inEvent.mods.isShiftDown())
        return kToolLine;
    if (inEvent.mods.isAltDown())
        return kToolScale;
    return kToolDraw;
}

void Histogram::ApplyTool(const juce::MouseEvent& inEvent)
{
    const BarPoint current = PositionToBar(inEvent.position);
    mCurrentBar = static_cast<std::int32_t>(current.mBar);
    mCurrentValue = current.mValue;
    UpdateTooltip(current.mBar);
    switch (EffectiveTool(inEvent))
    {
    case kToolDraw:
        SetBar(current.mBar, current.mValue);
        break;
    case kToolLine:
        DrawLine();
        break;
    case kToolResetRange:
        ResetRange();
        break;
    case kToolScale:
        Scale(inEvent.position.y);
        break;
    default:
        break;
    }
    repaint();
}

// The line runs from the press to the pointer, whichever side the pointer is on.
void Histogram::DrawLine()
{
    if (mAnchorBar == mCurrentBar)
    {
        SetBar(static_cast<std::size_t>(mCurrentBar), mCurrentValue);
        return;
    }
    const bool anchorFirst = mAnchorBar < mCurrentBar;
    const std::int32_t low = anchorFirst ? mAnchorBar : mCurrentBar;
    const std::int32_t high = anchorFirst ? mCurrentBar : mAnchorBar;
    const float lowValue = anchorFirst ? mAnchorValue : mCurrentValue;
    const float highValue = anchorFirst ? mCurrentValue : mAnchorValue;
    for (std::int32_t bar = low; bar <= high; ++bar)
    {
        const float along = static_cast<float>(bar - low) / static_cast<float>(high - low);
        SetBar(static_cast<std::size_t>(bar), lowValue + along * (highValue - lowValue));
    }
}

void Histogram::ResetRange()
{
    const std::int32_t low = std::min(mAnchorBar, mCurrentBar);
    const std::int32_t high = std::max(mAnchorBar, mCurrentBar);
    for (std::int32_t bar = std::max(low, 0); bar <= high; ++bar)
        SetBar(static_cast<std::size_t>(bar), mDefaultValue);
}

// Dragging up enlarges every bar away from the default in proportion, from the
// values the bars had at the press.
void Histogram::Scale(float inY)
{
    if (!mMoved)
    {
        mLastY = inY;
        if (mPressed)
            mReferences = mValues;
        return;
    }
    const auto height = static_cast<float>(std::max(getHeight(), 1));
    const float factor = 1.0f + (mLastY - inY) / height;
    for (std::size_t bar = 0; bar < mReferences.size(); ++bar)
        if (mReferences[bar] != mDefaultValue)
        {
            mReferences[bar] *= factor;
            SetBar(bar, std::clamp(mReferences[bar], 0.0f, 1.0f));
        }
    mLastY = inY;
}

void Histogram::UpdateTooltip(std::size_t inBar)
{
    if (inBar >= mValues.size())
        return;
    DeclarativeUI::IParameterController& parameter = BarParameter(inBar);
    std::string value = ThreeDigits(mValues[inBar]);
    if (parameter.IsDiscrete())
    {
        const std::vector<std::string> names = parameter.GetItemNames();
        const std::int32_t item = parameter.GetDiscreteIndex();
        if (item >= 0 && static_cast<std::size_t>(item) < names.size())
            value = names[static_cast<std::size_t>(item)];
    }
    const std::string word = mTooltipWord.empty() ? "Level" : mTooltipWord;
    mTooltip = "Harmonic " + std::to_string(inBar + 1) + " " + word + ": " + value;
}

// ---- Painting ----

void Histogram::PaintComponent(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto count = static_cast<int>(mValues.size());
    inGraphics.fillAll(GetBackgroundColour());
    const juce::Colour foreground = GetForegroundColour();
    const int barWidth = count > 0 ? static_cast<int>(static_cast<float>(width) / static_cast<float>(count) - 2.0f) : 0;
    for (int bar = 0; bar < count; ++bar)
    {
        const auto index = static_cast<std::size_t>(bar);
        const int x = juce::roundToInt(static_cast<float>(bar) * static_cast<float>(width) / static_cast<float>(count))
                      + 1;
        const float value = mValues[index];
        const auto h = static_cast<float>(height);
        int top = 0;
        int barHeight = 0;
        if (!mSigned)
        {
            top = std::max(static_cast<int>((1.0f - value) * h), 0);
            barHeight = height - top;
        }
        else if (value >= 0.5f)
        {
            top = 1 - static_cast<int>((value - 1.0f) * h);
            barHeight = height / 2 + static_cast<int>((value - 1.0f) * h);
        }
        else
        {
            top = height / 2;
            barHeight = static_cast<int>((0.5f - value) * h);
        }
        if (!mFeedbackMode)
        {
            inGraphics.setColour(foreground.withAlpha(kColumnAlpha));
            inGraphics.fillRect(x, 0, barWidth, height);
        }
        if (barHeight == 0)
            continue;
        inGraphics.setColour(mRestricted[index] ? foreground.withAlpha(kRestrictedAlpha) : foreground);
        if (!mFeedbackMode)
            inGraphics.fillRect(x, top, barWidth, barHeight);
        else if (!mSigned || value >= 0.5f)
            inGraphics.fillRect(x, top - kMarkerHeight, barWidth, kMarkerHeight);
        else
            inGraphics.fillRect(x, top + barHeight, barWidth, kMarkerHeight);
    }
    if (mFeedbackMode)
        return;
    inGraphics.setColour(foreground);
    const int baseline = mDefaultValue == kSignedDefault ? static_cast<int>(static_cast<float>(height) * 0.5f)
                                                         : height - 1;
    inGraphics.fillRect(0, baseline, width, 1);
}
} // namespace Brevoni::JuceBrevoniLib
