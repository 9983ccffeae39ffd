#include "widgets/eq/ParamEQEditor.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/editing/PlainAttributes.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<double, 11> kBreakpoints{20.0,
                                              130.10499572753906,
                                              319.80999755859375,
                                              661.677001953125,
                                              1204.197021484375,
                                              2018.0,
                                              3242.05810546875,
                                              5129.89599609375,
                                              8095.80078125,
                                              12761.0263671875,
                                              20000.0};
constexpr std::array<double, 19> kGainFactors{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                              2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
constexpr std::array<double, 6> kQFactors{1.0, 2.0, 4.0, 8.0, 16.0, 20.0};
constexpr double kMinFrequency = 12.0;
constexpr double kMaxFrequency = 20000.0;
// Every logarithmic mapping spans 12 Hz times this integer quotient of 20000 by 12.
constexpr double kRatio = 1666.0;
constexpr double kDbRange = 30.0;
constexpr double kPiOverRate = 7.123792734561627e-05;
constexpr double kTwoPiOverRate = 0.00014247585730565955;
constexpr int kLeft = 0;
constexpr int kBottom = 0;
constexpr int kRight = 1;
constexpr int kTop = 1;
constexpr float kDbFontHeight = 8.0f;
// Values of unbound entries: band frequency, gain and active of the shelves, and of the peaks.
constexpr float kUnboundFrequency[ParamEQ::kNbBands] = {0.0f, 0.5f, 0.5f, 0.5f, 0.7f};
constexpr float kUnboundGain[ParamEQ::kNbBands] = {0.6f, 0.5f, 0.5f, 0.5f, 0.6f};

template <std::size_t Size>
double Interpolate(const std::array<double, Size>& inTable, double inPosition)
{
    const auto index = static_cast<std::size_t>(inPosition);
    const double fraction = inPosition - double(index);
    return inTable[index] + (inTable[index + 1] - inTable[index]) * fraction;
}

double NormalizedToFrequency(double inValue)
{
    if (inValue >= 1.0)
        return kMaxFrequency;
    if (inValue < 0.0)
        return kBreakpoints.front();
    return Interpolate(kBreakpoints, 10.0 * inValue);
}

double GainFactor(double inValue)
{
    if (inValue >= 1.0)
        return kGainFactors.back();
    if (inValue < 0.0)
        return kGainFactors.front();
    return Interpolate(kGainFactors, 18.0 * inValue);
}

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                          const std::string& inName)
{
    // Every band value is read by its position in the list.
    if (inIds.size() < ParamEQ::kNbBandIds)
        BREVONI_THROW(inName + ": param-eq needs " + std::to_string(ParamEQ::kNbBandIds) + " parameters, "
                      + std::to_string(inIds.size()) + " given");
    return inIds;
}

std::array<double, 3> Shelf(double inGain, double inK, bool inHigh)
{
    const double root = std::sqrt(2.0 * inGain);
    const double squared = inK * inK;
    if (inHigh)
        return {inGain + root * inK + squared, 2.0 * (squared - inGain), inGain - root * inK + squared};
    return {1.0 + root * inK + inGain * squared, 2.0 * (inGain * squared - 1.0), 1.0 - root * inK + inGain * squared};
}

std::array<double, 3> Peak(double inBandwidth, double inK)
{
    const double squared = inK * inK;
    return {1.0 + inBandwidth * inK + squared, 2.0 * (squared - 1.0), 1.0 - inBandwidth * inK + squared};
}
} // namespace

// ---- Creation ----

ParamEQAttributes ParamEQ::GetParamEQAttribute(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    ParamEQAttributes read;
    read.mColour = GetColourAttributeOrDefault("color", &inElement, style, read.mColour, inContext);
    read.mPointSize = ReadPlainInt("point-size", inElement, style, read.mPointSize);
    read.mDbLines = ReadPlainInt("dB-lines", inElement, style, read.mDbLines);
    read.mFreqLines = ReadPlainInt("freq-lines", inElement, style, read.mFreqLines);
    read.mDrawGrid = ReadOneFlag("draw-grid", inElement, style, read.mDrawGrid);
    read.mDrawGlow = ReadOneFlag("draw-glow", inElement, style, read.mDrawGlow);
    read.mInvertedQ = ReadOneFlag("inverted-q", inElement, style, read.mInvertedQ);
    read.mPinImage = GetStringAttributeOrDefault("pin-image", &inElement, style, "", inContext.mStringConstants);
    std::string resolved;
    if (!read.mPinImage.empty()
        && !BrevoniImageManager::GetInstance()->FindImageFile(read.mPinImage, resolved, false, false))
        BREVONI_THROW("Can't find image " + read.mPinImage + " for param-eq ");
    return read;
}

