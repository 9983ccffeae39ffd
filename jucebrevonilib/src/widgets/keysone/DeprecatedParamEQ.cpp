#include "widgets/keysone/DeprecatedParamEQ.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/eq/ParamEQEditor.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/editing/PlainAttributes.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<double, 11> kFrequencyTable{20.0,     130.105,  319.81,   661.677,   1204.197, 2018.0,
                                                 3242.058, 5129.896, 8095.801, 12761.026, 20000.0};
constexpr std::array<double, 19> kGainTable{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                            2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
constexpr std::array<double, 6> kQTable{1.0, 2.0, 4.0, 8.0, 16.0, 20.0};
constexpr double kTableLow = 20.0;
constexpr double kTableHigh = 20000.0;
constexpr double kSampleRate = 44100.0;
constexpr double kDbRange = 40.0;
constexpr int kGridLeft = 35;
constexpr int kGridBottom = 14;
constexpr float kLabelHeight = 8.0f;
// Farther than any handle on a panel: a press beyond it takes no band at all.
constexpr int kFarthestHit = 100000;
constexpr const char* kAttributeReader = "Brevoni::JuceBrevoniLib::DeprecatedParamEQ::GetParamEQAttribute";

// The band's entries: frequency, gain, Q and switch, -1 where a band has none.
constexpr std::array<std::array<int, 4>, DeprecatedParamEQ::kNbBands> kEntries{
    {{0, 1, -1, 2}, {3, 4, 5, 6}, {7, 8, 9, 10}, {11, 12, -1, 13}}};

template <std::size_t Size>
double Interpolate(const std::array<double, Size>& inTable, double inValue)
{
    if (inValue >= 1.0)
        return inTable.back();
    if (inValue < 0.0)
        return inTable.front();
    const double position = inValue * double(Size - 1);
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - double(index);
    return (1.0 - fraction) * inTable[index] + fraction * inTable[index + 1];
}

// The last frequency table entry not above the value, -1 below the table.
int TableIndexOf(double inFrequency)
{
    for (int index = int(kFrequencyTable.size()) - 1; index >= 0; --index)
        if (kFrequencyTable[static_cast<std::size_t>(index)] <= inFrequency)
            return index;
    return -1;
}

// Every logarithm of the axis divides by the integer ratio of its ends, and every
// table look-up needs a segment of the table between them.
void CheckAxis(int inMin, int inMax)
{
    if (inMin <= 0 || inMax < int(kTableLow) || inMax / inMin < 2)
        BREVONI_THROW("param-eq: min-freq " + std::to_string(inMin) + " and max-freq " + std::to_string(inMax)
                      + " must be above 0 and 20 with a ratio of at least 2");
    if (TableIndexOf(inMax) - TableIndexOf(inMin) < 2)
        BREVONI_THROW("param-eq: min-freq " + std::to_string(inMin) + " and max-freq " + std::to_string(inMax)
                      + " must hold a whole step of the frequency table");
}

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                          const std::string& inName)
{
    // Every band value is read by its position in the list.
    if (inIds.size() < DeprecatedParamEQ::kNbParams)
        BREVONI_THROW(inName + ": param-eq needs " + std::to_string(DeprecatedParamEQ::kNbParams) + " parameters, "
                      + std::to_string(inIds.size()) + " given");
    return inIds;
}
} // namespace

// ---- Creation ----

