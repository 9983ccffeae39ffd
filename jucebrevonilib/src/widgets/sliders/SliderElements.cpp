#include "widgets/sliders/SliderElements.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/KnobMover.h"
#include "widgets/sliders/SliderFactory.h"
#include "widgets/sliders/Slider.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
void RegisterSliderElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    SliderFactory::RegisterElements(ioRegistry);
    Slider::RegisterElements(ioRegistry);
    DoubleSlider::RegisterElements(ioRegistry);
    HoverableSlider::RegisterElements(ioRegistry);
}

void RegisterSliderActions(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("knob-mover", [](DeclarativeUI::ActionCreation& inCreation)
                                          -> DeclarativeUI::ISmartComponentListener* {
        DeclarativeUI::SmartComponent* component = inCreation.mBuilder.GetWidgetFromAttribute(
            inCreation.mElement.first_attribute("component"), "component", inCreation.mElement.name(), true);
        const DeclarativeUI::KnobMoverSettings settings = DeclarativeUI::KnobMover::Create(inCreation.mElement);
        auto mover = std::make_unique<DeclarativeUI::KnobMover>(inCreation.mTitle, component, settings.mTimeMs,
                                                                settings.mStepCount, settings.mType);
        mover->GetComponents(inCreation.mElement, inCreation.mBuilder.GetContext());
        return mover.release();
    });
}
} // namespace Brevoni::JuceBrevoniLib
