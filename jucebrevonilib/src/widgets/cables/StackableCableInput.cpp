#include "widgets/cables/StackableCableInput.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

namespace Brevoni::JuceBrevoniLib
{
void StackableCableInput::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("stackable_cableinput",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const DeclarativeUI::ParametersAttributes parameters
                                = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle,
                                                                         ioCreation.mBuilder.GetContext());
                            const std::vector<std::uint32_t> ids = DeclarativeUI::ListedParamIds(parameters);
                            if (ids.empty())
                                BREVONI_THROW("Stackable cable input " + ioCreation.mTitle + " names no parameter");
                            return new StackableCableInput(ioCreation.mTitle, ids.front(),
                                                           CableInput::ReadIndexes(ioCreation));
                        });
}

int StackableCableInput::AddConnection()
{
    mFree = false;
    return 0;
}

void StackableCableInput::RemoveConnection()
{
    mFree = true;
}

void StackableCableInput::PaintComponent(juce::Graphics& /*inGraphics*/) {}
} // namespace Brevoni::JuceBrevoniLib
