#include "widgets/sliders/ISlider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/math/mapping/MappingTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::IParameterController;
using DeclarativeUI::kNoParamId;

constexpr float kStep = 0.004f;
constexpr float kStepMin = 0.02f;
constexpr float kFineStep = 0.00025f;
constexpr float kFineStepMin = 0.005f;
constexpr int kFineTuneMask = ISlider::kModCtrl | ISlider::kModRight;

float Unit(float inValue)
{
    return std::isfinite(inValue) ? std::clamp(inValue, 0.0f, 1.0f) : 0.0f;
}

float ReadBack(float inValue, int inDecimals)
{
    return std::strtof(FloatToStringWithPrecision(inValue, inDecimals).c_str(), nullptr);
}

XMLNode* StyleOf(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return GetPredefinedStyleNode(inNode.first_attribute("predefined-style"), inContext.mPredefinedStyles,
                                  inContext.mStringConstants);
}

std::int32_t ParseDragReleasePos(const std::string& inText, const std::string& inElementName, std::int32_t inDefault)
{
    if (inText.empty())
        return inDefault;
    static const std::pair<const char*, std::int32_t> kNames[]
        = {{"click", kReleaseAtClick}, {"middle", kReleaseAtMiddle}, {"value", kReleaseAtValue},
           {"clip-to-bounds", kReleaseClipToBounds}};
    for (const auto& [name, value] : kNames)
        if (inText == name)
            return value;
    BREVONI_THROW(inElementName + ": unknown drag-release-pos : '" + inText + "'");
}

void ReadOwnMapping(const XMLNode& inNode, const XMLNode* inStyle, const UIBuildContext& inContext,
                    ISliderAttribute& ioRecord)
{
    const bool any = GetAttributeNode("mapping", &inNode, inStyle) != nullptr
                  || GetAttributeNode("mapping-min", &inNode, inStyle) != nullptr
                  || GetAttributeNode("mapping-max", &inNode, inStyle) != nullptr;
    if (!any)
        return;
    const std::string min = GetStringAttribute("mapping-min", &inNode, inStyle, inContext.mStringConstants, "");
    const std::string max = GetStringAttribute("mapping-max", &inNode, inStyle, inContext.mStringConstants, "");
    const std::string curve
        = GetStringAttributeOrDefault("mapping", &inNode, inStyle, "linear", inContext.mStringConstants);
    ioRecord.mMapping = MappingTools::Mapping(std::strtof(min.c_str(), nullptr), std::strtof(max.c_str(), nullptr),
                                              -1, -1, MappingTools::GetPotardMapping(curve));
    ioRecord.mHasOwnMapping = true;
}
} // namespace

ISlider::ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName)
    , IViewControlled(inGenerator, inIds, this)
    , ISliderAttribute(inAttributes)
    , mTimerReset(*this)
{
    Init();
}

ISlider::~ISlider()
{
    mTimerReset.Stop();
}

void ISlider::Init()
{
    mGuiOldValueNormalized = 0.0f;
    const std::uint32_t id = GetCurrentParamId();
    if (!mHasOwnMapping)
    {
        const MappingTools::Mapping& own = ControllerOf(id).GetMapping();
        mMapping = MappingTools::Mapping(own.GetMin(), own.GetMax(), own.GetPrecision(), own.GetFineTunePrecision(),
                                         own.GetCurve());
    }
    mGuiOldValueNormalized = GetDisplayValue(id);
    mFineTuneRemainder = FineTuneRemainderOf(id, mGuiOldValueNormalized);
    ParamChanged(id);
    RegisterSignalAndSlots();
    if (mMappingPrecision != -1)
    {
        mMapping.SetPrecision(mMappingPrecision);
        mMapping.SetFineTunePrecision(mMappingPrecisionFineTune != -1 ? mMappingPrecisionFineTune
                                                                      : mMappingPrecision);
    }
    if (mAutomaticResetMs != -1)
        mTimerReset.SetResetMs(mAutomaticResetMs);
}

