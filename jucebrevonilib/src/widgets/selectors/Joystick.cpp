#include "widgets/selectors/Joystick.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/math/mapping/MappingTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/Joystick";
constexpr const char* kImageKey = "image";
// The grid's turn and the scale that keeps the turned unit square inside it.
constexpr float kAngle = 0.785379f;
constexpr float kShrink = 0.70710677f;
constexpr float kGrow = 1.41421354f;

std::string ValueOf(const XMLAttribute& inAttribute)
{
    return std::string(inAttribute.value(), inAttribute.value_size());
}

// Truncation toward zero; what does not fit an int counts as negative, so that the
// clamp that follows brings it to the first cell.
int CellOf(int inCount, float inPosition)
{
    const float scaled = float(inCount) * inPosition;
    const int cell = std::isfinite(scaled) && std::abs(scaled) < 2147483520.0f ? int(scaled) : -1;
    return std::clamp(cell, 0, inCount - 1);
}

void ReadMapping(const XMLNode& inElement, const XMLNode* inStyle, const UIBuildContext& inContext,
                 JoystickAttributes& ioRecord)
{
    const XMLAttribute* curve = GetAttributeNode("mapping", &inElement, inStyle);
    const XMLAttribute* minimum = GetAttributeNode("mapping-min", &inElement, inStyle);
    const XMLAttribute* maximum = GetAttributeNode("mapping-max", &inElement, inStyle);
    if (curve != nullptr || minimum != nullptr || maximum != nullptr)
    {
        ThrowIfAttributeMissing(minimum, kLocation, __LINE__, "mapping-min", "");
        ThrowIfAttributeMissing(maximum, kLocation, __LINE__, "mapping-max", "");
        const MappingTools::IPotardMapping* shape
            = MappingTools::GetPotardMapping(curve != nullptr ? ValueOf(*curve) : std::string("linear"));
        const float low = float(GetOptionalDoubleAttribute("mapping-min", &inElement, inStyle, inContext).value());
        const float high = float(GetOptionalDoubleAttribute("mapping-max", &inElement, inStyle, inContext).value());
        ioRecord.mXMapping = MappingTools::Mapping(low, high, -1, -1, shape);
        ioRecord.mYMapping = ioRecord.mXMapping;
        ioRecord.mMappingGiven = true;
    }
    if (GetAttributeNode("mapping-precision", &inElement, inStyle) != nullptr)
        ioRecord.mPrecision = GetIntAttribute("mapping-precision", &inElement, inStyle, -1, inContext,
                                              std::numeric_limits<std::int32_t>::max());
}

JoystickAttributes ReadAttributes(const XMLNode& inElement, const XMLNode* inStyle, const UIBuildContext& inContext,
                                  const std::string& inTitle)
{
    JoystickAttributes record;
    if (const XMLAttribute* image = GetAttributeNode("image", &inElement, inStyle))
        record.mImage = ExpandConstants(ValueOf(*image), inContext.mStringConstants);
    record.mFrameCount = Joystick::FrameCountFromName(record.mImage);
    if (record.mFrameCount == 0)
    {
        const XMLAttribute* count = GetAttributeNode("image-nb", &inElement, inStyle);
        ThrowIfAttributeMissing(count, kLocation, __LINE__, "image-nb", "");
        record.mFrameCount = std::atoi(ValueOf(*count).c_str());
    }
    ReadMapping(inElement, inStyle, inContext, record);
    if (const XMLAttribute* rotate = GetAttributeNode("rotate", &inElement, inStyle))
        record.mRotate = GetBoolAttribute(rotate, inTitle);
    return record;
}

Joystick* CreateJoystick(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const JoystickAttributes record = ReadAttributes(ioCreation.mElement, style, context, ioCreation.mTitle);
    auto pad = std::make_unique<Joystick>(ioCreation.mTitle, record, &ioCreation.mBuilder,
                                          DeclarativeUI::ListedParamIds(parameters));
    if (!record.mImage.empty() && !pad->AddImageStrip(kImageKey, record.mImage))
        throw CException("Can't find image " + record.mImage + " for joystick " + ioCreation.mTitle,
                         "Brevoni::JuceBrevoniLib::Joystick::Create", __LINE__);
    pad->SetImage(kImageKey);
    MidiAssignable::Init(*pad, ioCreation.mBuilder.GetMidiAssignmentManager(), pad.get());
    ParamTooltipManager::RegisterBoundWidget(context, *pad, *pad, parameters);
    return pad.release();
}
} // namespace