DeprecatedParamEQ::Attributes DeprecatedParamEQ::GetParamEQAttribute(const XMLNode& inElement,
                                                                     const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    Attributes read;
    read.mColour = GetColourAttributeOrDefault("color", &inElement, style, read.mColour, inContext);
    read.mPointSize = ReadPlainInt("point-size", inElement, style, read.mPointSize);
    const bool hasMin = GetAttributeNode("min-freq", &inElement, style) != nullptr;
    const bool hasMax = GetAttributeNode("max-freq", &inElement, style) != nullptr;
    if (hasMin != hasMax)
        BREVONI_THROW("One of the attributes (freq-min or freq-max) is not defined");
    read.mMinFreq = ReadPlainInt("min-freq", inElement, style, read.mMinFreq);
    read.mMaxFreq = ReadPlainInt("max-freq", inElement, style, read.mMaxFreq);
    CheckAxis(read.mMinFreq, read.mMaxFreq);
    read.mDbLines = ReadPlainInt("dB-lines", inElement, style, read.mDbLines);
    read.mFreqLines = ReadPlainInt("freq-lines", inElement, style, read.mFreqLines);
    if (read.mDbLines < 1 || read.mFreqLines < 1)
        BREVONI_THROW("param-eq: dB-lines and freq-lines must be at least 1");
    read.mDrawGrid = ReadOneFlag("draw-grid", inElement, style, read.mDrawGrid);
    read.mDrawGlow = ReadOneFlag("draw-glow", inElement, style, read.mDrawGlow);
    for (int band = 0; band < kNbBands; ++band)
    {
        const std::string number = std::to_string(band + 1);
        read.mBandMin[std::size_t(band)] = ReadPlainInt(("min" + number).c_str(), inElement, style, -1);
        read.mBandMax[std::size_t(band)] = ReadPlainInt(("max" + number).c_str(), inElement, style, -1);
    }
    read.mPinImage = GetStringAttributeOrDefault("pin-image", &inElement, style, "", inContext.mStringConstants);
    std::string resolved;
    if (!read.mPinImage.empty()
        && !BrevoniImageManager::GetInstance()->FindImageFile(read.mPinImage, resolved, false, false))
        throw CException("Can't find image " + read.mPinImage + " for param-eq ", kAttributeReader, __LINE__);
    return read;
}

DeclarativeUI::SmartComponent* DeprecatedParamEQ::CreateParamEQ(DeclarativeUI::ComponentCreation& ioCreation)
{
    if (!ioCreation.mBuilder.BuildsSiblingSlotView())
        return ParamEQ::Create(ioCreation);
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    auto equaliser = std::make_unique<DeprecatedParamEQ>(ioCreation.mTitle,
                                                         GetParamEQAttribute(ioCreation.mElement, context),
                                                         &ioCreation.mBuilder, parameters.mIds);
    ParamTooltipManager::RegisterBoundWidget(context, *equaliser, *equaliser, parameters);
    return equaliser.release();
}

void DeprecatedParamEQ::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("param-eq", CreateParamEQ);
}

DeprecatedParamEQ::DeprecatedParamEQ(const std::string& inName, const Attributes& inAttributes,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inName), this),
      mColour(inAttributes.mColour), mGridColour(inAttributes.mColour.withAlpha(juce::uint8(0x7F))),
      mPointSize(inAttributes.mPointSize), mDbLines(inAttributes.mDbLines), mFreqLines(inAttributes.mFreqLines),
      mMinFreq(inAttributes.mMinFreq), mMaxFreq(inAttributes.mMaxFreq), mDrawGrid(inAttributes.mDrawGrid),
      mDrawGlow(inAttributes.mDrawGlow), mBandMin(inAttributes.mBandMin), mBandMax(inAttributes.mBandMax),
      mLowIndex(TableIndexOf(inAttributes.mMinFreq)), mHighIndex(TableIndexOf(inAttributes.mMaxFreq)),
      mLeft(inAttributes.mDrawGrid ? kGridLeft : 0), mRight(inAttributes.mDrawGrid ? inAttributes.mPointSize : 1),
      mTop(inAttributes.mDrawGrid ? inAttributes.mPointSize / 2 : 1),
      mBottom(inAttributes.mDrawGrid ? kGridBottom : 0), mHasPinImage(!inAttributes.mPinImage.empty())
{
    CheckAxis(mMinFreq, mMaxFreq);
    if (mHasPinImage)
        AddImage("pin-image", inAttributes.mPinImage, true);
    for (int band = 1; band <= kNbBands; ++band)
        ReadBand(band);
    RebuildResponsePath();
    repaint();
}

DeprecatedParamEQ::~DeprecatedParamEQ()
{
    if (mSelectedBand > 0)
        ForEachGestureParam(mSelectedBand, false);
}

// ---- Values ----

int DeprecatedParamEQ::EntryOf(int inBand, Value inValue)
{
    return kEntries[Slot(inBand)][std::size_t(inValue)];
}

DeclarativeUI::IParameterController* DeprecatedParamEQ::ControllerOf(int inBand, Value inValue)
{
    const int entry = EntryOf(inBand, inValue);
    return entry >= 0 ? GetController(static_cast<std::size_t>(entry)) : nullptr;
}

