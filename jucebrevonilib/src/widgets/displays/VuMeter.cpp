#include "widgets/displays/VuMeter.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/math/mapping/Mapping.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const char* const kFgImageKey = "fg-image";
const char* const kPeakImageKey = "peak-image";
constexpr float kRepaintThreshold = 0.00001f;

// The same part of an image as inArea is of a component of inSize, in integers.
juce::Rectangle<int> SourceArea(juce::Rectangle<int> inArea, juce::Point<int> inSize, const juce::Image& inImage)
{
    const int w = std::max(inSize.x, 1);
    const int h = std::max(inSize.y, 1);
    return {inArea.getX() * inImage.getWidth() / w, inArea.getY() * inImage.getHeight() / h,
            inArea.getWidth() * inImage.getWidth() / w, inArea.getHeight() * inImage.getHeight() / h};
}

void DrawPart(juce::Graphics& inGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea,
              juce::Rectangle<int> inSource)
{
    inGraphics.drawImage(inImage, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(),
                         inSource.getX(), inSource.getY(), inSource.getWidth(), inSource.getHeight());
}

VuMeter::Ballistics ReadBallistics(XMLNode& inElement, const XMLNode* inStyle, const UIBuildContext& inContext)
{
    auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inElement, inStyle, inDefault, inContext);
    };
    auto number = [&](const char* inName, std::int32_t inDefault) {
        return GetIntAttribute(inName, &inElement, inStyle, inDefault, inContext, INT_MAX);
    };
    VuMeter::Ballistics ballistics;
    ballistics.mVertical = !flag("horizontal", false);
    ballistics.mInvert = flag("invert", false);
    ballistics.mGoBackToZero = flag("go-back-to-zero", true);
    ballistics.mTimeToZero = number("time-to-zero", 400) / VuMeter::kUpdateMs;
    ballistics.mShowPeak = flag("show-peak", false);
    if (GetAttributeNode("show-peak", &inElement, inStyle) != nullptr)
    {
        ballistics.mPeakCursorSize = number("peak-cursor-size", 3);
        ballistics.mPeakTime = number("time-show-peak", 400) / VuMeter::kUpdateMs;
    }
    ballistics.mUseParamMapping = flag("use-param-mapping", false);
    return ballistics;
}
} // namespace

VuMeter* VuMeter::Create(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const Ballistics ballistics = ReadBallistics(inElement, style, ioContext);
    const std::string fgPath
        = GetStringAttributeOrDefault(kFgImageKey, &inElement, style, "", ioContext.mStringConstants);
    const std::int32_t frames
        = GetIntAttribute("image-nb", &inElement, style, fgPath.empty() ? 0 : 1, ioContext, INT_MAX);
    const std::string peakPath
        = GetStringAttributeOrDefault(kPeakImageKey, &inElement, style, "", ioContext.mStringConstants);
    const std::int32_t overlap = GetIntAttribute("peak-image-overlap", &inElement, style, 0, ioContext, INT_MAX);
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioContext);
    auto meter = std::make_unique<VuMeter>(inTitle, inGenerator, parameters.mId, ballistics);
    meter->SetImages(fgPath, frames, peakPath, overlap);
    return meter.release();
}

void VuMeter::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("vumeter", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext(), &ioCreation.mBuilder));
    });
}

float VuMeter::DecibelScale(float inAmplitude)
{
    const double x = inAmplitude;
    const double a = x > 0.0 ? std::log10(x) : 0.0;
    if (x > 0.1)
        return float(0.5 * a + 1.0);
    if (x > 0.031622775)
        return float(0.4 * a + 0.9);
    if (x > 0.01)
        return float(0.3 * a + 0.75);
    if (x > 0.0031622776)
        return float(0.15 * a + 0.45);
    if (x > 0.001)
        return float(0.05 * a + 0.2);
    if (x > 0.00031622776)
        return float(0.1 * a + 0.35);
    return 0.0f;
}