DeclarativeUI::SmartComponent* ParamEQ::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    auto equaliser = std::make_unique<ParamEQ>(ioCreation.mTitle, GetParamEQAttribute(ioCreation.mElement, context),
                                               &ioCreation.mBuilder, parameters.mIds);
    ParamTooltipManager::RegisterBoundWidget(context, *equaliser, *equaliser, parameters);
    return equaliser.release();
}

ParamEQ::ParamEQ(const std::string& inName, const ParamEQAttributes& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inIds, inName), this), mIds(inIds),
      mColour(inAttributes.mColour), mPointSize(inAttributes.mPointSize), mDbLines(inAttributes.mDbLines),
      mFreqLines(inAttributes.mFreqLines), mDrawGrid(inAttributes.mDrawGrid), mDrawGlow(inAttributes.mDrawGlow),
      mInvertedQ(inAttributes.mInvertedQ)
{
    if (mFreqLines < 1)
        throw std::runtime_error("mNumGridLines must be greater than 0. "
                                 + std::filesystem::path(__FILE__).filename().string());
    for (int band = 0; band < kNbBands; ++band)
    {
        Band& values = mBands[static_cast<std::size_t>(band)];
        values.mFrequency = kUnboundFrequency[band];
        values.mGain = kUnboundGain[band];
        if (band == 0)
        {
            values.mRangeMin = float(kBreakpoints.front());
            values.mRangeMax = float(kMaxFrequency);
        }
        // A frequency parameter with a range of its own in Hz spreads it over the axis.
        if (const DeclarativeUI::IParameterController* frequency = ControllerOf(band, kFrequency))
        {
            const MappingTools::Mapping& mapping = frequency->GetMapping();
            if (mapping.GetMin() != 0.0f || mapping.GetMax() != 1.0f)
            {
                values.mRangeMin = mapping.GetMin();
                values.mRangeMax = mapping.GetMax();
            }
        }
    }
    const int side = static_cast<int>(float(mPointSize) * Scale());
    for (int band = 0; band < kNbBands; ++band)
    {
        auto* point = new DraggablePoint("Point " + std::to_string(band), this, band, {0, 0});
        point->setBounds(point->getX(), point->getY(), side, side);
        point->mColour = mColour;
        point->setVisible(true);
        addChildComponent(point, -1);
        AddChild(point);
        point->SetPosition(100, 100);
        mPoints[static_cast<std::size_t>(band)] = point;
    }
    if (mIds.size() > kNbBandIds && GetController(kNbBandIds) != nullptr)
        mSelectedBandEntry = static_cast<int>(kNbBandIds);
    if (!inAttributes.mPinImage.empty())
        AddImage("pin-image", inAttributes.mPinImage, true);
    mGridColour = mColour.withAlpha(juce::uint8(0x33));
    ParamChanged(DeclarativeUI::kNoParamId);
}

ParamEQ::~ParamEQ()
{
    mGestures.CloseAll();
}

// ---- Values ----

int ParamEQ::EntryOf(int inBand, Value inValue)
{
    if (inBand == 0)
        return inValue == kQ ? -1 : (inValue == kActive ? 2 : int(inValue));
    if (inBand == kNbBands - 1)
        return inValue == kQ ? -1 : (inValue == kActive ? 17 : 15 + int(inValue));
    return 4 * inBand - 1 + int(inValue);
}

DeclarativeUI::IParameterController* ParamEQ::ControllerOf(int inBand, Value inValue)
{
    const int entry = EntryOf(inBand, inValue);
    return entry >= 0 ? GetController(static_cast<std::size_t>(entry)) : nullptr;
}

