#include "widgets/displays/TimeRuler.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Tick spacings in time units, finest first; labels go on the next coarser one.
constexpr std::array<double, 10> kTickSteps{0.125, 0.25, 0.5, 1.0, 5.0, 10.0, 20.0, 100.0, 500.0, 1000.0};
constexpr float kZoomPerPixel = 0.01f;
constexpr float kUnlabelledTickHeight = 0.6f;
constexpr float kLabelBoxHeight = 1.5f;
constexpr double kAutoZoomSpare = 1.05;

std::string FormatFixed(double inValue, int inDecimals)
{
    std::array<char, 128> buffer{};
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), inValue, std::chars_format::fixed, inDecimals);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}
} // namespace

// ---- Creation ----

float TimeRuler::ReadMaxTime(const std::string& inText)
{
    // std::stof would follow the process's numeric locale, which a host may have set
    // to one with a decimal comma.
    const char* begin = inText.data();
    const char* end = begin + inText.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (end - begin > 1 && *begin == '+' && begin[1] != '-')
        ++begin;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range)
        BREVONI_THROW("Time Ruler - max_time out of range: " + inText);
    if (error != std::errc() || !std::isfinite(value))
        BREVONI_THROW("Time Ruler - max_time is not a number: " + inText);
    return value;
}

TimeRuler* TimeRuler::Create(const XMLNode& inElement, const std::string& inTitle,
                             const Brevoni::UIBuildContext& inContext)
{
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                           inContext.mPredefinedStyles, inContext.mStringConstants);
    const XMLAttribute* maxTimeText = Brevoni::GetAttributeNode("max_time", &inElement, style);
    if (maxTimeText == nullptr)
        BREVONI_THROW("Time Ruler - undefined max time value");
    const float maxTime = ReadMaxTime(maxTimeText->value());
    const XMLAttribute* rulerHeight = Brevoni::GetAttributeNode("ruler_height", &inElement, style);
    if (rulerHeight == nullptr)
        BREVONI_THROW("Time Ruler - undefined ruler height");
    const float defaultZoom = float(
        Brevoni::GetOptionalDoubleAttribute("default_zoom", &inElement, style, inContext).value_or(1.0));

    const int bandHeight = Brevoni::EvaluateTruncated(rulerHeight->value(), inContext);
    auto ruler = std::make_unique<TimeRuler>(inTitle, maxTime, bandHeight, defaultZoom);
    ruler->ReadZoomResetAttributes(inElement, style);
    const auto maxZoom = Brevoni::GetOptionalDoubleAttribute("max-zoom-factor", &inElement, style, inContext);
    const auto interval = Brevoni::GetOptionalDoubleAttribute("min-time-interval", &inElement, style, inContext);
    if (maxZoom && interval)
        BREVONI_THROW("TimeRuler '" + inTitle + "': max-zoom-factor and min-time-interval are mutually exclusive.");
    // The zoom never goes below 1, so neither may its ceiling.
    if (maxZoom)
        ruler->mMaxZoom = std::max(1, Brevoni::TruncateToInt32(*maxZoom));
    if (interval)
    {
        ruler->mMinTimeInterval = float(*interval);
        if (ruler->mMinTimeInterval > 0.0f)
            ruler->mMaxZoom = std::max(1, Brevoni::TruncateToInt32(maxTime / ruler->mMinTimeInterval));
    }
    return ruler.release();
}

void TimeRuler::ReadZoomResetAttributes(const XMLNode& inElement, const XMLNode* inStyle)
{
    if (const XMLAttribute* reset = Brevoni::GetAttributeNode("zoom_reset", &inElement, inStyle))
    {
        mZoomReset = GetBoolAttribute(reset, inElement.name());
        if (const XMLAttribute* autoReset = Brevoni::GetAttributeNode("auto_zoom_reset", &inElement, inStyle))
            mAutoZoomReset = GetBoolAttribute(autoReset, inElement.name());
    }
}

TimeRuler::TimeRuler(const std::string& inName, float inMaxTime, int inRulerHeight, float inDefaultZoom)
    : SmartComponent(inName), mMaxTime(inMaxTime), mRulerHeight(inRulerHeight),
      mDefaultZoom(std::max(1.0f, inDefaultZoom))
{
    // The band is dragged both ways. JUCE builds its dragging hand on X11 from a GIF
    // whose decoder reads before its buffer; the system's four-way arrow says the
    // same without it.
    setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSignal("AutoZoomReset", &mAutoZoomResetSignal);
    RegisterSlot<void(double)>("AutoZoom", [this](double inFraction) { AutoZoom(inFraction); });
    RegisterSlot<void(double, double)>("NewZoom",
                                       [this](double inInverse, double inOffset) { NewZoom(inInverse, inOffset); });
    RegisterSlot<void(double)>("SetMaxValue", [this](double inValue) { SetMaxValue(inValue); });
    RegisterSlot<void(int)>("SetMaxValueInt", [this](int inValue) { SetMaxValue(double(inValue)); });
}

