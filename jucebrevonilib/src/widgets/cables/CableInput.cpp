#include "widgets/cables/CableInput.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/IntAttribute.h"
#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int ReadIndex(const char* inKey, const XMLNode& inElement, const XMLNode* inStyle)
{
    const XMLAttribute* given = GetAttributeNode(inKey, &inElement, inStyle);
    return given != nullptr ? ParseIntAttribute(*given, inElement.name()) : CableInput::kNoIndex;
}
} // namespace

void CableInput::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("cableinput", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
        return new CableInput(ioCreation.mTitle, parameters.mId, ReadIndexes(ioCreation));
    });
}

CableInput::Indexes CableInput::ReadIndexes(const DeclarativeUI::ComponentCreation& inCreation)
{
    const UIBuildContext& context = inCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(inCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    return {ReadIndex("none-index", inCreation.mElement, style), ReadIndex("bypass-index", inCreation.mElement, style)};
}

CableInput::CableInput(const std::string& inName, std::uint32_t inParamId, Indexes inIndexes)
    : SmartComponent(inName), mParamId(inParamId), mIndexes(inIndexes)
{
}

void CableInput::ShowBorder(bool inShown)
{
    mBorder = inShown;
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
