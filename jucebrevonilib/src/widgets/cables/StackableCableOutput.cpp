#include "widgets/cables/StackableCableOutput.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
void StackableCableOutput::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("stackable_cableoutput",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const UIBuildContext& context = ioCreation.mBuilder.GetContext();
                            const XMLNode* style
                                = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                         context.mPredefinedStyles, context.mStringConstants);
                            int maximum = 1;
                            if (const XMLAttribute* given = GetAttributeNode("stack-max", &ioCreation.mElement, style))
                                maximum = EvaluateTruncated(std::string(given->value(), given->value_size()), context);
                            return new StackableCableOutput(ioCreation.mTitle, CableOutput::ReadTarget(ioCreation),
                                                            maximum);
                        });
}

StackableCableOutput::StackableCableOutput(const std::string& inName, Target inTarget, int inMaximum)
    : CableOutput(inName, std::move(inTarget)), mMaximum(inMaximum)
{
}

void StackableCableOutput::PaintComponent(juce::Graphics& /*inGraphics*/) {}
} // namespace Brevoni::JuceBrevoniLib
