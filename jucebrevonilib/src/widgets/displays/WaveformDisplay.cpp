#include "widgets/displays/WaveformDisplay.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/XMLTools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr std::uint8_t kFillAlpha = 38;
// Lines start this far left of the component so that the glow has no end cap.
constexpr float kLeadIn = -100.0f;

double Wrap(double inValue)
{
    return inValue - std::floor(inValue);
}

float Sample(std::int32_t inShape, double inTime, bool inCentred)
{
    switch (inShape)
    {
        case WaveformDisplay::kSine:
            return float(std::sin((inCentred ? kTwoPi : -kTwoPi) * inTime));
        case WaveformDisplay::kTriangle:
        {
            const double c = Wrap(inTime + (inCentred ? 0.0 : 0.5));
            return float(c >= 0.5 ? 3.0 - 4.0 * c : 4.0 * c - 1.0);
        }
        case WaveformDisplay::kRisingSaw:
            return float(2.0 * Wrap(inTime + (inCentred ? 0.5 : 0.0)) - 1.0);
        case WaveformDisplay::kFallingSaw:
            return float(1.0 - 2.0 * Wrap(inTime + (inCentred ? 0.5 : 0.0)));
        default:
            return Wrap(inTime + (inCentred ? 0.0 : 0.5)) >= 0.5 ? -1.0f : 1.0f;
    }
}
} // namespace

DeclarativeUI::SmartComponent* WaveformDisplay::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    auto display
        = std::make_unique<WaveformDisplay>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds, parameters.mNames);
    const XMLNode& element = ioCreation.mElement;
    if (const XMLAttribute* wave = element.first_attribute("wave-color"))
        display->mWaveColour = GetColourFromAttribute(wave, context);
    if (const XMLAttribute* centred = element.first_attribute("centered"))
        display->mCentred = GetBoolAttribute(centred, element.name());
    if (const XMLAttribute* axis = element.first_attribute("axis-color"))
        display->mAxisColour = GetColourFromAttribute(axis, context);
    return display.release();
}

WaveformDisplay::WaveformDisplay(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const ParamIds& inIds, const std::vector<std::string>& inNames)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inIds, this)
{
    if (inIds.size() != inNames.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    for (std::size_t index = 0; index < inIds.size(); ++index)
        mParamNames[inIds[index]] = inNames[index];
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    UpdateChildrenBounds();
}

void WaveformDisplay::ParamChanged(std::uint32_t inId)
{
    const auto named = mParamNames.find(inId);
    if (named != mParamNames.end())
    {
        const float value = GetParameter(inId).GetNormalizedValue();
        if (named->second == "WaveForm")
            mWaveform = std::int32_t(4.0f * value);
        else if (named->second == "Phase")
            mPhase = value;
    }
    repaint();
}

std::vector<float> WaveformDisplay::ComputeSamples() const
{
    if (mWaveform < kSine || mWaveform > kSquare)
        return {};
    const std::int32_t width = std::max(getWidth(), 0);
    std::vector<float> samples(std::size_t(width), 0.0f);
    for (std::int32_t column = 0; column < width; ++column)
        samples[std::size_t(column)]
            = Sample(mWaveform, double(column) / double(width) + double(mPhase), mCentred);
    return samples;
}

void WaveformDisplay::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    const int width = getWidth();
    const int height = getHeight();
    inGraphics.setColour(mAxisColour);
    if (width > 0)
        inGraphics.fillRect(0, height / 2, width, 1);
    if (mCentred && height > 0)
        inGraphics.fillRect(width / 2, 0, 1, height);
    const std::vector<float> samples = ComputeSamples();
    if (samples.empty())
        return;
    float peak = 1.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    const float half = float(height - 10) * 0.5f;
    const auto yOf = [&](float inSample) { return float(int(half + inSample / peak * half) + 5); };
    juce::Path wave;
    wave.startNewSubPath(kLeadIn, float(height));
    wave.lineTo(kLeadIn * 0.5f, yOf(samples.front()));
    for (std::size_t column = 0; column < samples.size(); ++column)
        wave.lineTo(float(column), yOf(samples[column]));
    const float scale = mReferenceHeight > 0 ? float(height) / float(mReferenceHeight) : 1.0f;
    ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, wave, 6.0f * scale, 32.0f * scale, mWaveColour);
    wave.lineTo(float(width), float(height));
    inGraphics.setColour(mWaveColour.withAlpha(kFillAlpha));
    inGraphics.fillPath(wave);
}
} // namespace Brevoni::JuceBrevoniLib
