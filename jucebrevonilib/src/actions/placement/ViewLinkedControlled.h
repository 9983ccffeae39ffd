#pragma once

#include "actions/placement/ViewLinked.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Linked views whose link follows a controlling parameter: above 0 the link is on,
// at 0 it is off. The controlling parameter is bound after the linked ones, so
// that it counts in the positions of "rst-on-unlink" but is never reset itself.
// An action of the UI description; message thread only.
class ViewLinkedControlled : public ViewLinked
{
public:
    // Throws CException for every fault of the element, std::runtime_error when no
    // controlling parameter is named.
    static std::unique_ptr<ViewLinkedControlled> Create(XMLNode& inElement, const std::string& inTitle,
                                                        DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    ViewLinkedControlled(const std::string& inTitle, IPresetManager* inPresetManager,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inLinkedIds,
                         std::uint32_t inControlId, Mode inMode);

    void ParamChanged(std::uint32_t inId) override;

private:
    static ParamIds BoundIds(ParamIds inLinkedIds, std::uint32_t inControlId);

    std::uint32_t mControlId;
};
} // namespace Brevoni::JuceBrevoniLib