void ISlider::RegisterSignalAndSlots()
{
    RegisterSignal("ValueScaledChanged", &mValueScaledChanged);
    RegisterSlot<void(int)>("SetParamIdxToPaint", [this](int inIndex) { SetParamIdxToPaint(inIndex); });
    RegisterSlot<void(int)>("DisableWheel", [this](int inValue) {
        mUseWheel = inValue < 1;
        mWheelAccumulator = 0.0f;
        if (mUseWheel)
            mDragParamId = kNoParamId;
    });
    RegisterSlot<void(const std::string&)>("SetSliderTooltip",
                                           [this](const std::string& inText) { mSliderTooltip = inText; });
    RegisterSlot<void(int)>("Reverse", [this](int inValue) { mReverse = inValue > 0; });
}

// Attributes

void ISlider::GetSliderAttribute(const XMLNode& inNode, UIBuildContext& ioContext, ISliderAttribute& ioRecord)
{
    const XMLNode* style = StyleOf(inNode, ioContext);
    const auto flag = [&](const char* inName, bool inCurrent) {
        return GetBoolAttributeOrDefault(inName, &inNode, style, inCurrent, ioContext);
    };
    if (GetAttributeNode("horizontal", &inNode, style) != nullptr)
        ioRecord.mOrientation = flag("horizontal", false) ? 0 : 1;
    ioRecord.mReverse = flag("reverse", ioRecord.mReverse);
    ioRecord.mFineTune = flag("fine-tune", ioRecord.mFineTune);
    ioRecord.mFollowMouse = flag("follow-mouse", ioRecord.mFollowMouse);
    ioRecord.mValueWrap = flag("value-wrap", ioRecord.mValueWrap);
    ioRecord.mUseWheel = flag("use-wheel", ioRecord.mUseWheel);
    ioRecord.mDiscreteWheel = flag("discrete-wheel", ioRecord.mDiscreteWheel);
    ioRecord.mSliderTooltip
        = GetStringAttributeOrDefault("slider-tooltip", &inNode, style, "", ioContext.mStringConstants);
    ioRecord.mUnboundedDrag = flag("unbounded-drag", ioRecord.mUnboundedDrag);
    ioRecord.mDragReleasePos = ParseDragReleasePos(
        GetStringAttributeOrDefault("drag-release-pos", &inNode, style, "", ioContext.mStringConstants),
        inNode.name(), ioRecord.mDragReleasePos);
    ioRecord.mMoveInParent = flag("move-in-parent", ioRecord.mMoveInParent);
    ReadOwnMapping(inNode, style, ioContext, ioRecord);
    const bool precision = GetAttributeNode("mapping-precision", &inNode, style) != nullptr;
    const bool fineTunePrecision = GetAttributeNode("mapping-precision-finetune", &inNode, style) != nullptr;
    ioRecord.mMappingPrecision = GetIntAttribute("mapping-precision", &inNode, style, -1, ioContext, INT_MAX);
    ioRecord.mMappingPrecisionFineTune
        = GetIntAttribute("mapping-precision-finetune", &inNode, style, -1, ioContext, INT_MAX);
    ioRecord.mHasPrecision = precision || fineTunePrecision;
    ioRecord.mAutomaticResetMs
        = GetIntAttribute("automatic-reset-ms", &inNode, style, ioRecord.mAutomaticResetMs, ioContext, INT_MAX);
    ioRecord.mDiscreteValueOffset
        = GetIntAttribute("discrete-value-offset", &inNode, style, ioRecord.mDiscreteValueOffset, ioContext, INT_MAX);
}

int ISlider::GetMouseModifiersAttribute(const std::string& inName, const XMLNode* inNode, const XMLNode* inStyle,
                                        int inDefault, const UIBuildContext& inContext)
{
    const std::string text = GetStringAttributeOrDefault(inName, inNode, inStyle, "", inContext.mStringConstants);
    return text.empty() ? inDefault : ParseMouseModifiers(text);
}

int ISlider::ParseMouseModifiers(const std::string& inText)
{
    static const std::pair<const char*, int> kWords[]
        = {{"left", kModLeft}, {"right", kModRight}, {"middle", kModMiddle}, {"ctrl", kModCtrl},
           {"cmd", kModCtrl},  {"shift", kModShift}, {"alt", kModAlt}};
    int mask = 0;
    std::istringstream words(inText);
    std::string word;
    while (std::getline(words, word, '+'))
    {
        if (word == "any")
        {
            mask = 0;
            continue;
        }
        const auto found = std::find_if(std::begin(kWords), std::end(kWords),
                                        [&](const auto& inEntry) { return word == inEntry.first; });
        if (found == std::end(kWords))
            BREVONI_THROW("unknown mouse modifier '" + word + "'");
        mask |= found->second;
    }
    return mask;
}

