#include "widgets/cables/CableOutput.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
void CableOutput::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("cableoutput", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        return new CableOutput(ioCreation.mTitle, ReadTarget(ioCreation));
    });
}

CableOutput::Target CableOutput::ReadTarget(const DeclarativeUI::ComponentCreation& inCreation)
{
    const UIBuildContext& context = inCreation.mBuilder.GetContext();
    const XMLNode& element = inCreation.mElement;
    const XMLAttribute* target = element.first_attribute("out-target");
    ThrowIfAttributeMissing(target, __FILE__, __LINE__, "out-target", "");
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    return {ExpandConstants(std::string(target->value(), target->value_size()), context.mStringConstants),
            GetColourAttributeOrDefault("cable-color", &element, style, juce::Colour(0u), context)};
}

CableOutput::CableOutput(const std::string& inName, Target inTarget)
    : SmartComponent(inName), mTarget(std::move(inTarget))
{
}

void CableOutput::ShowBorder(bool inShown)
{
    mBorder = inShown;
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
