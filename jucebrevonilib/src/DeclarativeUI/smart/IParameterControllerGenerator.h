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
    // Points the controller at another parameter; a null controller is left alone.
    virtual void ChangeParameterId(IParameterController* ioController, std::uint32_t inNewId) = 0;
    // A diagnostic list of the builder's parameters; the MIDI controller helpers are
    // many and only listed when asked for. A builder without parameters lists none.
    virtual void DumpParameters(bool /*inWithMidiCCHelpers*/) {}
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
