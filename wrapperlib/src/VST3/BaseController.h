#pragma once

#include "Params/InternalParamValues.h"
#include "VST3/IParametersModifier.h"
#include "VST3/LiveComponentCount.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/PluginMessageThread.h"
#include "actions/IPresetController.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::WrapperLib
{
// The edit controller as far as the processor side needs it: it reads the same
// description, shows the host the instrument's VST parameters, keeps the current
// values of the internal parameters, and exchanges values with the processor
// component through the connection point, and keeps the current preset through its
// preset manager. The editor and MIDI learn come with the instrument panel.
class PresetManager;
class ProjectManager;

class BaseController : public Steinberg::Vst::EditController, public IParametersModifier, public IPresetController
{
public:
    static constexpr int32_t kChangeSourceState = 1;
    static constexpr int32_t kChangeSourceProcessor = 2;

    BaseController();
    ~BaseController() override;

    // The factory's creation function of the controller class; never throws.
    static Steinberg::FUnknown* CreateInstance(void* inContext);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* inContext) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;

    float GetVstValue(int32_t inId) override;
    void SetVstValue(int32_t inId, float inValue, int32_t inSource) override;
    void GetInternalValue(int32_t inId, int32_t* outSize, const void** outData) override;
    // Stores the value and sends it to the processor component, unless it came from there.
    void SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource) override;

    // Encodes the value and hands it to the connected processor component.
    bool SendParamToProcessor(int32_t inId, const void* inData, uint64_t inSize);

    // The host state: the current preset with the live values and whether it has
    // unsaved changes. A stream that holds no readable preset changes nothing.
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* ioState) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* inState) override;

    // IPresetController
    void PostParamMessage(int inKind, int32_t inSource, int32_t inId, float inValue) override;
    void LoadSlotParameterFile(unsigned inSlot, int inInstrument) override;

    // Null before initialize.
    PresetManager* GetPresetManager() const { return mPresetManager.get(); }
    ProjectManager* GetProjectManager() const { return mProjectManager.get(); }

private:
    void CreateVstParameters();
    bool StoreInternalValue(int32_t inId, int32_t inSize, const void* inData);
    void ApplyHostState(JuceBrevoniLib::PresetData& ioPreset);
    void SendStateSynchronisation(int inStep);
    void CreateProjectManager();

    LiveComponentCount mLiveCount;
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    PluginMessageThread::User mMessageThread;
    InternalParamValues mInternalValues;
    std::string mParamXML;
    Steinberg::IPtr<MessageAttributeList> mMessageAttributes;
    std::unique_ptr<PresetManager> mPresetManager;
    // After the preset manager, which it uses: destroyed first.
    std::unique_ptr<ProjectManager> mProjectManager;
};
} // namespace Brevoni::WrapperLib
