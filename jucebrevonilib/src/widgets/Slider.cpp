#include "widgets/Slider.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
Slider::Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mAttributes(inAttributes)
{
}

void Slider::ParamChanged(std::uint32_t /*inId*/)
{
    repaint();
}

// A knob with stops snaps the value to the parameter's item first, so that a
// knob of five stops over a parameter of five items stands on the item's stop.
float Slider::ValueToPosition(float inValue)
{
    float position = inValue;
    const std::int32_t stops = mAttributes.mPositions;
    if (stops > 0)
    {
        const std::int32_t items = GetItemCount(DeclarativeUI::kNoParamId);
        const std::int32_t step
            = items > 0 ? std::max(std::min(static_cast<std::int32_t>(float(items) * inValue), items - 1), 0) : 0;
        position = stops > 1 ? float(step) / float(stops - 1) : 0.0f;
    }
    return mAttributes.mReversed ? 1.0f - position : position;
}
} // namespace Brevoni::JuceBrevoniLib