// ---- Zoom and scroll ----

void TimeRuler::UpdateAfterChildrenLoading()
{
    mBaseWidth = mLastWidth = getWidth();
    mBaseHeight = getHeight();
    mZoom = 1.0f;
    if (getHeight() > 0)
        mBandFraction = float(mRulerHeight) / float(getHeight());
    ResetZoom(mDefaultZoom);
}

// The time under the last mouse-down stays under the mouse, and the ruler always
// covers the whole visible area.
void TimeRuler::ApplyZoomFactor(float inFactor)
{
    const float wanted = inFactor * mZoom;
    mZoom = wanted > 1.0f ? std::min(wanted, float(mMaxZoom)) : 1.0f;
    const int width = int(float(mBaseWidth) * mZoom);
    const int x
        = std::max(mBaseWidth - width, std::min(0, -int(float(width) * mAnchorFraction - float(mAnchorPixel))));
    mZooming = true;
    setBounds(x, getY(), width, getHeight());
    mZooming = false;
}

void TimeRuler::ResetZoom(float inFactor)
{
    mZoom = 1.0f;
    ApplyZoomFactor(inFactor);
    setTopLeftPosition(0, getY());
    mAnchorFraction = 0.0f;
    mAnchorPixel = 0;
}

void TimeRuler::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (getHeight() == mBaseHeight && mZooming)
    {
        mLastWidth = getWidth();
        return;
    }
    if (getHeight() == mBaseHeight && getWidth() == mLastWidth)
        return;
    // Resized from outside: the new width is the visible one, zoomed as before.
    mAnchorPixel = mBaseWidth > 0 ? getWidth() * mAnchorPixel / mBaseWidth : 0;
    mBaseWidth = mLastWidth = getWidth();
    mBaseHeight = getHeight();
    const float zoom = mZoom;
    mZoom = 1.0f;
    ApplyZoomFactor(zoom);
}

// A time that is not a number or below zero has no scale to draw and is refused; one
// beyond what a float holds is kept at the largest, so the ticks' steps stay finite.
void TimeRuler::SetMaxValue(double inMaxTime)
{
    if (!(inMaxTime >= 0.0) || std::isinf(inMaxTime))
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "[TimeRuler] " << getName() << ": max time " << inMaxTime << " refused, kept " << mMaxTime);
        return;
    }
    if (inMaxTime > double(std::numeric_limits<float>::max()))
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "[TimeRuler] " << getName() << ": max time " << inMaxTime << " limited to the largest float");
        inMaxTime = double(std::numeric_limits<float>::max());
    }
    mMaxTime = float(inMaxTime);
    if (mMinTimeInterval > 0.0f)
    {
        mMaxZoom = std::max(1, Brevoni::TruncateToInt32(mMaxTime / mMinTimeInterval));
        if (mZoom > float(mMaxZoom))
            ApplyZoomFactor(1.0f);
    }
    repaint();
}

void TimeRuler::ScrollBy(int inDeltaX)
{
    setTopLeftPosition(std::max(mBaseWidth - getWidth(), std::min(0, getX() + inDeltaX)), getY());
    mAnchorPixel += inDeltaX;
}

int TimeRuler::GetAutoScrollStep(int inPosition, int inMargin) const
{
    const int visible = inPosition + getX();
    int step = 0;
    if (visible < inMargin)
        step = inMargin - visible;
    else if (visible > mBaseWidth - inMargin)
        step = mBaseWidth - inMargin - visible;
    if (getX() + step > 0)
        return -getX();
    if (getX() + step + getWidth() < mBaseWidth)
        return mBaseWidth - getX() - getWidth();
    return step;
}

void TimeRuler::EmitZoomChanged()
{
    const double offset = getWidth() > 0 ? -double(getX()) / double(getWidth()) : 0.0;
    mZoomChanged(1.0 / double(mZoom), offset);
}

// A fraction of the max time fills the visible width, with a little to spare.
void TimeRuler::AutoZoom(double inFraction)
{
    double factor = inFraction != 0.0 ? 1.0 / (kAutoZoomSpare * inFraction) : 0.0;
    if (!(factor > 0.0))
        factor = mDefaultZoom;
    ResetZoom(float(factor));
}

// The offset is rounded: it is usually -x / width of another ruler, and truncating
// width * (x / width) can land a pixel short of x.
void TimeRuler::NewZoom(double inInverseZoom, double inOffset)
{
    ResetZoom(float(1.0 / inInverseZoom));
    const int shift = -int(std::lround(double(getWidth()) * inOffset));
    setTopLeftPosition(std::max(mBaseWidth - getWidth(), std::min(shift, 0)), getY());
    mAnchorPixel += shift;
    repaint();
}

// ---- Mouse ----

int TimeRuler::GetBandHeight() const
{
    return int(float(getHeight()) * mBandFraction);
}

