#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The transfer curve of a soft clipper over four panels: a tanh curve that steepens
// as its parameter drives it harder.
class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kGap = 3.0f;

    // Adds the creator of "distortion-screen".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The drive for a normalised value: 1 at 0 rising to 6 at 1, interpolated in
    // tenths; values beyond either end take that end's drive.
    static float GetDrive(float inValue);

    DistortionScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId);

    // The panels' gaps and the curve's thickness, in pixels.
    float GetGap() const { return mGap; }

    void ParamChanged(std::uint32_t inId) override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    float mGap = kGap;
    float mValue;
};
} // namespace Brevoni::JuceBrevoniLib