// A builder that knows no parameters gives no controllers: the values stay as they are.
void DeprecatedParamEQ::ReadBand(int inBand)
{
    const auto read = [this](int inFrom, Value inValue, float& ioValue) {
        if (const DeclarativeUI::IParameterController* controller = ControllerOf(inFrom, inValue))
            ioValue = controller->GetValue();
    };
    read(inBand, kFrequency, mFrequencies[Slot(inBand)]);
    read(inBand, kGain, mGains[Slot(inBand)]);
    read(inBand, kQ, mQs[Slot(inBand)]);
    for (int band = 1; band <= kNbBands; ++band)
    {
        float value = float(mSwitches[Slot(band)]);
        read(band, kSwitch, value);
        mSwitches[Slot(band)] = static_cast<int>(std::ceil(value));
    }
    ComputeBandCoefficients();
}

double DeprecatedParamEQ::Ratio() const
{
    return double(mMaxFreq / mMinFreq);
}

double DeprecatedParamEQ::NormToFrequency(double inValue) const
{
    if (inValue >= 1.0)
        return double(mMaxFreq);
    if (inValue < 0.0)
        return kFrequencyTable[std::size_t(mLowIndex + 1)];
    const double position = double(mHighIndex - mLowIndex - 1) * inValue;
    const auto segment = static_cast<int>(position);
    const double fraction = position - double(segment);
    const auto at = static_cast<std::size_t>(mLowIndex + 1 + segment);
    return (1.0 - fraction) * kFrequencyTable[at] + fraction * kFrequencyTable[at + 1];
}

bool DeprecatedParamEQ::HasRange(int inBand) const
{
    return mBandMin[Slot(inBand)] >= 0 && mBandMin[Slot(inBand)] < mBandMax[Slot(inBand)];
}

double DeprecatedParamEQ::BandFrequency(int inBand, double inValue) const
{
    const double frequency = NormToFrequency(inValue);
    if (!HasRange(inBand))
        return frequency;
    const double t = std::clamp((frequency - kTableLow) / (kTableHigh - kTableLow), 0.0, 1.0);
    return (1.0 - t) * double(mBandMin[Slot(inBand)]) + t * double(mBandMax[Slot(inBand)]);
}

double DeprecatedParamEQ::PlotWidth() const
{
    return double(getWidth() - mLeft - mRight);
}

double DeprecatedParamEQ::PlotHeight() const
{
    return double(getHeight() - mTop - mBottom);
}

double DeprecatedParamEQ::HeightScale() const
{
    return mLoadedHeight > 0 ? double(getHeight()) / double(mLoadedHeight) : 1.0;
}

int DeprecatedParamEQ::FrequencyToX(double inFrequency) const
{
    return static_cast<int>(
        std::floor(double(mLeft) + PlotWidth() * std::log(inFrequency / double(mMinFreq)) / std::log(Ratio())));
}

int DeprecatedParamEQ::BandToX(int inBand) const
{
    return FrequencyToX(BandFrequency(inBand, double(mFrequencies[Slot(inBand)])));
}

float DeprecatedParamEQ::XToNorm(int inX, int inBand) const
{
    const double width = PlotWidth();
    if (width <= 0.0)
        return 0.0f;
    double frequency = double(mMinFreq) * std::pow(10.0, std::log10(Ratio()) * double(inX - mLeft) / width);
    if (HasRange(inBand))
    {
        const double low = double(mBandMin[Slot(inBand)]);
        const double t = std::clamp((frequency - low) / (double(mBandMax[Slot(inBand)]) - low), 0.0, 1.0);
        frequency = (1.0 - t) * kTableLow + t * kTableHigh;
    }
    int found = -1;
    for (int index = mLowIndex + 1; index <= mHighIndex; ++index)
        if (frequency >= kFrequencyTable[std::size_t(index)])
            found = index;
    if (found < 0)
        return 0.0f;
    if (found == mHighIndex)
        return 1.0f;
    const auto at = static_cast<std::size_t>(found);
    const double within = (frequency - kFrequencyTable[at]) / (kFrequencyTable[at + 1] - kFrequencyTable[at]);
    return float((within + double(found - mLowIndex - 1)) / double(mHighIndex - mLowIndex - 1));
}

