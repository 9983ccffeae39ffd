#include "widgets/displays/DistortionScreen.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <array>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<float, 11> kDrives{1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};
}

void DistortionScreen::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("distortion-screen",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const DeclarativeUI::ParametersAttributes parameters
                                = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle,
                                                                         ioCreation.mBuilder.GetContext());
                            return new DistortionScreen(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
                        });
}

float DistortionScreen::GetDrive(float inValue)
{
    if (inValue >= 1.0f)
        return kDrives.back();
    if (!(inValue >= 0.0f))
        return kDrives.front();
    const float tenths = 10.0f * inValue;
    const auto index = std::size_t(tenths);
    const float fraction = tenths - float(index);
    return (1.0f - fraction) * kDrives[index] + fraction * kDrives[index + 1];
}

DistortionScreen::DistortionScreen(const std::string& inName,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this),
      mValue(GetParameter(inParamId).GetNormalizedValue())
{
    repaint();
}

void DistortionScreen::ParamChanged(std::uint32_t /*inId*/)
{
    mValue = GetParameter(DeclarativeUI::kNoParamId).GetNormalizedValue();
    repaint();
}

// The screen has no children to place; only its lines follow the view's scale.
void DistortionScreen::UpdateChildrenBounds()
{
    if (GetViewImageCache() != nullptr)
        mGap = kGap * float(GetScale());
}

void DistortionScreen::PaintComponent(juce::Graphics& inGraphics)
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float panelWidth = (width - mGap) / 2.0f;
    const float panelHeight = (height - mGap) / 2.0f;
    const float right = width / 2.0f + mGap / 2.0f;
    const float lower = height / 2.0f + mGap / 2.0f;
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(0.0f, 0.0f, panelWidth, panelHeight);
    inGraphics.fillRect(right, 0.0f, panelWidth, panelHeight);
    inGraphics.fillRect(right, lower, panelWidth, panelHeight);
    inGraphics.fillRect(0.0f, lower, panelWidth, panelHeight);

    const float drive = GetDrive(mValue);
    const float span = (height - std::trunc(mGap)) * 0.5f;
    juce::Path curve;
    for (int x = 0; x < getWidth(); ++x)
    {
        const float y = (std::tanh((1.0f - 2.0f * float(x) / width) * drive) + 1.0f) * span + mGap;
        if (x == 0)
            curve.startNewSubPath(0.0f, y);
        else
            curve.lineTo(float(x), y);
    }
    if (curve.isEmpty() || inGraphics.getClipBounds().isEmpty())
        return;
    juce::Path outline;
    juce::PathStrokeType(mGap, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(outline, curve, {}, inGraphics.getInternalContext().getPhysicalPixelScaleFactor());
    inGraphics.setColour(mForegroundColour);
    inGraphics.fillPath(outline);
}
} // namespace Brevoni::JuceBrevoniLib
