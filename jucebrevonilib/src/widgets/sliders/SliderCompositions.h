#pragma once

#include "widgets/sliders/SliderFactory.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class ISlider;
class SoftBar;
class SoftKnob;
class SoftImageKnob;
class SlidingKnob;
class ImageSlider;
class TextSlider;
class ImageTextSlider;

// Registers the view's compositions of the features that exist, one per type key.
// Each view's are compiled on their own (SliderCompositions<View>.cpp), as the
// compositions are many and large.
template <typename View>
void RegisterSliderCompositions(SliderFactory& ioFactory, const std::string& inView);

extern template void RegisterSliderCompositions<ISlider>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<SoftBar>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<SoftKnob>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<SoftImageKnob>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<SlidingKnob>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<ImageSlider>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<TextSlider>(SliderFactory&, const std::string&);
extern template void RegisterSliderCompositions<ImageTextSlider>(SliderFactory&, const std::string&);
} // namespace Brevoni::JuceBrevoniLib