// Parameters

std::uint32_t ISlider::GetCurrentParamId() const
{
    return GetParamIdFromIdx(std::max(GetCurrentIndex(), 0));
}

std::uint32_t ISlider::GetPaintedParamId() const
{
    return GetParamIdFromIdx(static_cast<std::int32_t>(mParamIdxToPaint));
}

float ISlider::GetBorderInset() const
{
    return mBorder ? BorderThicknessInPixels() : 0.0f;
}

float ISlider::GetCornerRadius() const
{
    return ToPixels(mCornerSize);
}

IParameterController& ISlider::ControllerOf(std::uint32_t inParamId)
{
    const std::int32_t index = GetParamIdxFromId(inParamId);
    IParameterController* controller = index >= 0 ? GetController(static_cast<std::size_t>(index)) : nullptr;
    if (controller == nullptr)
        BREVONI_THROW(getName().toStdString() + ": no controller for parameter " + std::to_string(inParamId));
    return *controller;
}

bool ISlider::IsOverlayActive(std::uint32_t inParamId)
{
    const std::int32_t index = GetParamIdxFromId(inParamId);
    return index >= 0 && GetOverlay(static_cast<std::size_t>(index)).IsActive();
}

const MappingTools::Mapping& ISlider::GetWriteMapping(std::uint32_t inParamId, bool inUseOwnMapping)
{
    // A precision given without a range still rounds: the own mapping then is the
    // parameter's with the slider's precision.
    if (inUseOwnMapping && (mHasOwnMapping || mHasPrecision))
        return mMapping;
    return ControllerOf(inParamId).GetMapping();
}

float ISlider::GetDisplayValue(std::uint32_t inParamId)
{
    const float value = ControllerOf(inParamId).GetNormalizedValue();
    return mReverse ? 1.0f - value : value;
}

float ISlider::GetDisplayedParamValue()
{
    const std::uint32_t id = GetCurrentParamId();
    IParameterController& controller = ControllerOf(id);
    const std::int32_t items = controller.GetItemCount();
    if (controller.IsDiscrete() && items > 0)
        return static_cast<float>(NormalizedToDiscreteIndex(controller.GetNormalizedValue(), items)
                                  + mDiscreteValueOffset);
    const MappingTools::Mapping& mapping = mHasOwnMapping ? mMapping : controller.GetMapping();
    return mapping.NormalizedToPlain(controller.GetNormalizedValue());
}

float ISlider::FineTuneRemainderOf(std::uint32_t inParamId, float inDisplayValue)
{
    // Taken from the value the parameter holds, which is what a write maps.
    const float value = mReverse ? 1.0f - inDisplayValue : inDisplayValue;
    const MappingTools::Mapping& mapping = GetWriteMapping(inParamId, true);
    if (mapping.GetPrecision() == -1)
        return 0.0f;
    return mapping.GetFineTuneRemainder(mapping.NormalizedToPlain(value));
}

// Writing

float ISlider::SetNormalizedValue(float inDisplayValue, std::uint32_t inParamId,
                                  const MappingTools::Mapping& inMapping, bool inFineTunePrecision)
{
    float value = Unit(mReverse ? 1.0f - inDisplayValue : inDisplayValue);
    IParameterController& controller = ControllerOf(inParamId);
    const std::int32_t items = controller.GetItemCount();
    if (items > 0)
    {
        const std::int32_t index = NormalizedToDiscreteIndex(value, items);
        value = items > 1 ? static_cast<float>(index) / static_cast<float>(items - 1) : 0.0f;
        if (auto* signal = GetDiscreteValueChangedSignal())
            (*signal)(index);
    }
    else if (const int precision = inMapping.GetPrecision(); precision != -1)
    {
        const float plain = inMapping.NormalizedToPlain(value);
        const int fineTune = inMapping.GetFineTunePrecision();
        float rounded = 0.0f;
        if (inFineTunePrecision)
            rounded = ReadBack(plain, fineTune != -1 ? fineTune : precision);
        else
            rounded = ReadBack(plain, precision) + mFineTuneRemainder;
        value = Unit(inMapping.PlainToNormalized(rounded));
    }
    controller.SetNormalizedValue(value, true);
    mValueScaledChanged(static_cast<double>(inParamId), static_cast<double>(inMapping.NormalizedToPlain(value)));
    if (auto* signal = GetValueChangedSignal())
        (*signal)(value);
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(inParamId), value);
    return mReverse ? 1.0f - value : value;
}

