#include "widgets/sliders/SliderCompositionsImpl.h"

#include "widgets/sliders/ISlider.h"

namespace Brevoni::JuceBrevoniLib
{
template void RegisterSliderCompositions<ISlider>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
