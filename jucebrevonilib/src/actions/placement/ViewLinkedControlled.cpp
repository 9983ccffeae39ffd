#include "actions/placement/ViewLinkedControlled.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
void ViewLinkedControlled::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("view_linked_controlled",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ViewLinkedControlled> ViewLinkedControlled::Create(XMLNode& inElement, const std::string& inTitle,
                                                                   DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    // Without "param" the reader gives the list's first id as the element's own.
    if (parameters.mId == DeclarativeUI::kNoParamId
        || (!parameters.mIds.empty() && parameters.mIds.front() == parameters.mId))
        throw std::runtime_error("ViewLinkedControlled requires a paramId");
    auto action = std::make_unique<ViewLinkedControlled>(inTitle, ioBuilder.GetPresetManager(), &ioBuilder,
                                                         parameters.mIds, parameters.mId,
                                                         GetSynchronousModeFromXml(inElement));
    action->Configure(inElement);
    return action;
}

ViewLinkedControlled::ParamIds ViewLinkedControlled::BoundIds(ParamIds inLinkedIds, std::uint32_t inControlId)
{
    inLinkedIds.push_back(inControlId);
    return inLinkedIds;
}

ViewLinkedControlled::ViewLinkedControlled(const std::string& inTitle, IPresetManager* inPresetManager,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                           const ParamIds& inLinkedIds, std::uint32_t inControlId, Mode inMode)
    : ViewLinked(inTitle, inPresetManager, inGenerator, BoundIds(inLinkedIds, inControlId), inLinkedIds.size(),
                 inMode)
    , mControlId(inControlId)
{
}

void ViewLinkedControlled::ParamChanged(std::uint32_t inId)
{
    if (IsUpdating())
        return;
    if (inId == mControlId)
        ToggleLinkedViewActive(GetNormalizedValue(mControlId) > 0.0f ? 1 : 0);
    else
        ViewLinked::ParamChanged(inId);
}
} // namespace Brevoni::JuceBrevoniLib