float ISlider::WriteValue(float inDisplayValue, std::uint32_t inParamId, bool inUseOwnMapping,
                          bool inFineTunePrecision)
{
    return SetNormalizedValue(inDisplayValue, inParamId, GetWriteMapping(inParamId, inUseOwnMapping),
                              inFineTunePrecision);
}

void ISlider::SetValue(float inDisplayValue)
{
    WriteValue(inDisplayValue, GetCurrentParamId(), true, false);
}

void ISlider::SetPosition(float inDisplayValue, std::uint32_t inParamId)
{
    const std::uint32_t id = inParamId != kNoParamId ? inParamId : GetCurrentParamId();
    const DragResult result = ApplyDragDelta(inDisplayValue, 0.0f, id);
    WriteValue(result.mValue, id, true, false);
}

// Dragging

float ISlider::GetPixelSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
{
    const float answer = GetSensitivity(inEvent, inParamId);
    if (std::abs(answer) != kNoSensitivity)
        return answer;
    float step = 0.0f;
    if (mFollowMouse)
        step = 1.0f / static_cast<float>(std::max(1, IsVertical() ? getHeight() : getWidth()));
    else
    {
        const bool fine = mFineTune && (inEvent.mods.getRawFlags() & kFineTuneMask) != 0;
        step = fine ? kFineStep : kStep;
        const float stepMin = fine ? kFineStepMin : kStepMin;
        IParameterController& controller = ControllerOf(inParamId);
        const std::int32_t items = controller.GetItemCount();
        if (controller.IsDiscrete() && items >= 2)
            step = std::max(stepMin / static_cast<float>(items - 1), step);
    }
    return answer < 0.0f ? -step : step;
}

float ISlider::ScreenAlongAxis(const juce::MouseEvent& inEvent) const
{
    const juce::Component* source = inEvent.eventComponent != nullptr ? inEvent.eventComponent : this;
    return AlongAxis(source->localPointToGlobal(inEvent.position));
}

float ISlider::LocalAlongAxis(const juce::MouseEvent& inEvent) const
{
    if (inEvent.eventComponent == nullptr || inEvent.eventComponent == this)
        return AlongAxis(inEvent.position);
    return AlongAxis(getLocalPoint(inEvent.eventComponent, inEvent.position));
}

float ISlider::GetDragDistance(const juce::MouseEvent& inEvent) const
{
    if (mIncrementalDrag)
    {
        const float screen = ScreenAlongAxis(inEvent);
        return IsVertical() ? mLastScreenPos - screen : screen - mLastScreenPos;
    }
    const float local = LocalAlongAxis(inEvent);
    return IsVertical() ? mDragStartPos - local : local - mDragStartPos;
}

void ISlider::Anchor(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue)
{
    mGuiOldValueNormalized = inDisplayValue;
    mDragParamId = inParamId;
    mDragSensitivity = GetPixelSensitivity(inEvent, inParamId);
    mLastScreenPos = ScreenAlongAxis(inEvent);
    mDragStartPos = LocalAlongAxis(inEvent);
    mIncrementalDrag = false;
}

void ISlider::StartDrag(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue)
{
    IParameterController& controller = ControllerOf(inParamId);
    controller.BeginGesture();
    mFineTuneRemainder = FineTuneRemainderOf(inParamId, inDisplayValue);
    controller.SelectForMidiLearn((inEvent.mods.getRawFlags() & kModRight) != 0, false);
    if (IsOverlayActive(inParamId))
        return;
    Anchor(inEvent, inParamId, inDisplayValue);
}

