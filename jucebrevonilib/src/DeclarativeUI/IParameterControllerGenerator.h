#pragma once

#include <cstdint>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IParameterController;
class IViewControlled;
class SmartComponent;

// Creates the parameter controllers of widget bindings; the UI builder is one, and
// the edit controller's builder gives them their link to the parameters.
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;
    // The caller owns the controller.
    virtual IParameterController* CreateParameterController(std::uint32_t inParamId, SmartComponent* inOwner,
                                                            IViewControlled* inBinding) = 0;
    virtual void ChangeParameterId(IParameterController* ioController, std::uint32_t inNewId) = 0;
    virtual void DumpParameters(int /*inWhat*/) {}
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
