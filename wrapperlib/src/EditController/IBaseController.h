#pragma once

#include <public.sdk/source/vst/vsteditcontroller.h>

#include <string>

namespace Brevoni::WrapperLib
{
// The edit controller as the VST3 SDK's controller with units and program lists,
// plus what every instrument's controller must say for itself.
class IBaseController : public Steinberg::Vst::EditControllerEx1
{
public:
    // Finds the instrument's description, actions, hardware controller and interface
    // files for the module named inModuleName.
    virtual void ResolveDescriptionFiles(const std::string& inModuleName) = 0;
};
} // namespace Brevoni::WrapperLib