void Joystick::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("joystick", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreateJoystick(ioCreation));
    });
}

int Joystick::FrameCountFromName(const std::string& inImage)
{
    std::string stem = inImage;
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && stem.find('/', dot) == std::string::npos)
        stem.resize(dot);
    const std::size_t underscore = stem.rfind('_');
    const std::string count = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    char* end = nullptr;
    const long value = std::strtol(count.c_str(), &end, 10);
    if (end == count.c_str() || value <= 0 || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

int Joystick::ComputeFrameIndex(int inFrameCount, bool inRotate, float inX, float inY)
{
    const int n = inFrameCount > 0 ? int(std::sqrt(double(inFrameCount))) : 0;
    if (n <= 0)
        return 1;
    if (!inRotate)
        return CellOf(n, inX) + n * CellOf(n, 1.0f - inY) + 1;
    const float c = std::cos(-kAngle);
    const float s = std::sin(-kAngle);
    const float x = 0.5f + kShrink * (c * (inX - 0.5f) - s * (inY - 0.5f));
    const float y = 0.5f + kShrink * (s * (inX - 0.5f) + c * (inY - 0.5f));
    return CellOf(n, x) + n * CellOf(n, y) + 1;
}

Joystick::Joystick(const std::string& inName, const JoystickAttributes& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mFrameCount(inAttributes.mFrameCount),
      mXMapping(inAttributes.mXMapping), mYMapping(inAttributes.mYMapping), mRotate(inAttributes.mRotate)
{
    if (GetEntryCount() < 2)
        throw CException(inName + ": a joystick needs two parameters, X then Y", kLocation, __LINE__);
    mClickOnMouseDown = true;
    if (!inAttributes.mMappingGiven)
    {
        mXMapping = XParameter().GetMapping();
        mYMapping = YParameter().GetMapping();
    }
    if (inAttributes.mPrecision != -1)
    {
        for (MappingTools::Mapping* mapping : {&mXMapping, &mYMapping})
        {
            mapping->SetPrecision(inAttributes.mPrecision);
            mapping->SetFineTunePrecision(1);
        }
    }
    UpdateFrame();
}

DeclarativeUI::IParameterController& Joystick::XParameter()
{
    return GetParameter(GetParamIdFromIdx(std::int32_t(0)));
}

DeclarativeUI::IParameterController& Joystick::YParameter()
{
    return GetParameter(GetParamIdFromIdx(std::int32_t(1)));
}

bool Joystick::IsLearning()
{
    return GetOverlay(0).IsActive();
}

void Joystick::UpdateFrame()
{
    const int frame = ComputeFrameIndex(mFrameCount, mRotate, XParameter().GetValue(), YParameter().GetValue());
    if (frame >= 1 && frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        repaint();
    }
}

void Joystick::TransformOffset(float& ioX, float& ioY) const
{
    if (!mRotate)
    {
        ioY = -ioY;
        return;
    }
    const float c = std::cos(kAngle);
    const float s = std::sin(kAngle);
    const float x = kGrow * (c * ioX - s * ioY);
    const float y = kGrow * (s * ioX + c * ioY);
    ioX = x;
    ioY = y;
}

void Joystick::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    XParameter().BeginGesture();
    YParameter().BeginGesture();
    DeclarativeUI::IParameterController& learnt = inEvent.mods.isShiftDown() ? YParameter() : XParameter();
    learnt.SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    if (IsLearning())
        return;
    mDragStartX = XParameter().GetValue();
    mDragStartY = YParameter().GetValue();
    SmartComponent::mouseDown(inEvent);
}

void Joystick::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors() || IsLearning())
        return;
    const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
    const float sensitivity = fine ? kFineSensitivity : kSensitivity;
    float dx = float(juce::roundToInt(inEvent.position.x - inEvent.mouseDownPosition.x));
    float dy = float(juce::roundToInt(inEvent.position.y - inEvent.mouseDownPosition.y));
    TransformOffset(dx, dy);
    const float x = std::clamp(mDragStartX + dx / sensitivity, 0.0f, 1.0f);
    const float y = std::clamp(mDragStartY + dy / sensitivity, 0.0f, 1.0f);
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(0)), x, true);
    SetNormalizedValue(GetParamIdFromIdx(std::int32_t(1)), y, true);
    LogDrag("X", mDragStartX, XParameter().GetValue(), sensitivity, dx);
    LogDrag("Y", mDragStartY, YParameter().GetValue(), sensitivity, dy);
    SmartComponent::mouseDrag(inEvent);
}