float ISlider::MouseDrag(const juce::MouseEvent& inEvent, std::uint32_t inParamId, float inDisplayValue,
                         float inSensitivity, bool inRoundAndWrite, bool inRestart)
{
    if (inParamId != mDragParamId || inRestart)
        Anchor(inEvent, inParamId, inDisplayValue);
    if (inSensitivity != mDragSensitivity)
        mIncrementalDrag = true;
    const float distance = GetDragDistance(inEvent);
    const float base = mIncrementalDrag ? inDisplayValue : mGuiOldValueNormalized;
    DragResult result = ApplyDragDelta(base, distance * inSensitivity, inParamId);
    float value = 0.0f;
    if (mValueWrap && inParamId == GetPaintedParamId())
    {
        value = std::fmod(std::isfinite(result.mValue) ? result.mValue : 0.0f, 1.0f);
        if (value < 0.0f)
            value += 1.0f;
    }
    else
        value = Unit(result.mValue);
    const float clamped = value;
    if (mUnboundedDrag && ((distance < 0.0f && value == 0.0f) || (distance > 0.0f && value == 1.0f)))
        result.mReanchor = true;
    if (inRoundAndWrite && value != inDisplayValue)
        value = WriteValue(value, inParamId, true, inSensitivity >= kFineStep);
    if (result.mReanchor && !(value == base && clamped != base))
    {
        mGuiOldValueNormalized = value;
        mDragStartPos = LocalAlongAxis(inEvent);
    }
    LogDrag(value, inSensitivity, distance);
    if (value != base)
        mLastScreenPos = ScreenAlongAxis(inEvent);
    return value;
}

void ISlider::LogDrag(float inValue, float inSensitivity, float inDistance) const
{
    BREVONI_LOG_PLAIN("gui_event", CLog::kNotice,
                      "ISlider::MouseDrag mGuiOldValueNormalized=" << mGuiOldValueNormalized
                                                                   << " - mParamFloatValue=" << inValue
                                                                   << "\n[LOG] ## inSensitivity = " << inSensitivity
                                                                   << "\n[LOG] ## mouseDiff = "
                                                                   << inDistance * inSensitivity
                                                                   << "\n[LOG] ## offset = " << inDistance);
}

// Mouse

void ISlider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    // A press takes the value over from a glide that is still running.
    mTimerReset.Stop();
    if (mUnboundedDrag)
        inEvent.source.enableUnboundedMouseMovement(true);
    std::uint32_t id = GetCurrentParamId();
    if (!GetEditedParamId(kActionPress, inEvent, id))
    {
        mEditedParamId = id;
        StartDrag(inEvent, id, GetDisplayValue(id));
    }
    SmartComponent::mouseDown(inEvent);
}

void ISlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    mDraggedSinceDown = true;
    std::uint32_t id = GetCurrentParamId();
    if (!GetOverlay(0).IsActive() && !GetEditedParamId(mDragKind, inEvent, id))
    {
        mEditedParamId = id;
        MouseDrag(inEvent, id, GetDisplayValue(id), GetPixelSensitivity(inEvent, id), true, false);
    }
    SmartComponent::mouseDrag(inEvent);
}

void ISlider::mouseUp(const juce::MouseEvent& inEvent)
{
    const bool enabled = IsEnabledWithAncestors();
    if (mUnboundedDrag)
    {
        inEvent.source.enableUnboundedMouseMovement(false);
        if (enabled && mDraggedSinceDown)
            PlacePointerAfterDrag(inEvent);
    }
    mDraggedSinceDown = false;
    if (!enabled)
        return;
    std::uint32_t id = GetCurrentParamId();
    if (!GetEditedParamId(kActionRelease, inEvent, id))
    {
        ControllerOf(id).EndGesture();
        // The glide ends on the reset value itself, not on it plus a fine-tuned part.
        if (mTimerReset.GetResetMs() > 0)
            mFineTuneRemainder = 0.0f;
        mTimerReset.Start(ControllerOf(GetCurrentParamId()).GetNormalizedValue());
    }
    mWheelAccumulator = 0.0f;
    if (mUseWheel)
        mDragParamId = kNoParamId;
    SmartComponent::mouseUp(inEvent);
}