VuMeter::VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::uint32_t inParamId, const Ballistics& inBallistics)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), mBallistics(inBallistics)
{
    if (mBallistics.mGoBackToZero || mBallistics.mShowPeak)
        startTimer(kUpdateMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

void VuMeter::SetImages(const std::string& inFgPath, std::int32_t inFrames, const std::string& inPeakPath,
                        std::int32_t inOverlap)
{
    const std::string name = getName().toStdString();
    mFrames = inFrames;
    if (!inFgPath.empty() && inFrames > 1 && !AddImageStrip(kFgImageKey, inFgPath))
        BREVONI_THROW("Can't find image strip " + inFgPath + " for vumeter " + name);
    if (!inFgPath.empty() && inFrames <= 1 && !AddImage(kFgImageKey, inFgPath, true))
        BREVONI_THROW("Can't find image " + inFgPath + " for vumeter " + name);
    std::string peakPath = inPeakPath;
    // By default the peak is the fg strip's last frame, or the fg image itself.
    if (peakPath.empty() && inFrames > 1 && !inFgPath.empty())
    {
        const std::string extension = GetFileExtension(inFgPath);
        peakPath = inFgPath.substr(0, inFgPath.size() - extension.size()) + std::to_string(inFrames) + extension;
    }
    else if (peakPath.empty())
        peakPath = inFgPath;
    if (peakPath.empty())
        return;
    if (AddImage(kPeakImageKey, peakPath, false))
        mPeakSegments.clear();
    else if (inFrames > 1 && AddImageStrip(kPeakImageKey, peakPath))
        SetPeakSegments(inOverlap);
    else
        BREVONI_THROW("Can't find image " + peakPath + " for vumeter " + name);
}

// The segments are stacked from the start of the meter, the last one first.
void VuMeter::SetPeakSegments(std::int32_t inOverlap)
{
    mPeakSegments.assign(std::size_t(std::max(mFrames - 1, 0)), PeakSegment{});
    float sum = 0.0f;
    for (std::int32_t index = std::int32_t(mPeakSegments.size()) - 1; index >= 0; --index)
    {
        PeakSegment& segment = mPeakSegments[std::size_t(index)];
        segment.mImage = GetImageStripFrame(kPeakImageKey, index + 1);
        segment.mOffset = sum;
        segment.mSize = float(mBallistics.mVertical ? segment.mImage.getHeight() : segment.mImage.getWidth());
        sum += segment.mSize - float(index > 0 ? inOverlap : 0);
    }
    if (sum <= 0.0f)
        return;
    for (PeakSegment& segment : mPeakSegments)
    {
        segment.mOffset /= sum;
        segment.mSize /= sum;
    }
}

void VuMeter::UpdateChildrenBounds()
{
    for (std::size_t index = 0; index < mPeakSegments.size(); ++index)
        mPeakSegments[index].mImage = GetImageStripFrame(kPeakImageKey, int(index) + 1);
}

void VuMeter::UpdateAfterChildrenLoading()
{
    const std::int32_t length = Length();
    if (length > 0)
        mPeakCursorFraction = float(mBallistics.mPeakCursorSize) / float(length);
}

std::int32_t VuMeter::Length() const
{
    return mBallistics.mVertical ? getHeight() : getWidth();
}

float VuMeter::MappedValue()
{
    const float input = GetNormalizedValue(DeclarativeUI::kNoParamId);
    if (!mBallistics.mUseParamMapping)
        return DecibelScale(input);
    const MappingTools::Mapping& mapping = GetParameter(DeclarativeUI::kNoParamId).GetMapping();
    const float range = mapping.GetMax() - mapping.GetMin();
    return range != 0.0f ? mapping.NormalizedToPlain(input) / range : 0.0f;
}

std::int32_t VuMeter::FrameIndex(float inValue) const
{
    if (mFrames < 1)
        return 0;
    return std::clamp(std::int32_t(float(mFrames) * inValue), 0, mFrames - 1);
}

void VuMeter::ParamChanged(std::uint32_t /*inId*/)
{
    if (mBallistics.mShowPeak)
        mInputLevel = MappedValue();
    Update();
}

void VuMeter::OnTimer()
{
    Update();
}

void VuMeter::RepaintIfShowing()
{
    if (isShowing())
        repaint();
}

void VuMeter::RepaintIfMoved(float inPrevious, float inCurrent)
{
    if (std::abs(inPrevious - inCurrent) > kRepaintThreshold)
        RepaintIfShowing();
}

void VuMeter::Update()
{
    const Ballistics& b = mBallistics;
    float previous = mLevel;
    if (b.mShowPeak)
        mLevel = mLevel > mInputLevel ? mLevel + 0.2f * (mInputLevel - mLevel) : mInputLevel;
    // The strip shows the level as it stood before this update's fall.
    if (mFrames >= 2 && mCurrentFrame != FrameIndex(mLevel) + 1)
    {
        mCurrentFrame = FrameIndex(mLevel) + 1;
        RepaintIfShowing();
    }
    else if (mFrames < 2)
        RepaintIfMoved(previous, mLevel);
    if (b.mShowPeak)
    {
        if (mLevel > mPeak)
        {
            mPeak = std::clamp(mLevel, 0.0f, 1.0f);
            mPeakCountdown = b.mPeakTime + b.mTimeToZero;
            mPeakFrame = FrameIndex(mPeak) - 1;
        }
        if (b.mTimeToZero <= 0)
            mFallStep = mPeak - mLevel;
        else if (mPeakCountdown > 0)
            mFallStep = (mPeak - mLevel) / float(std::min(mPeakCountdown, b.mTimeToZero));
    }
    --mLevelCountdown;
    --mPeakCountdown;
    previous = mLevel;
    const float mapped = MappedValue();
    if (!b.mGoBackToZero)
        mLevel = mapped;
    else if (mapped > mLevel)
    {
        mLevel = mapped;
        mLevelCountdown = b.mTimeToZero;
        mFallStep = mapped / float(std::max(b.mTimeToZero, 1));
        Fall();
    }
    else if (mLevelCountdown >= 0)
        Fall();
    RepaintIfMoved(previous, mLevel);
    UpdatePeakFall();
}

void VuMeter::Fall()
{
    mLevel -= mFallStep;
    if (mLevel < 0.0f)
    {
        mLevel = 0.0f;
        mLevelCountdown = -1;
    }
}

// After its hold the peak falls to meet the level in time-to-zero.
void VuMeter::UpdatePeakFall()
{
    if (!mBallistics.mShowPeak || mPeakCountdown < 0 || mPeakCountdown > mBallistics.mTimeToZero)
        return;
    const float previous = mPeak;
    mPeak -= mFallStep;
    if (mPeak <= 0.0f)
    {
        mPeak = 0.0f;
        mPeakCountdown = -1;
    }
    else if (mPeakCountdown == 0)
    {
        mPeakCountdown = 1;
        mFallStep = (mPeak - mLevel) / float(std::max(mBallistics.mTimeToZero, 1));
    }
    if (mFrames >= 2 && FrameIndex(mPeak) - 1 != mPeakFrame)
    {
        mPeakFrame = FrameIndex(mPeak) - 1;
        RepaintIfShowing();
    }
    else if (mFrames < 2)
        RepaintIfMoved(previous, mPeak);
}

juce::Rectangle<int> VuMeter::GetLevelBounds() const
{
    if (mFrames >= 2)
        return getLocalBounds();
    const float level = std::clamp(mLevel, 0.0f, 1.0f);
    const int w = getWidth();
    const int h = getHeight();
    if (mBallistics.mVertical)
    {
        const int height = int(float(h) * level);
        return {0, mBallistics.mInvert ? 0 : h - height, w, height};
    }
    const int width = int(float(w) * level);
    return {mBallistics.mInvert ? w - width : 0, 0, width, h};
}

void VuMeter::PaintComponent(juce::Graphics& inGraphics)
{
    const juce::Rectangle<int> level = GetLevelBounds();
    juce::Image image;
    if (mFrames >= 2)
        image = GetImageStripFrame(kFgImageKey, mCurrentFrame);
    else if (const juce::Image* single = GetImage(kFgImageKey))
        image = *single;
    if (image.isValid())
    {
        SmartComponent::PaintComponent(inGraphics);
        DrawPart(inGraphics, image, level, SourceArea(level, {getWidth(), getHeight()}, image));
    }
    else
    {
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(level);
    }
    if (mBallistics.mShowPeak && std::clamp(mPeak, 0.0f, 1.0f) > mLevel)
        PaintPeak(inGraphics);
}

juce::Rectangle<int> VuMeter::GetPeakCursorBounds() const
{
    const float peak = std::clamp(mPeak, 0.0f, 1.0f);
    const float w = float(getWidth());
    const float h = float(getHeight());
    if (mFrames < 2)
    {
        const float fraction = mPeakCursorFraction;
        if (mBallistics.mVertical)
            return {0, int((1.0f - peak) * h), getWidth(), int(h * fraction)};
        return {int(w * peak - w * fraction), 0, int(w * fraction), getHeight()};
    }
    if (mPeakFrame + 2 <= mCurrentFrame || mPeakFrame < 0)
        return {};
    const float step = 1.0f / float(mFrames - 1);
    const float start = float(mPeakFrame + 1) * step;
    if (mBallistics.mVertical)
        return {0, int(std::ceil((1.0f - start) * h)), getWidth(), int(std::ceil(h * step))};
    return {int(std::ceil(start * w)), 0, int(std::ceil(w * step)), getHeight()};
}

void VuMeter::PaintPeak(juce::Graphics& inGraphics)
{
    if (mPeakSegments.empty())
    {
        const juce::Rectangle<int> cursor = GetPeakCursorBounds();
        if (cursor.isEmpty())
            return;
        if (const juce::Image* image = GetImage(kPeakImageKey))
        {
            juce::Rectangle<int> source = SourceArea(cursor, {getWidth(), getHeight()}, *image);
            DrawPart(inGraphics, *image, cursor,
                     source.withSize(std::max(source.getWidth(), 1), std::max(source.getHeight(), 1)));
            return;
        }
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(cursor);
        return;
    }
    if (mPeakFrame < 0 || mPeakFrame + 2 <= mCurrentFrame || mPeakFrame >= std::int32_t(mPeakSegments.size()))
        return;
    const PeakSegment& segment = mPeakSegments[std::size_t(mPeakFrame)];
    const float w = float(getWidth());
    const float h = float(getHeight());
    const juce::Rectangle<int> area
        = mBallistics.mVertical
              ? juce::Rectangle<int>(0, int(segment.mOffset * h), getWidth(), int(std::ceil(segment.mSize * h)))
              : juce::Rectangle<int>(int(segment.mOffset * w), 0, int(std::ceil(segment.mSize * w)), getHeight());
    inGraphics.drawImage(segment.mImage, area.toFloat());
}
} // namespace Brevoni::JuceBrevoniLib
