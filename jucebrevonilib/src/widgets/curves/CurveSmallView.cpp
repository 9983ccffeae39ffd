#include "widgets/curves/CurveSmallView.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kMarkerDiameter = 16.0f;

// Item index of the quantisation parameter to step count; other items: none.
std::int32_t StepsOfItem(std::int32_t inItem)
{
    constexpr std::array<std::int32_t, 8> kSteps = {0, 16, 12, 8, 6, 4, 3, 2};
    return inItem > 0 && inItem < std::int32_t(kSteps.size()) ? kSteps[std::size_t(inItem)] : 0;
}

float ReadLittleEndianFloat(const std::uint8_t* inBytes)
{
    std::uint32_t word = 0;
    std::memcpy(&word, inBytes, sizeof(word));
    return std::bit_cast<float>(juce::ByteOrder::swapIfBigEndian(word));
}

std::vector<float> ReadFloats(const DeclarativeUI::ParamDataRef& inData)
{
    std::vector<float> values(inData.mData != nullptr && inData.mSize > 0 ? std::size_t(inData.mSize) / 4 : 0);
    for (std::size_t index = 0; index < values.size(); ++index)
        values[index] = ReadLittleEndianFloat(inData.mData + index * 4);
    return values;
}

std::int32_t TruncatedIndex(float inValue)
{
    return std::isfinite(inValue) ? std::int32_t(std::clamp(inValue, -2.0e9f, 2.0e9f)) : -1;
}
} // namespace

std::uint8_t RemanenceAlpha(std::int32_t inAge)
{
    return std::uint8_t(std::nearbyint(255.0 * std::pow(0.8, double(inAge))));
}

juce::Colour LightColour(juce::Colour inColour)
{
    const auto lighten = [](std::uint8_t inChannel) {
        return std::uint8_t(255.0f - float(255 - inChannel) * 0.71428573f);
    };
    return juce::Colour(lighten(inColour.getRed()), lighten(inColour.getGreen()), lighten(inColour.getBlue()),
                        inColour.getAlpha());
}

DeclarativeUI::SmartComponent* CurveSmallView::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    // The parameter lists are children of the element, not components.
    ioCreation.mBuildChildren = false;
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const juce::Colour colour
        = GetColourAttributeOrDefault("color", &ioCreation.mElement, style, juce::Colour(0xFFFFFFFFu), context);
    return new CurveSmallView(ioCreation.mTitle, parameters.mIds, parameters.mNames, colour, &ioCreation.mBuilder);
}

CurveSmallView::CurveSmallView(const std::string& inTitle, const ParamIds& inIds,
                               const std::vector<std::string>& inNames, juce::Colour inColour,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inIds, this), mColour(inColour),
      mLightColour(LightColour(inColour))
{
    for (std::size_t index = 0; index < inIds.size(); ++index)
        AssignRole(inIds[index], index < inNames.size() ? inNames[index] : std::string());
}

void CurveSmallView::AssignRole(std::uint32_t inId, const std::string& inName)
{
    if (inName == "Curve")
        mCurveParamId = inId;
    else if (inName == "Remanence")
        mRemanenceParamId = inId;
    else if (inName == "Quantization")
        mQuantizationParamId = inId;
    else if (inName == "Tracking")
        mTrackingParamId = inId;
    else if (inName == "Active")
        mActiveParamId = inId;
    else
        BREVONI_LOG("parameters", CLog::kError, "Invalid param name for curve view " << inName);
}

void CurveSmallView::UpdateAfterChildrenLoading()
{
    if (!HasRole(mCurveParamId))
        throw CException("Not curve param id for curve-small-view " + getName().toStdString(), __FILE__, __LINE__);
    mNbValues = GetParameter(mCurveParamId).GetDataValue().mSize / 4;
    mHalfRange = float(mNbValues - 1) * 0.5f;
    if (HasRole(mRemanenceParamId))
        mRemanenceLength = GetParameter(mRemanenceParamId).GetDataValue().mSize / (4 * kNbTraces);
    if (HasRole(mTrackingParamId))
    {
        mTrackingAges.assign(std::size_t(std::max(mNbValues, 0)), 0);
        mTrackingPosition = 0;
    }
    mInitialHeight = getHeight();
}

bool CurveSmallView::IsCurveParamDataValid()
{
    DeclarativeUI::IParameterController& curve = GetParameter(mCurveParamId);
    const DeclarativeUI::ParamDataRef data = curve.GetDataValue();
    if (data.mData == nullptr || data.mSize < 4)
    {
        BREVONI_LOG("parameters", CLog::kError, "Data not found for parameter " << curve.GetParamName());
        return false;
    }
    if (data.mSize / 4 != mNbValues)
    {
        BREVONI_LOG("parameters", CLog::kError, "Data number incorrect " << curve.GetParamName());
        return false;
    }
    return true;
}