void ParamEQ::UpdateBand(int inBand)
{
    Band& band = mBands[static_cast<std::size_t>(inBand)];
    const auto read = [this, inBand](Value inValue, float& ioValue) {
        if (const DeclarativeUI::IParameterController* controller = ControllerOf(inBand, inValue))
            ioValue = controller->GetNormalizedValue();
    };
    read(kFrequency, band.mFrequency);
    read(kGain, band.mGain);
    read(kQ, band.mQ);
    float active = float(band.mActive);
    read(kActive, active);
    band.mActive = static_cast<int>(std::ceil(active));
    const int x = FrequencyToX(BandFrequency(inBand, band.mFrequency));
    const int y = kTop + static_cast<int>((1.0 - double(band.mGain)) * DrawnHeight());
    Point(inBand).SetPosition(x, y);
    Point(inBand).setVisible(band.mActive != 0);
}

double ParamEQ::BandFrequency(int inBand, float inValue) const
{
    const Band& band = mBands[static_cast<std::size_t>(inBand)];
    const double frequency = NormalizedToFrequency(inValue);
    if (band.mRangeMin < 0.0f || band.mRangeMax <= band.mRangeMin)
        return frequency;
    const double t = std::clamp((frequency - kBreakpoints.front()) / (kMaxFrequency - kBreakpoints.front()), 0.0, 1.0);
    return band.mRangeMin + t * double(band.mRangeMax - band.mRangeMin);
}

float ParamEQ::XToNormalizedFrequency(int inX, int inBand) const
{
    const double width = DrawnWidth();
    if (width <= 0.0)
        return 0.0f;
    double frequency = kMinFrequency * std::pow(10.0, std::log10(kRatio) * double(inX - kLeft) / width);
    const Band& band = mBands[static_cast<std::size_t>(inBand)];
    if (band.mRangeMin >= 0.0f && band.mRangeMax > band.mRangeMin)
    {
        const double t = std::clamp((frequency - band.mRangeMin) / double(band.mRangeMax - band.mRangeMin), 0.0, 1.0);
        frequency = kBreakpoints.front() + t * (kMaxFrequency - kBreakpoints.front());
    }
    int index = -1;
    for (int candidate = 0; candidate < int(kBreakpoints.size()); ++candidate)
        if (kBreakpoints[static_cast<std::size_t>(candidate)] <= frequency)
            index = candidate;
    if (index < 0)
        return 0.0f;
    if (index == int(kBreakpoints.size()) - 1)
        return 1.0f;
    const auto at = static_cast<std::size_t>(index);
    return float((double(index) + (frequency - kBreakpoints[at]) / (kBreakpoints[at + 1] - kBreakpoints[at])) / 10.0);
}

double ParamEQ::QFactor(float inValue) const
{
    const double value = mInvertedQ ? 1.0 - double(inValue) : double(inValue);
    if (value >= 1.0)
        return kQFactors.back();
    if (value < 0.0)
        return kQFactors.front();
    return Interpolate(kQFactors, 5.0 * value);
}

// ---- Response ----

void ParamEQ::ComputeCoefficients()
{
    // Widens the peaks so that their bandwidth reads the same on this axis as on the
    // parameter's breakpoint axis.
    static const double sCorrection = std::pow(2.0, 1.0 - std::log10(kRatio) / std::log10(1000.0));
    for (int index = 0; index < kNbBands; ++index)
    {
        Band& band = mBands[static_cast<std::size_t>(index)];
        const double k = std::tan(BandFrequency(index, band.mFrequency) * kPiOverRate);
        const double gain = double(float(GainFactor(band.mGain)));
        const double level = 20.0 * std::log10(gain);
        const std::array<double, 3> flat = Shelf(1.0, k, false);
        if (index == 0)
        {
            band.mNumerator = level > 0.0 ? Shelf(gain, k, false) : flat;
            band.mDenominator = level > 0.0 ? flat : Shelf(1.0 / gain, k, false);
        }
        else if (index == kNbBands - 1)
        {
            band.mNumerator = level >= 0.0 ? Shelf(gain, k, true) : flat;
            band.mDenominator = level >= 0.0 ? flat : Shelf(1.0 / gain, k, true);
        }
        else
        {
            const double bandwidth = 1.0 / (QFactor(band.mQ) * sCorrection);
            band.mNumerator = Peak(level > 0.0 ? gain * bandwidth : bandwidth, k);
            band.mDenominator = Peak(level > 0.0 ? bandwidth : bandwidth / gain, k);
        }
    }
}

