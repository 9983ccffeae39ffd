#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/SoftImageKnob.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<SoftImageKnob>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
