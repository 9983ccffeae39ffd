#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/SoftKnob.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<SoftKnob>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