void ISlider::PlacePointerAfterDrag(const juce::MouseEvent& inEvent)
{
    juce::Point<float> local;
    switch (mDragReleasePos)
    {
    case kReleaseAtClick:
        local = inEvent.getEventRelativeTo(this).mouseDownPosition;
        break;
    case kReleaseAtMiddle:
        local = getLocalBounds().toFloat().getCentre();
        break;
    case kReleaseAtValue:
    {
        const int size = mInitialHeight > 0 ? static_cast<int>(8.0f * float(getHeight()) / float(mInitialHeight)) : 8;
        local = GetThumbBounds(GetDisplayValue(GetPaintedParamId()), size).getCentre();
        break;
    }
    default:
        return;
    }
    juce::MouseInputSource source = inEvent.source;
    source.setScreenPosition(localPointToGlobal(local));
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (GetOverlay(0).IsActive() || !IsEnabledWithAncestors())
        return;
    std::uint32_t id = GetCurrentParamId();
    if (!GetEditedParamId(kActionDoubleClick, inEvent, id) && ControllerOf(id).IsResetable())
    {
        mFineTuneRemainder = 0.0f;
        float value = 0.0f;
        if ((inEvent.mods.getRawFlags() & kModCtrl) != 0)
            value = GetDisplayValue(id);
        else
        {
            const float reset = ControllerOf(id).GetResetValue();
            value = mReverse ? 1.0f - reset : reset;
        }
        // The double click arrives after the second release has ended the press's
        // gesture, and every write belongs to one.
        IParameterController& controller = ControllerOf(id);
        controller.BeginGesture();
        mGuiOldValueNormalized = WriteValue(value, id, true, false);
        controller.EndGesture();
    }
    SmartComponent::mouseDoubleClick(inEvent);
}

void ISlider::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (!IsEnabledWithAncestors() || inWheel.isInertial)
        return;
    if (!mUseWheel)
    {
        if (juce::Component* parent = getParentComponent())
            parent->mouseWheelMove(inEvent.getEventRelativeTo(parent), inWheel);
        return;
    }
    const std::uint32_t id = GetCurrentParamId();
    IParameterController& controller = ControllerOf(id);
    // Every write belongs to a gesture, and a wheel event has no press to begin one.
    controller.BeginGesture();
    const std::int32_t items = controller.GetItemCount();
    if (mDiscreteWheel && controller.IsDiscrete() && items >= 2)
    {
        const float step = 1.0f / static_cast<float>(items - 1);
        SetValue(GetDisplayValue(id) + (std::signbit(inWheel.deltaY) ? -step : step));
    }
    else
        WheelDrag(inEvent, inWheel);
    controller.EndGesture();
}

void ISlider::WheelDrag(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    mIncrementalDrag = true;
    mWheelTravel = 20.0f * inWheel.deltaY;
    const float y = mWheelAccumulator - mWheelTravel;
    const juce::MouseEvent drag(inEvent.source, {0.0f, y}, inEvent.mods, inEvent.pressure, inEvent.orientation,
                                inEvent.rotation, inEvent.tiltX, inEvent.tiltY, this, this, inEvent.eventTime,
                                {0.0f, y}, inEvent.eventTime, 1, true);
    mDragStartPos = 0.0f;
    mDragKind = kActionWheelDrag;
    mouseDrag(drag);
    mDragKind = kActionDrag;
    mWheelAccumulator = y;
}

void ISlider::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    GetEditedParamId(kActionMove, inEvent, mEditedParamId);
    if (mEditedParamId == kNoParamId)
        mEditedParamId = GetParamIdFromIdx(0);
}

void ISlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    mWheelAccumulator = 0.0f;
    if (mUseWheel)
        mDragParamId = kNoParamId;
    SmartComponent::mouseEnter(inEvent);
}

void ISlider::UpdateAfterChildrenLoading()
{
    mInitialHeight = getHeight();
}

// Display

void ISlider::SetParamIdxToPaint(std::int64_t inIndex)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= GetEntryCount())
        return;
    mParamIdxToPaint = inIndex;
    mDisplayedValue = GetDisplayValue(GetPaintedParamId());
    if (mMoveInParent)
        MoveInParent();
    repaint();
}