void Joystick::LogDrag(const char* inAxis, float inStart, float inValue, float inSensitivity, float inOffset)
{
    const float mouseDiff = inOffset / inSensitivity;
    BREVONI_LOG("gui_event", CLog::kNotice,
                "Joystick::MouseDrag mGuiOldValueNormalized" << inAxis << "=" << inStart << " - mParamFloatValue="
                                                             << inValue << "\n[LOG] ## sensitivity = " << inSensitivity
                                                             << "\n[LOG] ## mouseDiff" << inAxis << " = " << mouseDiff
                                                             << "\n[LOG] ## offset" << inAxis << " = " << inOffset);
}

void Joystick::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    XParameter().EndGesture();
    YParameter().EndGesture();
    SmartComponent::mouseUp(inEvent);
}

// A double click recentres the stick, not the parameters' own reset values; with
// Ctrl it only sends both values again.
void Joystick::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (IsLearning() || !XParameter().IsResetable() || !YParameter().IsResetable())
        return;
    const std::uint32_t xId = GetParamIdFromIdx(std::int32_t(0));
    const std::uint32_t yId = GetParamIdFromIdx(std::int32_t(1));
    if (inEvent.mods.isCtrlDown())
    {
        SetNormalizedValue(xId, XParameter().GetValue(), false);
        SetNormalizedValue(yId, YParameter().GetValue(), false);
        return;
    }
    SetNormalizedValue(xId, 0.5f, true);
    SetNormalizedValue(yId, 0.5f, true);
}

void Joystick::ParamChanged(std::uint32_t /*inId*/)
{
    UpdateFrame();
}

std::string Joystick::AxisText(const MappingTools::Mapping& inMapping, float inValue) const
{
    return FloatToStringWithPrecision(inMapping.NormalizedToPlain(inValue), inMapping.GetPrecision());
}

std::string Joystick::GetValueText(std::uint32_t inId)
{
    const std::int32_t index = GetParamIdxFromId(inId == DeclarativeUI::kNoParamId ? GetCurrentParamId() : inId);
    if (index == 0)
        return AxisText(mXMapping, XParameter().GetValue());
    if (index == 1)
        return AxisText(mYMapping, YParameter().GetValue());
    return FloatToStringWithPrecision(0.0f, mXMapping.GetPrecision());
}

void Joystick::AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList)
{
    char text[30];
    std::snprintf(text, sizeof(text), "X:%.3f, Y:%.3f", double(mXMapping.NormalizedToPlain(XParameter().GetValue())),
                  double(mYMapping.NormalizedToPlain(YParameter().GetValue())));
    outList.clear();
    outList.push_back({std::int32_t(GetCurrentParamId()), GetValueText(DeclarativeUI::kNoParamId), text});
}

void Joystick::PaintComponent(juce::Graphics& inGraphics)
{
    const juce::Image frame = GetImageStripFrame(kImageKey, mCurrentFrame);
    if (frame.isNull() || mFrameCount <= 0)
        return;
    const auto draw = [&](bool inTinted) {
        inGraphics.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(),
                             inTinted);
    };
    draw(false);
    const bool enabled = IsEnabledWithAncestors();
    const juce::Colour overlay(GetOverlay(0).GetOverlayArgb());
    if (enabled && IsLearning() && overlay.getAlpha() > 0)
    {
        inGraphics.setColour(overlay);
        draw(true);
    }
    if (enabled && isMouseOver(false) && mHoverColour.getAlpha() > 0)
    {
        inGraphics.setColour(mHoverColour);
        draw(true);
    }
}

// Strips are separate pictures, one per frame, so a frame's own size is the pad's.
void Joystick::SetImage(const std::string& inKey)
{
    const juce::Image frame = GetImageStripFrame(inKey, mCurrentFrame);
    if (frame.isNull())
        return;
    setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : frame.getWidth(),
              getHeight() > 0 ? getHeight() : frame.getHeight());
}
} // namespace Brevoni::JuceBrevoniLib