std::vector<float> CurveSmallView::ReadCurve()
{
    return ReadFloats(GetParameter(mCurveParamId).GetDataValue());
}

void CurveSmallView::WriteCurve(const std::vector<float>& inValues, bool inRefresh)
{
    std::vector<std::uint8_t> bytes(inValues.size() * 4);
    for (std::size_t index = 0; index < inValues.size(); ++index)
    {
        const std::uint32_t word = juce::ByteOrder::swapIfBigEndian(std::bit_cast<std::uint32_t>(inValues[index]));
        std::memcpy(bytes.data() + index * 4, &word, sizeof(word));
    }
    SetDataValue(mCurveParamId, bytes.data(), bytes.size(), inRefresh);
}

void CurveSmallView::UpdateQuantization()
{
    if (HasRole(mQuantizationParamId))
        mQuantizationSteps = StepsOfItem(GetParameter(mQuantizationParamId).GetDiscreteIndex());
}

std::int32_t CurveSmallView::QuantizedIndex(std::int32_t inIndex) const
{
    if (mQuantizationSteps <= 0)
        return inIndex;
    const double width = 48.0 / double(mQuantizationSteps);
    return std::int32_t(double(inIndex / std::int32_t(width)) * width);
}

float CurveSmallView::CurveY(float inValue) const
{
    const float height = float(getHeight());
    const auto y = float(std::trunc((1.0f - inValue) * height * 0.5f));
    return y < 1.0f ? 0.0f : std::min(y, height);
}

float CurveSmallView::IndexX(std::int32_t inIndex) const
{
    return mNbValues > 0 ? float(inIndex) * float(getWidth()) / float(mNbValues) : 0.0f;
}

float CurveSmallView::Scale() const
{
    return mInitialHeight > 0 ? float(getHeight()) / float(mInitialHeight) : 1.0f;
}

void CurveSmallView::ParamChanged(std::uint32_t /*inId*/)
{
    UpdateQuantization();
    mCurvePath.clear();
    if (!IsCurveParamDataValid())
        return;
    const std::vector<float> curve = ReadCurve();
    mCurvePath.startNewSubPath(0.0f, CurveY(curve[0]));
    for (std::int32_t index = 0; index < mNbValues; ++index)
        mCurvePath.lineTo(float(index), CurveY(curve[std::size_t(QuantizedIndex(index))]));
    mCurvePath.applyTransform(juce::AffineTransform::scale(float(getWidth()) / float(mNbValues), 1.0f));
    UpdateRemanence(curve);
    UpdateTracking();
    repaint();
}

void CurveSmallView::UpdateRemanence(const std::vector<float>& inCurve)
{
    if (!HasRole(mRemanenceParamId))
        return;
    mRemanencePaths.clear();
    mRemanenceMarkers.clear();
    if (mRemanenceLength == 0 || std::int32_t(inCurve.size()) != mNbValues)
        return;
    DeclarativeUI::IParameterController& remanence = GetParameter(mRemanenceParamId);
    const std::vector<float> traces = ReadFloats(remanence.GetDataValue());
    if (traces.size() < std::size_t(kNbTraces * mRemanenceLength))
    {
        BREVONI_LOG("parameters", CLog::kError, "Data not found for parameter " << remanence.GetParamName());
        return;
    }
    mRemanencePaths.resize(std::size_t(mRemanenceLength));
    for (std::int32_t trace = 0; trace < kNbTraces; ++trace)
        AddRemanenceTrace(traces, trace, inCurve);
    const auto scale = juce::AffineTransform::scale(float(getWidth()) / float(mNbValues), 1.0f);
    for (juce::Path& path : mRemanencePaths)
        path.applyTransform(scale);
}

// The processor may send any index: steps that leave the curve are not drawn.
void CurveSmallView::AddRemanenceTrace(const std::vector<float>& inTraces, std::int32_t inTrace,
                                       const std::vector<float>& inCurve)
{
    const auto base = std::size_t(inTrace * mRemanenceLength);
    const auto inCurveRange = [this](std::int32_t inIndex) { return inIndex >= 0 && inIndex < mNbValues; };
    const auto yAt = [&](std::int32_t inIndex) { return CurveY(inCurve[std::size_t(QuantizedIndex(inIndex))]); };
    std::int32_t newest = TruncatedIndex(inTraces[base]);
    if (newest == -1 || newest == 0)
        return;
    if (inCurveRange(newest))
    {
        const float diameter = kMarkerDiameter * Scale();
        mRemanenceMarkers.addEllipse(IndexX(newest) - diameter * 0.5f, yAt(newest) - diameter * 0.5f, diameter,
                                     diameter);
    }
    for (std::int32_t step = 1; step < mRemanenceLength; ++step)
    {
        const std::int32_t older = TruncatedIndex(inTraces[base + std::size_t(step)]);
        juce::Path& path = mRemanencePaths[std::size_t(step)];
        if (inCurveRange(newest) && inCurveRange(older))
        {
            if (older > newest)
                path.startNewSubPath(float(older), yAt(older));
            else
            {
                path.startNewSubPath(float(newest), yAt(newest));
                for (std::int32_t index = newest; index >= older; --index)
                    path.lineTo(float(index), yAt(index));
            }
        }
        newest = older;
    }
}

