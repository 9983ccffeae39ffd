#include "actions/dispatch/DiscreteConverterFactory.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "actions/dispatch/DiscreteParamConverter.h"
#include "actions/dispatch/DiscreteSignalConverter.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
void DiscreteConverterFactory::RegisterElements(DeclarativeUI::ActionRegistry& ioRegistry)
{
    for (const bool parameterVariant : {false, true})
        ioRegistry.Register(parameterVariant ? "discrete_param_converter" : "discrete_signal_converter",
                            [parameterVariant](DeclarativeUI::ActionCreation& ioCreation) {
                                return Build(ioCreation.mElement, ioCreation.mTitle, parameterVariant,
                                             ioCreation.mBuilder);
                            });
}

DeclarativeUI::ISmartComponentListener* DiscreteConverterFactory::Build(XMLNode& inElement, const std::string& inTitle,
                                                                        bool inParameterVariant,
                                                                        DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const std::uint32_t paramId = inParameterVariant
                                      ? DeclarativeUI::GetParametersAttributes(inElement, inTitle, context).mId
                                      : DeclarativeUI::kNoParamId;
    DiscreteSignalConverter::Type type = DiscreteSignalConverter::kString;
    std::vector<DiscreteSignalConverter::Item> items;
    DiscreteSignalConverter::GetTypeAndChildrenInfo(inElement, inTitle, context, type, items);
    std::unique_ptr<DiscreteSignalConverter> converter;
    if (inParameterVariant)
    {
        if (paramId == DeclarativeUI::kNoParamId)
            BREVONI_THROW("No parameter attribute for node " + inTitle);
        const XMLAttribute* signal = inElement.first_attribute("signal_on_param_changed");
        const bool signalOnChange
            = signal == nullptr || GetBoolAttributeWithConstants(signal, inElement.name(), context.mNumericConstants);
        converter = std::make_unique<DiscreteParamConverter>(inTitle, &ioBuilder, paramId, type, std::move(items),
                                                             signalOnChange);
    }
    else
        converter = std::make_unique<DiscreteSignalConverter>(inTitle, type, std::move(items));

    const XMLAttribute* source = inElement.first_attribute("src");
    const XMLAttribute* signal = inElement.first_attribute("signal");
    if ((source == nullptr) != (signal == nullptr))
        BREVONI_THROW("[discrete converter] can't have attribute src without attribute signal.");
    if (source != nullptr)
    {
        const std::string sourceName = ExpandConstants(source->value(), context.mStringConstants);
        const std::string signalName = ExpandConstants(signal->value(), context.mStringConstants);
        DeclarativeUI::Signals* signals = ioBuilder.FindSignals(sourceName);
        if (signals == nullptr)
            BREVONI_THROW("Connector src (" + sourceName + ") not found on component or listener");
        if (!DeclarativeUI::SignalConnector(signals, converter.get()).Connect(signalName, "Convert"))
            BREVONI_THROW("Cannot connect signal " + signalName + " from component  (" + sourceName
                          + ") to discrete converter (" + inTitle + ")");
    }
    const XMLAttribute* destination = inElement.first_attribute("dest");
    const XMLAttribute* slot = inElement.first_attribute("slot");
    if ((destination == nullptr) != (slot == nullptr))
        BREVONI_THROW("[discrete converter] can't have attribute dest without attribute slot.");
    if (destination != nullptr)
    {
        const std::string destinationName = ExpandConstants(destination->value(), context.mStringConstants);
        const std::string slotName = ExpandConstants(slot->value(), context.mStringConstants);
        DeclarativeUI::Slots* slots = ioBuilder.FindSlots(destinationName);
        if (slots == nullptr)
            BREVONI_THROW("Connector dest (" + destinationName + ") not found on component or listener");
        if (!DeclarativeUI::SignalConnector(converter.get(), slots)
                 .Connect(DiscreteSignalConverter::GetSignalName(converter->GetType()), slotName))
            BREVONI_THROW("Cannot connect discrete converter (" + inTitle + ") to slot " + slotName
                          + " for component (" + destinationName + ")");
    }
    return converter.release();
}
} // namespace Brevoni::JuceBrevoniLib
