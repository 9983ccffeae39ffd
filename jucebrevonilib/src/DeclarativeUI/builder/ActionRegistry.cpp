#include "DeclarativeUI/builder/ActionRegistry.h"

#include "DeclarativeUI/layouts/AnimatedLayout.h"
#include "DeclarativeUI/layouts/Animation.h"
#include "DeclarativeUI/layouts/ComponentAnimator.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/layouts/FunctionGenerator.h"
#include "DeclarativeUI/layouts/Layout.h"
#include "DeclarativeUI/layouts/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ActionRegistry& ActionRegistry::GetInstance()
{
    static ActionRegistry sRegistry;
    return sRegistry;
}

ActionRegistry::ActionRegistry()
{
    Register("layout", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return new Layout(inCreation.mTitle,
                          Layout::GetLayoutAttribute(&inCreation.mElement, inCreation.mBuilder.GetContext()));
    });
    Register("animated-layout", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return AnimatedLayout::Create(&inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext())
            .release();
    });
    Register("animation", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        // The component is looked up on the element itself, never on its style.
        SmartComponent* component = inCreation.mBuilder.GetWidgetFromAttribute(
            inCreation.mElement.first_attribute("component"), "component", inCreation.mElement.name(), true);
        return Animation::Create(inCreation.mElement, inCreation.mTitle, component, inCreation.mBuilder.GetContext())
            .release();
    });
    Register("function-generator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        const ParametersAttributes parameters
            = GetParametersAttributes(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
        const FunctionSettings settings = FunctionGenerator::Create(inCreation.mElement);
        return new FunctionGenerator(inCreation.mTitle, settings, &inCreation.mBuilder, parameters.mIds);
    });
    Register("ms-component-animator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return MultipleStepComponentAnimator::Create(&inCreation.mElement, inCreation.mTitle,
                                                     inCreation.mBuilder.GetContext(), &inCreation.mBuilder)
            .release();
    });
    Register("component-animator", [](ActionCreation& inCreation) -> ISmartComponentListener* {
        return ComponentAnimator::Create(&inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext())
            .release();
    });
    RegisterInterfaceActions(*this);
}

void ActionRegistry::Register(std::string_view inElementName, ActionCreator inCreator)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mCreators[HashElementName(inElementName)] = std::move(inCreator);
}

ActionCreator ActionRegistry::Find(std::uint64_t inHash) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(inHash);
    return found != mCreators.end() ? found->second : ActionCreator();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