double ParamEQ::BandMagnitude(const Band& inBand, double inFrequency) const
{
    const double omega = inFrequency * kTwoPiOverRate;
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * omega);
    const auto evaluate = [&](const std::array<double, 3>& inCoefficients) {
        return std::abs(inCoefficients[0] + inCoefficients[1] * z1 + inCoefficients[2] * z2);
    };
    return evaluate(inBand.mNumerator) / evaluate(inBand.mDenominator);
}

double ParamEQ::LevelAt(double inFrequency) const
{
    double magnitude = 1.0;
    for (const Band& band : mBands)
        if (band.mActive != 0)
            magnitude *= BandMagnitude(band, inFrequency);
    return 20.0 * std::log10(magnitude);
}

bool ParamEQ::IsFlat() const
{
    return std::all_of(mBands.begin(), mBands.end(),
                       [](const Band& inBand) { return inBand.mActive == 0 || inBand.mGain == 0.5f; });
}

double ParamEQ::DrawnWidth() const
{
    return double(getWidth() - kLeft - kRight);
}

double ParamEQ::DrawnHeight() const
{
    return double(getHeight() - kBottom - kTop);
}

int ParamEQ::FrequencyToX(double inFrequency) const
{
    return kLeft + static_cast<int>(std::floor(DrawnWidth() * std::log(inFrequency / kMinFrequency) / std::log(kRatio)));
}

double ParamEQ::LevelToY(double inLevel) const
{
    const double height = DrawnHeight();
    const double y = double(getHeight() - kBottom) - (kDbRange + inLevel) * (height / (2.0 * kDbRange));
    return std::clamp(y, double(kTop), double(kTop) + std::max(0.0, height));
}

void ParamEQ::ComputeResponseCurve()
{
    mCurvePath.clear();
    mFillPath.clear();
    mColumnLevels.clear();
    const double width = DrawnWidth();
    const double middle = DrawnHeight() / 2.0;
    if (width <= 0.0)
        return;
    const bool flat = IsFlat();
    const double flatLevel = LevelAt(kMinFrequency);
    mCurvePath.startNewSubPath(float(kLeft), float(LevelToY(flatLevel)));
    mFillPath.startNewSubPath(0.0f, float(middle));
    const double end = double(FrequencyToX(kMaxFrequency)) - 0.5;
    std::vector<double> columns;
    for (int x = kLeft + 1; double(x) < end; ++x)
    {
        const double frequency = kMinFrequency * std::pow(10.0, double(x - kLeft) * std::log10(kRatio) / width);
        mColumnLevels.push_back(flat ? flatLevel : LevelAt(frequency));
        columns.push_back(LevelToY(mColumnLevels.back()));
    }
    std::vector<double> smoothed(columns);
    const std::size_t count = columns.size();
    for (std::size_t index = 0; !flat && index < count; ++index)
    {
        const std::size_t reach = std::min<std::size_t>({2, index, count - 1 - index});
        double sum = 0.0;
        for (std::size_t at = index - reach; at <= index + reach; ++at)
            sum += columns[at];
        smoothed[index] = sum / double(2 * reach + 1);
    }
    if (count > 0)
        mFillPath.lineTo(0.0f, float(smoothed.front()));
    for (std::size_t index = 0; index < count; ++index)
    {
        const juce::Point<float> point(float(kLeft + 1 + int(index)), float(smoothed[index]));
        mCurvePath.lineTo(point);
        mFillPath.lineTo(point);
    }
    if (count > 0)
        mFillPath.lineTo(float(getWidth()), float(smoothed.back()));
    mFillPath.lineTo(float(getWidth()), float(middle));
    mFillPath.closeSubPath();
}

void ParamEQ::ParamChanged(std::uint32_t inId)
{
    if (inId != DeclarativeUI::kNoParamId && mSelectedBandEntry >= 0 && inId == mIds[kNbBandIds])
    {
        SelectBand(static_cast<std::size_t>(GetController(kNbBandIds)->GetDiscreteIndex()), false);
        return;
    }
    for (int band = 0; band < kNbBands; ++band)
        UpdateBand(band);
    ComputeCoefficients();
    ComputeResponseCurve();
    repaint();
}

// ---- Selection and gestures ----

