#include "widgets/displays/Spinner.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <cmath>
#include <functional>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateSpinner(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLAttribute* period = element.first_attribute("period");
    ThrowIfAttributeMissing(period, __FILE__, __LINE__, "period", ioCreation.mTitle);
    auto spinner = std::make_unique<Spinner>(
        ioCreation.mTitle, ArithmeticExpression::evaluate(std::string(period->value(), period->value_size()),
                                                          context.mNumericConstants));
    if (const XMLAttribute* spinning = element.first_attribute("spinning"))
        spinner->SetSpinning(GetBoolAttribute(spinning, element.name()));
    return spinner.release();
}
} // namespace

Spinner::Spinner(const std::string& inTitle, double inPeriodSeconds)
    : SmartComponent(inTitle),
      mStep(static_cast<float>(2.0 * juce::MathConstants<double>::pi * kTickMs / (inPeriodSeconds * 1000.0)))
{
    // The step divides by the period.
    if (!(inPeriodSeconds > 0.0))
        BREVONI_THROW(inTitle + ": the spinner's period must be above 0, not " + std::to_string(inPeriodSeconds));
    RegisterSlot<void(int)>("SetSpinning", [this](int inSpinning) { SetSpinning(inSpinning != 0); });
}

Spinner::~Spinner()
{
    stopTimer();
}

void Spinner::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("spinner", CreateSpinner);
}

void Spinner::SetSpinning(bool inSpinning)
{
    mSpinning = inSpinning;
    if (!mSpinning)
    {
        stopTimer();
        mRotation = 0.0f;
        repaint();
    }
    else if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mSpinning && isVisible())
        startTimer(kTickMs);
    else
        stopTimer();
}

void Spinner::OnTimer()
{
    mRotation = static_cast<float>(
        std::fmod(static_cast<double>(mRotation) + mStep, 2.0 * juce::MathConstants<double>::pi));
    repaint();
}

void Spinner::PaintComponent(juce::Graphics& inGraphics)
{
    juce::Graphics::ScopedSaveState saved(inGraphics);
    inGraphics.addTransform(juce::AffineTransform::rotation(mRotation, static_cast<float>(getWidth()) * 0.5f,
                                                            static_cast<float>(getHeight()) * 0.5f));
    SmartComponent::PaintComponent(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib
