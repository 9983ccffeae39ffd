#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A parameter shown as the hand of a round clock, with a trail of its last positions
// fading behind it.
class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kTrailLength = 16;

    // Adds the creator of "liveclock".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    LiveClock(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              std::uint32_t inParamId);

    // Radians clockwise from 12 o'clock, newest first.
    const std::deque<float>& GetAngles() const { return mAngles; }

    void ParamChanged(std::uint32_t inId) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void PaintTrail(juce::Graphics& inGraphics, float inInset) const;

    std::deque<float> mAngles;
};
} // namespace Brevoni::JuceBrevoniLib
