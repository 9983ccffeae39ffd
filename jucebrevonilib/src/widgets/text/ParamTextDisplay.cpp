#include "widgets/text/ParamTextDisplay.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

namespace Brevoni::JuceBrevoniLib
{
ParamTextDisplay::ParamTextDisplay(const std::string& inTitle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this)
{
    ParamChanged(DeclarativeUI::kNoParamId);
}

void ParamTextDisplay::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("paramtext", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
        return new ParamTextDisplay(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
    });
}

void ParamTextDisplay::ParamChanged(std::uint32_t)
{
    SetText(GetValueText(DeclarativeUI::kNoParamId));
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
