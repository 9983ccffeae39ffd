#pragma once

#include "Params/InternalParam.h"
#include "Params/VstParam.h"

#include <pluginterfaces/base/smartpointer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class SamplesManager;

// The live objects of one instrument slot of the edit controller: slot 0 is the
// plug-in's own instrument, slots 1 and 2 the instruments of a multi-instrument
// setup. The VST parameters of slot 0 live in the controller's VST3 parameter
// container instead of here. The slot's parameter actions are kept by the
// controller's action lists.
struct ControllerSlot
{
    ControllerSlot();
    ~ControllerSlot();
    ControllerSlot(const ControllerSlot&) = delete;
    ControllerSlot& operator=(const ControllerSlot&) = delete;

    // Index in the instrument table; 0 while the slot holds no instrument.
    int32_t mInstrumentIndex = 0;
    // The instrument whose parameter file the slot holds.
    std::string mParamFileInstrument;
    // The instrument whose interface description the slot shows.
    std::string mGuiInstrument;
    std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
    std::vector<Steinberg::IPtr<VstParam>> mVstParameters;
    // Null when the actions file declares none.
    std::unique_ptr<SamplesManager> mSamplesManager;
};
} // namespace Brevoni::WrapperLib
