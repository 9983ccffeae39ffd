#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <public.sdk/source/vst/vstcomponent.h>

namespace Brevoni::WrapperLib
{
// The processor component's base: an SDK component that is also the host's audio
// processor. The SDK subset the plug-in builds on has no audio-effect base, so the
// audio-processor side with the SDK's usual defaults lives here: 32-bit samples only,
// the set-up stored as the host gives it, arrangements answered from the busses.
class IBaseProcessor : public Steinberg::Vst::Component, public Steinberg::Vst::IAudioProcessor
{
public:
    IBaseProcessor();

    Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection inDirection, Steinberg::int32 inIndex,
                                                    Steinberg::Vst::SpeakerArrangement& outArrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 inSymbolicSampleSize) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& inSetup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool inState) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // The body of process, for a block that has samples.
    virtual void ProcessBlock(Steinberg::Vst::ProcessData& ioData) = 0;

    OBJ_METHODS(IBaseProcessor, Component)
    DEFINE_INTERFACES
        DEF_INTERFACE(IAudioProcessor)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

protected:
    Steinberg::Vst::ProcessSetup mProcessSetup;
};
} // namespace Brevoni::WrapperLib