void ParamEQ::SelectBand(std::size_t inBand, bool /*inUnused*/)
{
    if (mSelectedBandEntry < 0 || inBand >= std::size_t(kNbBands))
        return;
    if (mSelectedBand < std::size_t(kNbBands))
    {
        DraggablePoint& previous = *mPoints[mSelectedBand];
        if (previous.mCircled)
        {
            previous.mCircled = false;
            previous.repaint();
        }
    }
    mSelectedBand = inBand;
    DraggablePoint& selected = *mPoints[inBand];
    if (!selected.mCircled)
    {
        selected.mCircled = true;
        selected.repaint();
    }
    GetController(kNbBandIds)->SetNormalizedValue(float(inBand) * 0.25f, false);
}

void ParamEQ::Write(int inBand, Value inValue, float inNormalized)
{
    DeclarativeUI::IParameterController* controller = ControllerOf(inBand, inValue);
    if (controller == nullptr)
        return;
    mGestures.Open(*controller);
    controller->SetNormalizedValue(inNormalized, true);
}

void ParamEQ::OnPointMouseDown(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                               const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex < 0 || inIndex >= kNbBands)
        return;
    SelectBand(static_cast<std::size_t>(inIndex), false);
    if (inIndex >= 1 && inIndex <= 3)
        mQAtPress = mBands[static_cast<std::size_t>(inIndex)].mQ;
}

void ParamEQ::OnPointDragged(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                             const juce::MouseEvent& inEvent)
{
    if (inIndex < 0 || inIndex >= kNbBands)
        return;
    const double height = DrawnHeight();
    if (!inEvent.mods.isRightButtonDown())
    {
        Write(inIndex, kFrequency, std::clamp(XToNormalizedFrequency(inCentre.x, inIndex), 0.0f, 1.0f));
        const double gain = height > 0.0 ? 1.0 - double(inCentre.y - kTop) / height : 0.5;
        Write(inIndex, kGain, float(std::clamp(gain, 0.0, 1.0)));
    }
    else if (inIndex >= 1 && inIndex <= 3 && height > 0.0)
    {
        // Upwards raises the Q.
        const double moved = std::round(double(inEvent.position.y - inEvent.mouseDownPosition.y));
        const double delta = std::clamp(moved / height, -1.0, 1.0);
        Write(inIndex, kQ, float(std::clamp(double(mQAtPress) - delta, 0.0, 1.0)));
    }
    ParamChanged(DeclarativeUI::kNoParamId);
}

void ParamEQ::OnPointMouseUp(DraggablePoint* /*inPoint*/, int /*inIndex*/, juce::Point<int> /*inCentre*/,
                             const juce::MouseEvent& /*inEvent*/)
{
    mGestures.CloseAll();
}

void ParamEQ::OnPointDoubleClick(DraggablePoint* /*inPoint*/, int inIndex, const juce::MouseEvent& inEvent)
{
    if (inIndex < 0 || inIndex >= kNbBands || inEvent.mods.isRightButtonDown())
        return;
    Write(inIndex, kGain, 0.5f);
    mGestures.CloseAll();
}

// ---- Layout ----

float ParamEQ::Scale() const
{
    return mViewImageCache != nullptr ? float(mViewImageCache->GetScale()) : 1.0f;
}

void ParamEQ::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
}

void ParamEQ::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int side = static_cast<int>(float(mPointSize) * Scale());
    for (DraggablePoint* point : mPoints)
        point->setBounds(point->getX(), point->getY(), side, side);
    ParamChanged(DeclarativeUI::kNoParamId);
}

// ---- Painting ----

std::vector<ParamEQ::GridMark> ParamEQ::FrequencyGrid() const
{
    std::vector<GridMark> marks;
    for (int line = 0; line <= mFreqLines; ++line)
    {
        const double frequency
            = kMinFrequency * std::pow(10.0, double(line) * std::log10(kRatio) / double(mFreqLines));
        const float x = float(FrequencyToX(frequency));
        if (line == 0)
            marks.push_back({x, FormatFrequencyLabel(float(frequency)) + "Hz", false});
        else if (line < mFreqLines)
            marks.push_back({x, FormatFrequencyLabel(float(frequency)), true});
        else
            marks.push_back({x, FormatFrequencyLabel(float(kMaxFrequency)), false});
    }
    return marks;
}

