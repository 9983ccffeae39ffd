#pragma once

// The definition behind SliderCompositions.h, included only by the files that
// compile one view's compositions.

#include "widgets/sliders/SliderCompositions.h"

#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/features/WithCustomResetValue.h"
#include "widgets/sliders/features/WithDiscretization.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithGhost.h"
#include "widgets/sliders/features/WithHighlightedRegion.h"
#include "widgets/sliders/features/WithHideOnDefaultValue.h"
#include "widgets/sliders/features/WithMagnetism.h"
#include "widgets/sliders/features/WithMappedSensitivity.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/features/WithNotifyOnMouseUp.h"
#include "widgets/sliders/features/WithParamConstrainer.h"
#include "widgets/sliders/features/WithSecondaryParam.h"
#include "widgets/sliders/features/WithSwitch.h"
#include "widgets/sliders/features/WithVaryingColor.h"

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
    add("ghostfader", &Create<View, WithGhost, WithFader, WithDiscretization>);
    add("magnetic", &Create<View, WithMagnetism>);
    add("doublemagnetic", &Create<View, WithSecondaryParam, WithMagnetism>);
    add("magneticfader", &Create<View, WithMagnetism, WithFader>);
    add("magneticmodulation", &Create<View, WithMagnetism, WithModulationDisplay>);
    add("hiddenandvarying", &Create<View, WithHideOnDefaultValue, WithVaryingColor>);
    add("mapped_sensitivity", &Create<View, WithMappedSensitivity>);
    add("doubleandmod", &Create<View, WithModulationDisplay, WithSecondaryParam>);
    add("modfader", &Create<View, WithModulationDisplay, WithFader>);
    add("doublemodfader", &Create<View, WithModulationDisplay, WithFader, WithSecondaryParam>);
    add("constrained", &Create<View, WithParamConstrainer>);
    add("customreset", &Create<View, WithCustomResetValue>);
    add("switch", &Create<View, WithSwitch>);
    add("discretized", &Create<View, WithDiscretization>);
    add("highlight", &Create<View, WithHighlightedRegion>);
    add("modulationhighlight", &Create<View, WithModulationDisplay, WithHighlightedRegion>);
    add("magneticmodulationhighlight", &Create<View, WithMagnetism, WithModulationDisplay, WithHighlightedRegion>);
    add("mouseupnotifier", &Create<View, WithNotifyOnMouseUp>);
    add("magneticswitch", &Create<View, WithMagnetism, WithSwitch>);
    add("magneticfaderswitch", &Create<View, WithMagnetism, WithFader, WithSwitch>);
}
} // namespace Brevoni::JuceBrevoniLib
