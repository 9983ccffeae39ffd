#include "widgets/envelopes/EnvelopeMixer.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/envelopes/EnvelopeEditor.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kWindowStart = -0.08f;
constexpr float kWindowSize = 1.16f;
constexpr float kPickDistanceSquared = 0.013f;
// A little short of a quarter turn's half, as the drawn diamond has always been.
constexpr float kAngle = 0.78537899f;
constexpr float kShrink = 0.70710677f;
constexpr float kGrow = 1.4142135f;
const juce::Point<float> kCentre{0.5f, 0.5f};
constexpr std::array<const char*, 5> kImageSuffixes{"0", "1", "2", "3", "4"};

juce::Point<float> Turn(juce::Point<float> inVector, float inAngle)
{
    const float cosine = std::cos(inAngle);
    const float sine = std::sin(inAngle);
    return {inVector.x * cosine - inVector.y * sine, inVector.x * sine + inVector.y * cosine};
}

std::string ImageKey(std::size_t inIndex)
{
    return std::string(EnvelopeMixer::kImageKey) + std::to_string(inIndex);
}

std::string PositionName(std::size_t inPosition)
{
    if (inPosition >= EnvelopeMixer::kFirstCoefficient)
        return "coefficient " + std::to_string(inPosition - EnvelopeMixer::kFirstCoefficient + 1);
    return (inPosition % 2 == 0 ? "X" : "Y") + std::to_string(inPosition / 2);
}

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                          bool inWithCoefficients)
{
    // Every position is read or written by index; a short list would be read past.
    const std::size_t needed = EnvelopeMixer::kFirstCoefficient + (inWithCoefficients ? 4 : 0);
    for (std::size_t position = 0; position < needed; ++position)
        if (position >= inIds.size() || inIds[position] == DeclarativeUI::kNoParamId)
            throw CException("EnvelopeMixer::Create : unable to find parameter attached to " + PositionName(position),
                             "Brevoni::JuceBrevoniLib::EnvelopeMixer::EnvelopeMixer", __LINE__);
    return inIds;
}
} // namespace

// ---- Creation ----

EnvelopeMixerStyle EnvelopeMixer::ReadEnvelopeMixerStyle(const XMLNode& inElement, const std::string& inTitle,
                                                         const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    EnvelopeMixerStyle read;
    if (GetAttributeNode(kImageKey, &inElement, style) != nullptr)
    {
        const std::string prefix = GetStringAttribute(kImageKey, &inElement, style, inContext.mStringConstants, inTitle);
        for (const char* point : kImageSuffixes)
        {
            read.mImagePaths.push_back(prefix + point + "Off.png");
            read.mImagePaths.push_back(prefix + point + "On.png");
        }
    }
    read.mMousePrecision = EnvelopeEditor::ReadPrecision("mouse-precision", inElement, style, -1, inTitle, inContext);
    read.mFineTunePrecision
        = EnvelopeEditor::ReadPrecision("mouse-precision-finetune", inElement, style, -5, inTitle, inContext);
    read.mComputeCoefficients = GetBoolAttributeOrDefault("compute-coeff", &inElement, style, false, inContext);
    read.mLineColour = GetColourAttributeOrDefault("line-color", &inElement, style, juce::Colour(0u), inContext);
    read.mHighlightColour = GetColourAttributeOrDefault("hl-line-color", &inElement, style, juce::Colour(0u), inContext);
    return read;
}

EnvelopeMixer* EnvelopeMixer::Create(XMLNode& inElement, const std::string& inTitle,
                                     DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    const EnvelopeMixerStyle style = ReadEnvelopeMixerStyle(inElement, inTitle, ioBuilder.GetContext());
    auto mixer = std::make_unique<EnvelopeMixer>(inTitle, style, &ioBuilder, parameters.mIds);
    for (std::size_t index = 0; index < style.mImagePaths.size(); ++index)
        if (!mixer->AddImage(ImageKey(index), style.mImagePaths[index], true))
            throw CException("Can't find image " + style.mImagePaths[index] + " for envelopemixer " + inTitle,
                             "Brevoni::JuceBrevoniLib::EnvelopeMixer::Create", __LINE__);
    return mixer.release();
}

