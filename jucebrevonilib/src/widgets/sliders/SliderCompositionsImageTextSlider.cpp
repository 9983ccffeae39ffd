#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/ImageTextSlider.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<ImageTextSlider>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
