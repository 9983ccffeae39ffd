#include "EditController/ControllerSlot.h"

#include "ParamActions/SamplesManager.h"

namespace Brevoni::WrapperLib
{
ControllerSlot::ControllerSlot() = default;

// The samples manager listens to the slot's parameters: it goes first.
ControllerSlot::~ControllerSlot()
{
    mSamplesManager.reset();
}
} // namespace Brevoni::WrapperLib