EnvelopeMixer::EnvelopeMixer(const std::string& inName, const EnvelopeMixerStyle& inStyle,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inStyle.mComputeCoefficients), this),
      mImagePaths(inStyle.mImagePaths), mParamIds(inIds), mMousePrecision(inStyle.mMousePrecision),
      mFineTunePrecision(inStyle.mFineTunePrecision), mLineColour(inStyle.mLineColour),
      mHighlightColour(inStyle.mHighlightColour), mComputeCoefficients(inStyle.mComputeCoefficients)
{
    // A generator may know no parameter under an id the description gave.
    const std::size_t needed = kFirstCoefficient + (inStyle.mComputeCoefficients ? 4 : 0);
    for (std::size_t position = 0; position < needed; ++position)
        if (GetController(position) == nullptr)
            throw CException("EnvelopeMixer::Create : unable to find parameter attached to " + PositionName(position),
                             "Brevoni::JuceBrevoniLib::EnvelopeMixer::EnvelopeMixer", __LINE__);
    mClickOnMouseDown = true;
    RegisterHighlightSlots();
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
        UpdatePoint(point);
    repaint();
}

void EnvelopeMixer::RegisterHighlightSlots()
{
    for (std::size_t segment = 0; segment < mSegmentHighlight.size(); ++segment)
    {
        const std::string number = std::to_string(segment + 1);
        for (const bool highlighted : {true, false})
            RegisterSlot<void()>("segment-" + number + (highlighted ? "-hl" : "-no-hl"), [this, segment, highlighted] {
                mSegmentHighlight[segment] = highlighted;
                repaint();
            });
    }
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Without images there is nothing to scale.
    if (getWidth() <= 0 || getHeight() <= 0 || !LoadImageSize(ImageKey(0), width, height))
        return;
    mImageScale = {static_cast<float>(width) / static_cast<float>(getWidth()),
                   static_cast<float>(height) / static_cast<float>(getHeight())};
}

// ---- Model ----

void EnvelopeMixer::UpdatePoint(std::int32_t inPoint)
{
    if (inPoint < 1 || inPoint > kNbPoints)
        return;
    const auto first = static_cast<std::size_t>(2 * inPoint - 2);
    mPoints[first / 2] = {GetController(first)->GetNormalizedValue(), GetController(first + 1)->GetNormalizedValue()};
}

void EnvelopeMixer::ParamChanged(std::uint32_t /*inId*/)
{
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
        UpdatePoint(point);
    repaint();
}

