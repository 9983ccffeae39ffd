#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/SliderViews.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<SlidingKnob>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