// ---- Response ----

void DeprecatedParamEQ::ComputeBandCoefficients()
{
    const double octaves = std::log10(Ratio()) / 3.0;
    const double sqrt2 = std::sqrt(2.0);
    for (int band = 1; band <= kNbBands; ++band)
    {
        const std::size_t slot = Slot(band);
        const double level = 20.0 * std::log10(Interpolate(kGainTable, double(mGains[slot])));
        const double v = std::pow(10.0, std::abs(level) / 20.0);
        const double k = std::tan(juce::MathConstants<double>::pi * BandFrequency(band, double(mFrequencies[slot]))
                                  / kSampleRate);
        const double k2 = k * k;
        const double root = std::sqrt(2.0 * v);
        Biquad& biquad = mBiquads[slot];
        if (band == 1)
        {
            const double boost = 1.0 + root * k + v * k2;
            const double flat = 1.0 + sqrt2 * k + k2;
            if (level > 0.0)
                biquad = {flat / boost, 2.0 * (k2 - 1.0) / boost, (1.0 - sqrt2 * k + k2) / boost,
                          2.0 * (v * k2 - 1.0) / boost, (1.0 - root * k + v * k2) / boost};
            else
                biquad = {boost / flat, 2.0 * (v * k2 - 1.0) / flat, (1.0 - root * k + v * k2) / flat,
                          2.0 * (k2 - 1.0) / flat, (1.0 - sqrt2 * k + k2) / flat};
        }
        else if (band == kNbBands)
        {
            if (level >= 0.0)
            {
                const double e = v + root * k + k2;
                const double rootInverse = std::sqrt(2.0 / v);
                const double ePrime = 1.0 + rootInverse * k + k2 / v;
                biquad = {(1.0 + sqrt2 * k + k2) / e, 2.0 * (k2 - 1.0) / e, (1.0 - sqrt2 * k + k2) / e,
                          2.0 * (k2 / v - 1.0) / ePrime, (1.0 - rootInverse * k + k2 / v) / ePrime};
            }
            else
            {
                const double d = 1.0 + sqrt2 * k + k2;
                biquad = {(v + root * k + k2) / d, 2.0 * (k2 - v) / d, (v - root * k + k2) / d, 2.0 * (k2 - 1.0) / d,
                          (1.0 - sqrt2 * k + k2) / d};
            }
        }
        else
        {
            const double q = Interpolate(kQTable, double(mQs[slot])) * std::pow(2.0, 1.0 - octaves);
            const double c = k / q;
            const double d = level > 0.0 ? 1.0 + v * c + k2 : 1.0 + c + k2;
            const double numerator = level > 0.0 ? c : v * c;
            const double denominator = level > 0.0 ? v * c : c;
            biquad = {(1.0 + numerator + k2) / d, 2.0 * (k2 - 1.0) / d, (1.0 - numerator + k2) / d,
                      2.0 * (k2 - 1.0) / d, (1.0 - denominator + k2) / d};
        }
    }
}

double DeprecatedParamEQ::BandMagnitude(int inBand, double inFrequency) const
{
    const Biquad& biquad = mBiquads[Slot(inBand)];
    const std::complex<double> z = std::polar(1.0, 2.0 * juce::MathConstants<double>::pi * inFrequency / kSampleRate);
    const std::complex<double> z2 = z * z;
    return std::abs(biquad.mB0 * z2 + biquad.mB1 * z + biquad.mB2) / std::abs(z2 + biquad.mA1 * z + biquad.mA2);
}

double DeprecatedParamEQ::LevelAt(double inFrequency) const
{
    double magnitude = 1.0;
    for (int band = 1; band <= kNbBands; ++band)
        if (IsBandOn(band))
            magnitude *= BandMagnitude(band, inFrequency);
    return -20.0 * std::log10(magnitude);
}

double DeprecatedParamEQ::LevelToY(double inLevel) const
{
    const double bottom = double(getHeight() - mBottom);
    const double y = bottom - (kDbRange + inLevel) * PlotHeight() / (2.0 * kDbRange);
    return std::clamp(y, double(mTop), std::max(double(mTop), bottom));
}