void EnvelopeMixer::WritePoint(std::int32_t inPoint, juce::Point<float> inValue)
{
    const auto first = static_cast<std::size_t>(2 * inPoint - 2);
    GetController(first)->SetNormalizedValue(inValue.x, false);
    GetController(first + 1)->SetNormalizedValue(inValue.y, false);
    if (!mComputeCoefficients)
        return;
    // The weights of the position just written, so that they never lag a step behind it.
    const float x = inValue.x;
    const float y = inValue.y;
    const std::array<float, 4> weights{(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
    for (std::size_t index = 0; index < weights.size(); ++index)
        GetController(kFirstCoefficient + index)->SetNormalizedValue(weights[index], false);
}

std::int32_t EnvelopeMixer::GetHighlightedSegment() const
{
    const auto found = std::find(mSegmentHighlight.begin(), mSegmentHighlight.end(), true);
    return found == mSegmentHighlight.end() ? 0 : static_cast<std::int32_t>(found - mSegmentHighlight.begin()) + 1;
}

// ---- Geometry ----

juce::Point<int> EnvelopeMixer::ValueToPixel(juce::Point<float> inValue) const
{
    const juce::Point<float> turned = kCentre + Turn(inValue - kCentre, -kAngle) * kShrink;
    const auto pixel = [](float inCoordinate, int inExtent) {
        return static_cast<int>((inCoordinate - kWindowStart) / kWindowSize * static_cast<float>(inExtent - 1) + 0.5f);
    };
    return {pixel(turned.x, getWidth()), pixel(turned.y, getHeight())};
}

juce::Point<float> EnvelopeMixer::PixelToValue(juce::Point<float> inPixel) const
{
    const juce::Point<float> window{inPixel.x / static_cast<float>(getWidth()) * kWindowSize + kWindowStart,
                                    inPixel.y / static_cast<float>(getHeight()) * kWindowSize + kWindowStart};
    return kCentre + Turn(window - kCentre, kAngle) * kGrow;
}

// ---- Dragging ----

void EnvelopeMixer::SetGestures(bool inBegin)
{
    const auto first = static_cast<std::size_t>(2 * mPickedPoint - 2);
    for (const std::size_t position : {first, first + 1})
    {
        DeclarativeUI::IParameterController* controller = GetController(position);
        inBegin ? controller->BeginGesture() : controller->EndGesture();
    }
}

bool EnvelopeMixer::PickPoint(juce::Point<float> inValue)
{
    float nearest = std::numeric_limits<float>::max();
    std::int32_t picked = kNoPoint;
    for (std::int32_t point = 1; point <= kNbPoints; ++point)
    {
        const juce::Point<float> delta = mPoints[static_cast<std::size_t>(point - 1)] - inValue;
        const float distance = delta.x * delta.x + delta.y * delta.y;
        if (distance < nearest)
        {
            nearest = distance;
            picked = point;
        }
    }
    if (nearest > kPickDistanceSquared)
    {
        mPickedPoint = kNoPoint;
        return false;
    }
    mPickedPoint = picked;
    SetGestures(true);
    mStartValue = mPoints[static_cast<std::size_t>(picked - 1)];
    return true;
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const juce::Point<float> press = PixelToValue(inEvent.position);
    if (PickPoint(press))
    {
        const bool fine = inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown();
        mPrecision = fine ? mFineTunePrecision : mMousePrecision;
        mPressValue = press;
        repaint();
    }
    SmartComponent::mouseDown(inEvent);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mPickedPoint != kNoPoint)
    {
        const juce::Point<float> moved = (PixelToValue(inEvent.position) - mPressValue) / static_cast<float>(mPrecision);
        WritePoint(mPickedPoint, {std::clamp(mStartValue.x - moved.x, 0.0f, 1.0f),
                                  std::clamp(mStartValue.y - moved.y, 0.0f, 1.0f)});
        UpdatePoint(mPickedPoint);
        repaint();
    }
    SmartComponent::mouseDrag(inEvent);
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    mPressValue = {};
    if (mPickedPoint != kNoPoint)
    {
        SetGestures(false);
        mPickedPoint = kNoPoint;
        repaint();
    }
    SmartComponent::mouseUp(inEvent);
}

void EnvelopeMixer::enablementChanged()
{
    SmartComponent::enablementChanged();
    // A drag cut short by disabling the panel still closes its gestures, so that the
    // host is never left inside an edit.
    if (IsEnabledWithAncestors() || mPickedPoint == kNoPoint)
        return;
    SetGestures(false);
    mPickedPoint = kNoPoint;
}

// ---- Painting ----

void EnvelopeMixer::DrawSegments(juce::Graphics& inGraphics) const
{
    const float thickness = static_cast<float>(getHeight()) * 0.007f;
    const std::int32_t highlighted = GetHighlightedSegment();
    for (std::int32_t segment = 1; segment <= kNbSegments; ++segment)
    {
        inGraphics.setColour(segment == highlighted ? mHighlightColour : mLineColour);
        const juce::Point<float> from = ValueToPixel(mPoints[static_cast<std::size_t>(segment - 1)]).toFloat();
        const juce::Point<float> to = ValueToPixel(mPoints[static_cast<std::size_t>(segment)]).toFloat();
        inGraphics.drawLine({from, to}, thickness);
    }
}

void EnvelopeMixer::DrawPointImage(juce::Graphics& inGraphics, std::int32_t inPoint)
{
    const std::size_t index = 2 * static_cast<std::size_t>(inPoint) + (inPoint + 1 == mPickedPoint ? 1 : 0);
    const juce::Image* image = GetImage(ImageKey(index));
    if (image == nullptr)
        return;
    const auto width = static_cast<int>(static_cast<float>(getWidth()) * mImageScale.x);
    const auto height = static_cast<int>(static_cast<float>(getHeight()) * mImageScale.y);
    const juce::Point<int> centre = ValueToPixel(mPoints[static_cast<std::size_t>(inPoint)]);
    inGraphics.drawImage(*image, centre.x - width / 2, centre.y - height / 2, width, height, 0, 0, image->getWidth(),
                         image->getHeight());
}

void EnvelopeMixer::PaintComponent(juce::Graphics& inGraphics)
{
    DrawSegments(inGraphics);
    // Images take the opacity of the current colour, which the segments may have left
    // transparent.
    inGraphics.setOpacity(1.0f);
    for (std::int32_t point = 0; point < kNbPoints; ++point)
        DrawPointImage(inGraphics, point);
}
} // namespace Brevoni::JuceBrevoniLib
