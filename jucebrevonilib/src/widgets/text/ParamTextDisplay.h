#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A read-only label with the display text of one parameter's value, kept current
// whoever changes the parameter. Message thread only.
class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamTextDisplay(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::uint32_t inParamId);

    // Adds the creator of "paramtext".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void ParamChanged(std::uint32_t inId) override;
};
} // namespace Brevoni::JuceBrevoniLib