bool DeprecatedParamEQ::IsFlat() const
{
    if (mGains[0] != 0.5f)
        return false;
    for (int band = 2; band <= kNbBands; ++band)
        if (IsBandOn(band) && mGains[Slot(band)] != 0.5f)
            return false;
    return true;
}

void DeprecatedParamEQ::RebuildResponsePath()
{
    mStrokePath.clear();
    mFillPath.clear();
    mCurvePoints.clear();
    const double width = PlotWidth();
    const float middle = float(PlotHeight() / 2.0);
    mStrokePath.startNewSubPath(float(mLeft), float(LevelToY(LevelAt(double(mMinFreq)))));
    mFillPath.startNewSubPath(0.0f, middle);
    const bool flat = IsFlat();
    const double end = double(FrequencyToX(double(mMaxFreq))) - 0.5;
    std::vector<double> ys;
    for (int x = mLeft + 1; width > 0.0 && double(x) < end; ++x)
    {
        if (flat && !ys.empty())
        {
            ys.push_back(ys.front());
            continue;
        }
        const double frequency
            = double(mMinFreq) * std::pow(10.0, double(x - mLeft) * std::log10(Ratio()) / width);
        ys.push_back(LevelToY(LevelAt(frequency)));
    }
    const std::size_t count = ys.size();
    for (std::size_t index = 0; index < count; ++index)
    {
        double y = ys[index];
        if (!flat)
        {
            const std::size_t reach = std::min<std::size_t>({2, index, count - 1 - index});
            double sum = 0.0;
            for (std::size_t at = index - reach; at <= index + reach; ++at)
                sum += ys[at];
            y = sum / double(2 * reach + 1);
        }
        mCurvePoints.emplace_back(float(mLeft + 1 + int(index)), float(y));
    }
    if (!mCurvePoints.empty())
        mFillPath.lineTo(0.0f, mCurvePoints.front().y);
    for (const juce::Point<float>& point : mCurvePoints)
    {
        mStrokePath.lineTo(point);
        mFillPath.lineTo(point);
    }
    if (!mCurvePoints.empty())
        mFillPath.lineTo(float(getWidth()), mCurvePoints.back().y);
    mFillPath.lineTo(float(getWidth()), middle);
    mFillPath.closeSubPath();
}

// ---- Model ----

void DeprecatedParamEQ::ParamChanged(std::uint32_t /*inId*/)
{
    for (int band = 1; band <= kNbBands; ++band)
        ReadBand(band);
    RebuildResponsePath();
    repaint();
}

void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    mLoadedHeight = getHeight();
    juce::Image* pin = mHasPinImage ? GetImage("pin-image") : nullptr;
    mPinHeight = pin != nullptr && pin->isValid() ? pin->getHeight() : 0;
}

void DeprecatedParamEQ::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    ParamChanged(DeclarativeUI::kNoParamId);
}

// ---- Painting ----

void DeprecatedParamEQ::DrawFrequencyGrid(juce::Graphics& inGraphics) const
{
    const int height = getHeight();
    const float bottom = float(height - mBottom);
    const float labelTop = float(height) - kLabelHeight;
    const float labelWidth = float(mLeft - 2);
    for (int line = 0; line <= mFreqLines; ++line)
    {
        const double frequency
            = double(mMinFreq) * std::pow(10.0, double(line) * std::log10(Ratio()) / double(mFreqLines));
        const auto x = float(FrequencyToX(frequency));
        juce::String label;
        juce::Rectangle<float> box;
        if (line == 0)
        {
            label = ParamEQ::FormatFrequencyLabel(float(frequency)) + "Hz";
            box = {x - float((mLeft - 2) / 2), labelTop, labelWidth, kLabelHeight};
        }
        else if (line == mFreqLines)
        {
            label = ParamEQ::FormatFrequencyLabel(float(mMaxFreq));
            box = {x - float((mLeft - 2) / 2) - 12.0f, labelTop, labelWidth + float(mRight), kLabelHeight};
        }
        else
        {
            inGraphics.setColour(mGridColour);
            inGraphics.drawLine(x, float(mTop), x, bottom);
            label = ParamEQ::FormatFrequencyLabel(float(frequency));
            box = {x - 3.0f - float((mLeft - 2) / 2), labelTop, labelWidth, kLabelHeight};
        }
        inGraphics.setColour(mColour);
        inGraphics.drawText(label, box, juce::Justification::centred, false);
    }
}

