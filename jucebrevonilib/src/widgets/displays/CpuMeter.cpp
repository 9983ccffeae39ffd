#include "widgets/displays/CpuMeter.h"

#include "DeclarativeUI/smart/IParameterController.h"

namespace Brevoni::JuceBrevoniLib
{
CpuMeter::CpuMeter(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this)
{
}

void CpuMeter::ParamChanged(std::uint32_t /*inId*/)
{
    const auto level = static_cast<std::int32_t>(GetParameter(DeclarativeUI::kNoParamId).GetValue() * 10.0f + 0.5f);
    if (level == mLevel)
        return;
    mLevel = level;
    repaint();
}

// Bars of width b with gaps of width b, b being a thirtieth of the inner width.
void CpuMeter::PaintComponent(juce::Graphics& inGraphics)
{
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(getLocalBounds());
    const int bar = (getWidth() - 3) / 30;
    inGraphics.setColour(mForegroundColour);
    for (int index = 0; index <= mLevel; ++index)
        inGraphics.fillRect(bar + 1 + 2 * bar * index, bar + 1, bar, getHeight() - 2 * bar - 2);
}
} // namespace Brevoni::JuceBrevoniLib