void CurveSmallView::UpdateTracking()
{
    if (!HasRole(mTrackingParamId))
        return;
    if (HasRole(mActiveParamId))
    {
        mIsActive = GetParameter(mActiveParamId).GetValue() > 0.0f;
        if (!mIsActive)
            return;
    }
    UpdateTrackingTrail();
    BuildTrackingGradient();
}

// The processor sends the position plus 100 while moving forward and minus 100
// while moving backward.
void CurveSmallView::UpdateTrackingTrail()
{
    if (mTrackingAges.empty())
        return;
    for (std::int32_t& age : mTrackingAges)
        age = std::min(age + 1, kMaxAge);
    float position = GetParameter(mTrackingParamId).GetValue();
    mTrackingDirection = position > 50.0f ? 1 : (position < -50.0f ? -1 : 0);
    position -= 100.0f * float(mTrackingDirection);
    const auto last = std::int32_t(mTrackingAges.size()) - 1;
    const std::int32_t next = std::clamp(TruncatedIndex(std::round((position + 1.0f) * mHalfRange)), 0, last);
    const std::int32_t previous = std::clamp(mTrackingPosition, 0, last);
    const auto freshen = [this](std::int32_t inFirst, std::int32_t inLast) {
        for (std::int32_t index = inFirst; index <= inLast; ++index)
            mTrackingAges[std::size_t(index)] = 0;
    };
    if (mTrackingDirection == 0)
        freshen(0, last);
    else if (next == previous)
        freshen(previous, previous);
    else if (mTrackingDirection == 1 && next > previous)
        freshen(previous, next);
    else if (mTrackingDirection == 1)
    {
        freshen(previous, last);
        freshen(0, next - 1);
    }
    else if (next < previous)
        freshen(next, previous);
    else
    {
        freshen(0, previous - 1);
        freshen(next, last);
    }
    mTrackingPosition = next;
}

void CurveSmallView::BuildTrackingGradient()
{
    const auto faded = [this](std::int32_t inAge) { return mColour.withAlpha(1.0f - float(inAge) * 0.01f); };
    const float width = float(getWidth());
    if (mTrackingDirection == 0)
    {
        mTrackingGradient = juce::ColourGradient(mColour, 0.0f, 0.0f, mColour, width, 0.0f, false);
        return;
    }
    const std::vector<std::int32_t>& ages = mTrackingAges;
    mTrackingGradient = juce::ColourGradient(faded(ages.front()), 0.0f, 0.0f, faded(ages.back()), width, 0.0f, false);
    const double count = double(ages.size());
    const auto stop = [&](std::size_t inAt, std::int32_t inAge) {
        mTrackingGradient.addColour(double(inAt) / count, faded(inAge));
    };
    std::int32_t sinceStop = 0;
    bool inFade = false;
    const std::size_t n = ages.size();
    // Stops where the trail starts fading, every eleven indices along a fade, and
    // on both sides of every step back to fresh.
    const auto visit = [&](std::size_t inFirst, std::size_t inNext) {
        if (!inFade && ages[inNext] < ages[inFirst])
        {
            stop(inFirst, ages[inFirst]);
            inFade = true;
            sinceStop = 0;
        }
        else if (sinceStop > 10 && ages[inNext] < ages[inFirst])
        {
            stop(inFirst, ages[inNext]);
            sinceStop = 0;
        }
        if (ages[inFirst] < ages[inNext])
        {
            stop(inFirst, ages[inFirst]);
            stop(inNext, ages[inNext]);
            sinceStop = 0;
            inFade = false;
        }
        ++sinceStop;
    };
    if (mTrackingDirection == 1)
        for (std::size_t index = 0; index + 1 < n; ++index)
            visit(index, index + 1);
    else
        for (std::size_t index = n - 1; index-- > 0;)
            visit(index + 1, index);
}

void CurveSmallView::PaintComponent(juce::Graphics& inGraphics)
{
    if (HasRole(mRemanenceParamId))
    {
        const juce::PathStrokeType stroke(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        for (std::size_t age = 0; age < mRemanencePaths.size(); ++age)
        {
            inGraphics.setColour(mLightColour.withAlpha(RemanenceAlpha(std::int32_t(age))));
            inGraphics.strokePath(mRemanencePaths[age], stroke);
        }
    }
    if (!HasRole(mTrackingParamId))
        inGraphics.setColour(mColour);
    else if (mIsActive)
        inGraphics.setGradientFill(mTrackingGradient);
    else
        return;
    inGraphics.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
}
} // namespace Brevoni::JuceBrevoniLib