void DeprecatedParamEQ::DrawGainGrid(juce::Graphics& inGraphics) const
{
    const int height = getHeight();
    const double plot = PlotHeight();
    const auto end = float(double(FrequencyToX(double(mMaxFreq))) - 0.5);
    const int step = int(kDbRange) / mDbLines;
    for (int line = -mDbLines; line <= mDbLines; ++line)
    {
        const double level = kDbRange / double(mDbLines) * double(line);
        const auto y = float(std::floor(double(height - mBottom) - double(line * step + int(kDbRange)) * plot
                                                                       / (2.0 * kDbRange))
                             + 0.5);
        if (line > -mDbLines && line < mDbLines)
        {
            inGraphics.setColour(line == 0 ? mColour : mGridColour);
            inGraphics.drawLine(float(mLeft), y, end, y);
        }
        inGraphics.setColour(mColour);
        inGraphics.drawText(ParamEQ::FormatFrequencyLabel(float(level)) + " db",
                            juce::Rectangle<float>(0.0f, y - 4.0f, float(mLeft - 4), kLabelHeight),
                            juce::Justification::centred, false);
    }
}

void DeprecatedParamEQ::DrawHandles(juce::Graphics& inGraphics)
{
    juce::Image* pin = mHasPinImage ? GetImage("pin-image") : nullptr;
    const bool drawPin = pin != nullptr && pin->isValid() && mPinHeight > 0;
    const float side = float(double(mPinHeight) * HeightScale());
    inGraphics.setFont(juce::Font(kLabelHeight));
    for (int band = 1; band <= kNbBands; ++band)
    {
        if (!IsBandOn(band))
            continue;
        const juce::Point<int> centre = HandleCentre(band);
        if (drawPin)
        {
            inGraphics.drawImage(*pin, juce::Rectangle<float>(side, side).withCentre(centre.toFloat()),
                                 juce::RectanglePlacement::stretchToFit);
            continue;
        }
        const auto size = float(mPointSize);
        inGraphics.setColour(mColour);
        inGraphics.fillEllipse(juce::Rectangle<float>(size, size).withCentre(centre.toFloat()));
        inGraphics.drawText(juce::String(band),
                            juce::Rectangle<int>(centre.x - mPointSize / 2, centre.y + mPointSize / 2 + 2,
                                                 mPointSize, 10),
                            juce::Justification::centred, false);
    }
}

void DeprecatedParamEQ::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    const double scale = HeightScale();
    if (mDrawGrid)
    {
        inGraphics.setFont(juce::Font(kLabelHeight));
        DrawFrequencyGrid(inGraphics);
        DrawGainGrid(inGraphics);
        inGraphics.setColour(mColour);
        inGraphics.drawRoundedRectangle(float(mLeft), float(mTop),
                                        float(double(FrequencyToX(double(mMaxFreq))) - double(mLeft) - 1.5),
                                        float(PlotHeight() - 1.0), 4.0f, 2.0f);
    }
    const auto thickness = float(3.0 * scale);
    if (mDrawGlow)
        ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, mStrokePath, thickness,
                                                       float(int(30.0 * scale)), mColour);
    else
    {
        inGraphics.setColour(mColour);
        inGraphics.strokePath(mStrokePath, juce::PathStrokeType(thickness));
    }
    const juce::Colour foreground = GetForegroundColour();
    const juce::Colour half = foreground.withMultipliedAlpha(0.5f);
    const auto height = float(getHeight());
    juce::ColourGradient gradient(half, 0.0f, 0.25f * height, half, 0.0f, 0.75f * height, false);
    gradient.addColour(0.5, foreground.withAlpha(juce::uint8(0)));
    inGraphics.setGradientFill(gradient);
    inGraphics.fillPath(mFillPath);
    DrawHandles(inGraphics);
}

// ---- Mouse ----

juce::Point<int> DeprecatedParamEQ::HandleCentre(int inBand) const
{
    const float gain = mGains[Slot(inBand)];
    return {BandToX(inBand), mTop - static_cast<int>((gain - 1.0f) * float(PlotHeight()))};
}

