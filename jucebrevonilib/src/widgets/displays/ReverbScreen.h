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

// A room drawn in perspective: its size follows the first parameter and how solidly
// it is filled the second.
class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Room
    {
        juce::Rectangle<int> mBack;
        juce::Rectangle<int> mFront;
    };

    // Adds the creator of "reverb-screen".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The back and front walls for a size value in -1 ... 1.
    static Room ComputeRoom(int inWidth, int inHeight, float inSize);

    ReverbScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inParamIds, juce::Colour inColour);

    float GetSizeValue() const { return mSize; }
    float GetFillValue() const { return mFill; }

    void ParamChanged(std::uint32_t inId) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void ReadValues();

    float mSize = 0.0f;
    float mFill = 0.0f;
    juce::Colour mColour;
};
} // namespace Brevoni::JuceBrevoniLib
