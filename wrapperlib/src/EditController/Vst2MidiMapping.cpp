#include "EditController/Vst2MidiMapping.h"

#include <pluginterfaces/base/funknown.h>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

void Vst2MidiMapping::Update(IEditController* inController)
{
    FUnknownPtr<IMidiMapping> mapping(inController);
    for (int channel = 0; channel < kChannels; ++channel)
    {
        for (int controller = 0; controller < kCountCtrlNumber; ++controller)
        {
            ParamID id = kNoParamId;
            if (!mapping || mapping->getMidiControllerAssignment(0, static_cast<int16>(channel),
                                                                 static_cast<CtrlNumber>(controller), id) != kResultOk)
                id = kNoParamId;
            mIds[static_cast<size_t>(channel)][static_cast<size_t>(controller)].store(id, std::memory_order_relaxed);
        }
    }
}

ParamID Vst2MidiMapping::Find(int inChannel, int inController) const
{
    if (inChannel < 0 || inChannel >= kChannels || inController < 0 || inController >= kCountCtrlNumber)
        return kNoParamId;
    return mIds[static_cast<size_t>(inChannel)][static_cast<size_t>(inController)].load(std::memory_order_relaxed);
}
} // namespace Brevoni::WrapperLib
