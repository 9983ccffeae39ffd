#include "VST3/IBaseProcessor.h"

#include <public.sdk/source/vst/vstbus.h>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

IBaseProcessor::IBaseProcessor()
{
    mProcessSetup.processMode = kRealtime;
    mProcessSetup.symbolicSampleSize = kSample32;
    mProcessSetup.maxSamplesPerBlock = 1024;
    mProcessSetup.sampleRate = 44100.0;
}

tresult PLUGIN_API IBaseProcessor::getBusArrangement(BusDirection inDirection, int32 inIndex,
                                                     SpeakerArrangement& outArrangement)
{
    BusList* busses = getBusList(kAudio, inDirection);
    if (busses == nullptr || inIndex < 0 || inIndex >= static_cast<int32>(busses->size()))
        return kInvalidArgument;
    auto* bus = FCast<AudioBus>(busses->at(static_cast<size_t>(inIndex)).get());
    if (bus == nullptr)
        return kResultFalse;
    outArrangement = bus->getArrangement();
    return kResultOk;
}

tresult PLUGIN_API IBaseProcessor::canProcessSampleSize(int32 inSymbolicSampleSize)
{
    return inSymbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IBaseProcessor::setupProcessing(ProcessSetup& inSetup)
{
    if (canProcessSampleSize(inSetup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    mProcessSetup = inSetup;
    return kResultOk;
}

tresult PLUGIN_API IBaseProcessor::setProcessing(TBool)
{
    return kResultOk;
}

uint32 PLUGIN_API IBaseProcessor::getTailSamples()
{
    return kNoTail;
}
} // namespace Brevoni::WrapperLib
