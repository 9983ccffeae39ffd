#pragma once

// The definition behind SliderCompositions.h, included only by the files that
// compile one view's compositions.

#include "widgets/sliders/SliderCompositions.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/WithFader.h"
#include "widgets/sliders/WithGhost.h"
#include "widgets/sliders/WithMagnetism.h"
#include "widgets/sliders/WithModulationDisplay.h"
#include "widgets/sliders/WithSecondaryParam.h"

namespace Brevoni::JuceBrevoniLib
{
template <typename View>
void RegisterSliderCompositions(SliderFactory& ioFactory, const std::string& inView)
{
    using SliderFeatures::Create;
    const auto add = [&](const char* inType, SliderFactory::Creator inCreator) {
        ioFactory.Register(inView, inType, inCreator);
    };
    add("", &Create<View>);
    add("fader", &Create<View, WithFader>);
    add("double", &Create<View, WithSecondaryParam>);
    add("modulation", &Create<View, WithModulationDisplay>);
    add("ghost", &Create<View, WithGhost>);
    add("magnetic", &Create<View, WithMagnetism>);
    add("doublemagnetic", &Create<View, WithSecondaryParam, WithMagnetism>);
    add("magneticfader", &Create<View, WithMagnetism, WithFader>);
    add("magneticmodulation", &Create<View, WithMagnetism, WithModulationDisplay>);
    add("doubleandmod", &Create<View, WithModulationDisplay, WithSecondaryParam>);
    add("modfader", &Create<View, WithModulationDisplay, WithFader>);
    add("doublemodfader", &Create<View, WithModulationDisplay, WithFader, WithSecondaryParam>);
}
} // namespace Brevoni::JuceBrevoniLib