void TimeRuler::mouseDown(const juce::MouseEvent& inEvent)
{
    if (inEvent.y >= GetBandHeight())
        return;
    mPressedInBand = true;
    mAnchorPixel = inEvent.x + getX();
    mAnchorFraction = getWidth() > 0 ? float(inEvent.x) / float(getWidth()) : 0.0f;
    mLastScreenX = inEvent.getScreenX();
    mLastY = inEvent.y;
}

// Horizontal moves scroll; vertical ones zoom, dragging down zooming in, once they
// have gone half the band's height, so that a click that wobbles zooms nothing.
void TimeRuler::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mPressedInBand)
        return;
    const int deltaX = inEvent.getScreenX() - mLastScreenX;
    mLastScreenX = inEvent.getScreenX();
    int deltaY = inEvent.y - mLastY;
    if (std::abs(deltaY) < std::abs(deltaX))
    {
        ScrollBy(deltaX);
        mLastDragZoomed = false;
    }
    else
    {
        if (!mDragStarted)
        {
            if (std::abs(deltaY) < GetBandHeight() / 2)
            {
                EmitZoomChanged();
                return;
            }
            deltaY = 0;
        }
        ApplyZoomFactor(1.0f + kZoomPerPixel * float(deltaY));
        mLastDragZoomed = true;
    }
    mLastY = inEvent.y;
    mDragStarted = true;
    EmitZoomChanged();
}

void TimeRuler::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mPressedInBand = false;
    mDragStarted = false;
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    if (!mZoomReset)
        return;
    if (mAutoZoomReset)
        mAutoZoomResetSignal();
    else
        ResetZoom(mDefaultZoom);
    EmitZoomChanged();
}

// ---- Painting ----

std::string TimeRuler::FormatLabel(double inTime)
{
    if (inTime == std::floor(inTime))
        return FormatFixed(inTime, 0);
    return FormatFixed(inTime, std::fmod(inTime, 0.25) == 0.0 ? 2 : 3);
}

void TimeRuler::PaintComponent(juce::Graphics& inGraphics)
{
    const int band = GetBandHeight();
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(0, 0, getWidth(), band);
    if (mMaxTime == 0.0f)
        return;
    DrawTicks(inGraphics, band);
}

// Only the ticks within the clip, widened by a label on each side, are drawn; the
// spacing is the finest whose labels cannot overlap.
void TimeRuler::DrawTicks(juce::Graphics& inGraphics, int inBandHeight)
{
    const int quarter = inBandHeight / 4;
    const double perUnit = double(getWidth()) / double(mMaxTime);
    inGraphics.setColour(mForegroundColour);
    const juce::Font font = GetPaintFont();
    inGraphics.setFont(font);
    const double labelWidth = std::ceil(font.getStringWidthFloat(FormatFixed(double(mMaxTime) + 0.25, 6)));
    const int boxHeight = std::min(inBandHeight - quarter, int(kLabelBoxHeight * font.getHeight()));

    double step = 0.0;
    double labelStep = 0.0;
    for (std::size_t index = 0; index < kTickSteps.size(); ++index)
    {
        if (labelWidth < 2.0 * perUnit * kTickSteps[index])
        {
            step = kTickSteps[index];
            labelStep = kTickSteps[std::min(index + 1, kTickSteps.size() - 1)];
            break;
        }
    }
    // Longer times than the list foresees: tenfold steps beyond its last until the
    // labels fit, so the ticks never outnumber what the width can show.
    if (step == 0.0)
    {
        step = kTickSteps.back();
        while (labelWidth >= 2.0 * perUnit * step && step < double(mMaxTime))
            step *= 10.0;
        labelStep = step * 10.0;
    }
    const bool labelsOnMultiples = labelWidth > step * perUnit;

    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    const double from = (double(clip.getX()) - labelWidth) / perUnit;
    const double first = std::max(0.0, from - std::fmod(from, labelStep));
    const double to = double(clip.getWidth()) + 2.0 * labelWidth < 1.0
                          ? from
                          : (double(clip.getRight()) + labelWidth) / perUnit;
    const double last = std::min(double(mMaxTime), to - std::fmod(to, labelStep) + labelStep);

    for (double time = first; time <= last; time += step)
    {
        const int x = int(time * perUnit);
        const bool labelled = !labelsOnMultiples || std::fmod(time, labelStep) == 0.0;
        const int tickHeight = labelled ? quarter : int(kUnlabelledTickHeight * float(quarter));
        if (labelled)
            inGraphics.drawText(juce::String(FormatLabel(time)),
                                juce::Rectangle<float>(float(x - labelWidth / 2.0), float(quarter),
                                                       float(labelWidth), float(boxHeight)),
                                juce::Justification::centred, true);
        if (tickHeight > 0)
            inGraphics.fillRect(x, 0, 1, tickHeight);
    }
}
} // namespace Brevoni::JuceBrevoniLib
