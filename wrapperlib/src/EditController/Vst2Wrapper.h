#pragma once

#include "VST3/BlockEventList.h"
#include "BrevoniProcessor/BlockParameterChanges.h"
#include "EditController/IVst2Effect.h"
#include "EditController/NKSHostNotifier.h"
#include "EditController/Vst2ControllerFeed.h"
#include "EditController/Vst2Editor.h"
#include "EditController/Vst2MidiMapping.h"
#include "EditController/Vst2ParameterList.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// Lets a VST2 host drive the plug-in's two VST3 components: the effect record that
// VSTPluginMain hands out dispatches the host's calls to the processor component and
// the edit controller, turns the host's MIDI into VST3 events and its parameter
// changes into the next block's parameter changes, and shows the controller's view in
// the host's window. Owns an NKS notifier for the edit controller and answers an NKS
// host's vendor-specific messages. The host deletes it through effClose.
class Vst2Wrapper : public IVst2Effect
{
public:
    static constexpr VstInt32 kUniqueId = CCONST('Z', 'N', 'K', '3');

    // Null when the components cannot be created or initialised.
    static Vst2Wrapper* Create(Steinberg::IPluginFactory* inFactory, const Steinberg::TUID inProcessorClassId,
                               Vst2HostCallback inCallback);
    ~Vst2Wrapper() override;

    AEffect* GetEffectRecord() override { return &mEffect; }
    VstIntPtr CanHostDo(const char* inCapability) override;
    void MidiMappingChanged() override;
    NKSHostNotifier& GetNksNotifier() { return mNotifier; }

private:
    explicit Vst2Wrapper(Vst2HostCallback inCallback);

    bool CreateComponents(Steinberg::IPluginFactory& inFactory, const Steinberg::TUID inProcessorClassId);
    void FillEffectRecord();
    // An NKS host gets an editor only when the controller makes a view; any other
    // host always gets one.
    bool OffersEditor();
    VstIntPtr DispatchEditor(int inOpcode, void* inPtr);
    VstIntPtr CanDo(const char* inCapability) const;
    VstIntPtr Dispatch(int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr, float inOption);
    void SetActive(bool inActive);
    void AddEvents(const VstEvents& inEvents);
    void AddNote(const VstMidiEvent& inMidi);
    void AddController(const VstMidiEvent& inMidi);
    void Process(float** inOutputs, int inFrames);
    void SetParameter(int inIndex, float inValue);
    float GetParameter(int inIndex);
    // Both components' states as one chunk, which stays ours until the next call or
    // effClose; its size, 0 when a component gave no state.
    VstIntPtr GetChunk(void** outData);
    // 1 once both components took the chunk's states; 0, with a log line and nothing
    // changed, for a chunk that is not whole and of this plug-in.
    VstIntPtr SetChunk(const void* inData, VstIntPtr inSize);

    static VstIntPtr DispatcherProc(AEffect* inEffect, int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr,
                                    float inOption);
    static void ProcessProc(AEffect* inEffect, float** inInputs, float** inOutputs, int inFrames);
    static void SetParameterProc(AEffect* inEffect, int inIndex, float inValue);
    static float GetParameterProc(AEffect* inEffect, int inIndex);
    static Vst2Wrapper* From(AEffect* inEffect);

    AEffect mEffect{};
    Vst2HostCallback mCallback;
    NKSHostNotifier mNotifier;
    Steinberg::IPtr<Steinberg::Vst::IHostApplication> mHostApplication;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    std::string mName;
    std::string mVendor;
    double mSampleRate = 44100.0;
    int mBlockSize = 1024;
    bool mActive = false;
    Vst2ParameterList mParameters;
    Vst2MidiMapping mMidiMapping;
    // Hands what the host's MIDI moved to the controller, as a VST3 host does; goes
    // before the controller is terminated.
    std::unique_ptr<Vst2ControllerFeed> mControllerFeed;
    // Written by any thread, read by the audio thread: the host's parameter changes
    // wait here for the next block, one place per parameter of the list.
    std::unique_ptr<std::atomic<float>[]> mPendingValues;
    std::unique_ptr<std::atomic<bool>[]> mPendingFlags;
    std::atomic<bool> mAnyPending{false};
    BlockEventList mEvents;
    BlockParameterChanges mParamChanges;
    std::vector<char> mChunk;
    // Declared last: the view goes before the controller it belongs to.
    std::unique_ptr<Vst2Editor> mEditor;
};
} // namespace Brevoni::WrapperLib