juce::Rectangle<float> ISlider::GetThumbBounds(float inPosition, int inSize)
{
    const float size = static_cast<float>(inSize);
    if (!IsVertical())
        return {(static_cast<float>(getWidth()) - size) * inPosition, 0.0f, size, static_cast<float>(getHeight())};
    return {0.0f, (static_cast<float>(getHeight()) - size) * (1.0f - inPosition), static_cast<float>(getWidth()), size};
}

void ISlider::DrawOverlay(juce::Graphics& ioGraphics)
{
    SmartComponent::DrawOverlay(ioGraphics);
    if (mParamIdxToPaint >= 0 && static_cast<std::size_t>(mParamIdxToPaint) < GetEntryCount())
        GetOverlay(static_cast<std::size_t>(mParamIdxToPaint)).PaintOverlay(ioGraphics);
}

// Map assignment outranks macro and learn tints, as the learn overlay draws them.
juce::Colour ISlider::GetLearnOverlayColour(std::int64_t inIndex)
{
    const std::int64_t index = inIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= GetEntryCount() || !IsEnabledWithAncestors())
        return juce::Colour(kUnsetColour);
    return juce::Colour(GetOverlay(static_cast<std::size_t>(index)).GetOverlayArgb());
}

void ISlider::ParamChanged(std::uint32_t inId)
{
    if (inId != GetPaintedParamId())
        return;
    const float value = GetDisplayValue(inId);
    if (value != mDisplayedValue)
    {
        if (mMoveInParent)
            MoveInParent();
        mDisplayedValue = value;
        repaint();
    }
    if (auto* signal = GetValueChangedSignal())
        (*signal)(value);
}

void ISlider::MoveInParent()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const float position = ControllerOf(GetPaintedParamId()).GetNormalizedValue();
    juce::Rectangle<int> bounds = getBounds();
    if (IsVertical())
        bounds.setY(static_cast<int>(float(parent->getHeight() - getHeight()) * (1.0f - position)));
    else
        bounds.setX(static_cast<int>(float(parent->getWidth() - getWidth()) * position));
    if (bounds == getBounds())
        return;
    setBounds(bounds);
    if (GetParentSmartComponent() != nullptr)
        GetParentSmartComponent()->SetChildRelativeBounds(this, bounds.getX(), bounds.getY(), bounds.getWidth(),
                                                          bounds.getHeight());
}

std::string ISlider::GetValueString(std::uint32_t inId)
{
    IParameterController& controller = ControllerOf(inId);
    const std::int32_t items = controller.GetItemCount();
    if (controller.IsDiscrete() && items > 0)
        return std::to_string(mDiscreteValueOffset + NormalizedToDiscreteIndex(GetDisplayValue(inId), items));
    const MappingTools::Mapping& range = mHasOwnMapping ? mMapping : controller.GetMapping();
    const MappingTools::Mapping& decimals = mHasPrecision ? mMapping : controller.GetMapping();
    const float plain = range.NormalizedToPlain(controller.GetNormalizedValue());
    const bool fine = decimals.GetFineTuneRemainder(plain) != 0.0f;
    return FloatToStringWithPrecision(plain, fine ? decimals.GetFineTunePrecision() : decimals.GetPrecision());
}

std::string ISlider::GetSliderTooltipText(std::uint32_t inParamId)
{
    return InSliderTooltip(GetValueString(inParamId));
}

std::string ISlider::InSliderTooltip(const std::string& inValueText) const
{
    const std::size_t at = mSliderTooltip.find('@');
    if (at == std::string::npos)
        return inValueText;
    return mSliderTooltip.substr(0, at) + inValueText + mSliderTooltip.substr(at + 1);
}

void ISlider::AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList)
{
    IViewControlled::AppendParamDisplayInfo(outList);
    if (!outList.empty())
        outList.back().mText = InSliderTooltip(outList.back().mText);
}

void ISlider::OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t inId)
{
    if (inIndex != mParamIdxToPaint)
        return;
    const MappingTools::Mapping& mapping = ControllerOf(inId).GetMapping();
    mMapping = MappingTools::Mapping(mapping.GetMin(), mapping.GetMax(), mapping.GetPrecision(),
                                     mapping.GetFineTunePrecision(), mapping.GetCurve());
}
} // namespace Brevoni::JuceBrevoniLib
