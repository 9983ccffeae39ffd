#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A container of exactly one child that draws a glow and a thin outline around the
// child's rectangle, rounded where the child's look rounds it ("glower"). The glow
// radius is pixels at load height and follows the height afterwards. Message thread
// only.
class Glower : public DeclarativeUI::SmartComponent
{
public:
    Glower(const std::string& inTitle, float inGlowRadius, juce::Colour inColour);
    ~Glower() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    float GetGlowRadiusInPixels() const { return static_cast<float>(getHeight()) * mGlowRadius; }
    // The outline around the child, in this component's coordinates.
    juce::Path GetChildOutline() const;

    // Throws CException unless there is exactly one child.
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    float mGlowRadius;
    juce::Colour mColour;
};
} // namespace Brevoni::JuceBrevoniLib
