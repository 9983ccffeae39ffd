#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/TextSlider.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<TextSlider>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
