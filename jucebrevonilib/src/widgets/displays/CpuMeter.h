#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A row of bars showing a parameter in tenths: level n lights n + 1 bars.
class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    CpuMeter(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             std::uint32_t inParamId);

    void ParamChanged(std::uint32_t inId) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    std::int32_t GetLevel() const { return mLevel; }

private:
    std::int32_t mLevel = 0;
};
} // namespace Brevoni::JuceBrevoniLib
