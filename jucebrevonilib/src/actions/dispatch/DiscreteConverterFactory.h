#pragma once

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ISmartComponentListener;
class UIBuilder;
} // namespace DeclarativeUI

// Builds the discrete converters an actions element names, "discrete_signal_converter"
// and "discrete_param_converter", and wires them to the source signal and destination
// slot the element gives.
class DiscreteConverterFactory
{
public:
    static void RegisterElements(DeclarativeUI::ActionRegistry& ioRegistry);
    // The caller owns the converter. Throws CException for a bad description: a
    // parameter converter without parameter, a source without signal or a
    // destination without slot, names that are not found or cannot be connected.
    static DeclarativeUI::ISmartComponentListener* Build(XMLNode& inElement, const std::string& inTitle,
                                                         bool inParameterVariant,
                                                         DeclarativeUI::UIBuilder& ioBuilder);
};
} // namespace Brevoni::JuceBrevoniLib
