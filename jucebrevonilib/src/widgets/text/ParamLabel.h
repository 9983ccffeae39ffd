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

// Shows one parameter as a whole number between two given values, followed by a
// space and its unit ("param-label"). Message thread only.
class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamLabel(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               std::uint32_t inParamId, std::string inUnit, std::int32_t inMinimum, std::int32_t inMaximum);
    ~ParamLabel() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void ParamChanged(std::uint32_t inId) override;

private:
    std::string mUnit;
    std::int32_t mMinimum;
    std::int32_t mMaximum;
};
} // namespace Brevoni::JuceBrevoniLib