int DeprecatedParamEQ::HitTestBand(juce::Point<int> inPosition) const
{
    int nearest = -1;
    juce::int64 nearestDistance = kFarthestHit;
    for (int band = 1; band <= kNbBands; ++band)
    {
        if (!IsBandOn(band))
            continue;
        const juce::Point<int> offset = inPosition - HandleCentre(band);
        const juce::int64 distance = juce::int64(offset.x) * offset.x + juce::int64(offset.y) * offset.y;
        if (distance < nearestDistance)
        {
            nearest = band;
            nearestDistance = distance;
        }
    }
    const double radius = double(mPinHeight) * 0.5 * HeightScale();
    const auto threshold = mHasPinImage && mPinHeight > 0 ? static_cast<juce::int64>(radius * radius)
                                                          : juce::int64(3 * mPointSize);
    return nearest > 0 && nearestDistance <= threshold ? nearest : -1;
}

float DeprecatedParamEQ::GainValueAt(int inY) const
{
    const double plot = PlotHeight();
    if (plot <= 0.0)
        return 0.5f;
    return float(std::clamp(1.0 - double(inY - mTop) / plot, 0.0, 1.0));
}

void DeprecatedParamEQ::WriteValue(int inBand, Value inValue, float inNormalized)
{
    if (ControllerOf(inBand, inValue) != nullptr)
        SetNormalizedValue(GetParamIdFromIdx(static_cast<std::uint32_t>(EntryOf(inBand, inValue))), inNormalized,
                           true);
}

void DeprecatedParamEQ::SetBandFromMouse(int inBand, float inFrequency, float inGainOrOffset, bool inRightButton)
{
    if (!inRightButton)
    {
        WriteValue(inBand, kFrequency, inFrequency);
        WriteValue(inBand, kGain, inGainOrOffset);
    }
    else if (HasQ(inBand))
        WriteValue(inBand, kQ, std::clamp(mQAtPress - inGainOrOffset, 0.0f, 1.0f));
}

void DeprecatedParamEQ::ForEachGestureParam(int inBand, bool inBegin)
{
    for (const Value value : {kFrequency, kGain, kQ})
    {
        DeclarativeUI::IParameterController* controller = ControllerOf(inBand, value);
        if (controller == nullptr)
            continue;
        if (inBegin)
            controller->BeginGesture();
        else
            controller->EndGesture();
    }
}

void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const juce::Point<int> position = inEvent.getPosition();
    const int band = HitTestBand(position);
    if (band > 0)
    {
        mSelectedBand = band;
        ForEachGestureParam(band, true);
        mQAtPress = HasQ(band) ? mQs[Slot(band)] : 0.0f;
        const bool right = inEvent.mods.isRightButtonDown();
        SetBandFromMouse(band, std::clamp(XToNorm(position.x, band), 0.0f, 1.0f),
                         right ? 0.0f : GainValueAt(position.y), right);
        ParamChanged(DeclarativeUI::kNoParamId);
    }
    SmartComponent::mouseDown(inEvent);
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mSelectedBand > 0)
    {
        const juce::Point<int> position = inEvent.getPosition();
        const float frequency = std::clamp(XToNorm(position.x, mSelectedBand), 0.0f, 1.0f);
        if (inEvent.mods.isRightButtonDown())
        {
            const double plot = PlotHeight();
            const double moved = std::round(double(inEvent.position.y - inEvent.mouseDownPosition.y));
            const float offset = plot > 0.0 ? float(std::clamp(moved / plot, -1.0, 1.0)) : 0.0f;
            SetBandFromMouse(mSelectedBand, frequency, offset, true);
        }
        else
            SetBandFromMouse(mSelectedBand, frequency, GainValueAt(position.y), false);
        ParamChanged(DeclarativeUI::kNoParamId);
    }
    SmartComponent::mouseDrag(inEvent);
}

// A gesture begun is ended even when the component was disabled meanwhile: the host
// would otherwise keep the parameters touched.
void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mSelectedBand > 0)
    {
        ForEachGestureParam(mSelectedBand, false);
        mSelectedBand = -1;
    }
    if (IsEnabledWithAncestors())
        SmartComponent::mouseUp(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