std::vector<ParamEQ::GridMark> ParamEQ::DbGrid() const
{
    std::vector<GridMark> marks;
    if (mDbLines < 1)
        return marks;
    const double height = DrawnHeight();
    for (int line = -mDbLines; line <= mDbLines; ++line)
    {
        const double level = double(line) * kDbRange / double(mDbLines);
        const double y = double(getHeight() - kBottom) - (kDbRange + level) * (height / (2.0 * kDbRange));
        marks.push_back({float(std::floor(y)), FormatFrequencyLabel(float(level)) + " db",
                         line > -mDbLines && line < mDbLines});
    }
    return marks;
}

std::string ParamEQ::FormatFrequencyLabel(float inValue)
{
    double value = double(inValue);
    std::string suffix;
    if (value >= 1000.0)
    {
        value /= 1000.0;
        suffix = "K";
    }
    const auto tenths = static_cast<long long>(std::floor(value * 10.0));
    const long long magnitude = std::llabs(tenths);
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
    if (magnitude % 10 != 0)
        text += "." + std::to_string(magnitude % 10);
    return text + suffix;
}

void ParamEQ::DrawDashedLine(juce::Graphics& inGraphics, juce::Line<float> inLine) const
{
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    const float dashes[] = {5.0f * scale, 2.0f * scale};
    inGraphics.drawDashedLine(inLine, dashes, 2, scale);
}

void ParamEQ::PaintFrequencyGrid(juce::Graphics& inGraphics) const
{
    const juce::Font font = inGraphics.getCurrentFont();
    const float fontHeight = font.getHeight();
    const float bottom = float(getHeight() - kBottom);
    inGraphics.setColour(mGridColour);
    const std::vector<GridMark> marks = FrequencyGrid();
    for (std::size_t index = 0; index < marks.size(); ++index)
    {
        const GridMark& mark = marks[index];
        const juce::String label(mark.mLabel);
        const float width = mFont.getStringWidthFloat(label);
        float left = mark.mPosition - width / 2.0f;
        float boxWidth = width;
        if (mark.mLine)
        {
            DrawDashedLine(inGraphics, {mark.mPosition, float(kTop), mark.mPosition, bottom});
            left -= 3.0f;
        }
        else if (index + 1 == marks.size())
        {
            left -= 12.0f;
            boxWidth += float(kRight);
        }
        inGraphics.drawText(label, juce::Rectangle<float>(left, bottom - fontHeight, boxWidth, fontHeight),
                            juce::Justification::centred, false);
    }
}

void ParamEQ::PaintDbGrid(juce::Graphics& inGraphics) const
{
    const float end = float(std::trunc(double(FrequencyToX(kMaxFrequency)) - 0.5));
    inGraphics.setFont(inGraphics.getCurrentFont().withHeight(kDbFontHeight));
    const std::vector<GridMark> marks = DbGrid();
    for (std::size_t index = 0; index < marks.size(); ++index)
    {
        const GridMark& mark = marks[index];
        inGraphics.setColour(mGridColour);
        // The 0 dB line sits in the middle of the marks.
        if (index == std::size_t(mDbLines))
            inGraphics.drawHorizontalLine(int(mark.mPosition), float(kLeft), end);
        else if (mark.mLine)
            DrawDashedLine(inGraphics, {float(kLeft), mark.mPosition, end, mark.mPosition});
        // With no left margin the label boxes are empty.
        const juce::Rectangle<float> box(0.0f, mark.mPosition - 4.0f, float(kLeft - 4), kDbFontHeight);
        if (!box.isEmpty())
        {
            inGraphics.setColour(mColour);
            inGraphics.drawText(juce::String(mark.mLabel), box, juce::Justification::centred, false);
        }
    }
}

void ParamEQ::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (mDrawGrid)
    {
        PaintFrequencyGrid(inGraphics);
        PaintDbGrid(inGraphics);
    }
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    if (mDrawGlow)
        ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, mCurvePath, 3.0f * scale, 30.0f * scale, mColour);
    else
    {
        inGraphics.setColour(mColour);
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(3.0f * scale));
    }
    if (!inGraphics.isClipEmpty() && !mFillPath.isEmpty())
    {
        const int alpha = std::min(255, int(std::lround(float(mColour.getAlpha()) * 0.2f)));
        inGraphics.setColour(mColour.withAlpha(juce::uint8(alpha)));
        inGraphics.fillPath(mFillPath);
    }
}
} // namespace Brevoni::JuceBrevoniLib
