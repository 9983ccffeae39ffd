#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/ImageSlider.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<ImageSlider>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
