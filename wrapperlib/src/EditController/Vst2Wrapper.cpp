#include "EditController/Vst2Wrapper.h"

#include "Preset/archives/PresetArchive.h"
#include "EditController/BaseController.h"
#include "EditController/Vst2Chunk.h"
#include "EditController/Vst2HostApplication.h"
#include "EditController/Vst2NksMessages.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <sstream>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The VST2 text fields hosts reserve for names and strings.
constexpr size_t kStringSize = 64;
constexpr int kVst2Version = 2400;
constexpr unsigned char kNoteOff = 0x80;
constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kControlChange = 0xB0;
constexpr unsigned char kChannelPressure = 0xD0;
constexpr unsigned char kPitchBendChange = 0xE0;

void CopyText(char* outText, size_t inSize, const std::string& inText)
{
    const size_t count = std::min(inText.size(), inSize - 1);
    std::memcpy(outText, inText.data(), count);
    outText[count] = 0;
}

bool SameWord(const std::string& inText, const std::string& inWord)
{
    return std::equal(inText.begin(), inText.end(), inWord.begin(), inWord.end(), [](char inA, char inB) {
        return std::tolower(static_cast<unsigned char>(inA)) == std::tolower(static_cast<unsigned char>(inB));
    });
}

std::string StateOf(const std::function<tresult(IBStream*)>& inGetState)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    if (inGetState(stream) != kResultOk)
        BREVONI_THROW("a component gave no state");
    return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
}

IPtr<MemoryStream> StreamOf(const std::string& inState)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    stream->write(const_cast<char*>(inState.data()), static_cast<int32>(inState.size()), nullptr);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

// A component told a state it cannot read keeps its own, but the other may already
// have taken its half: both are read here first, so a chunk is taken whole or not at
// all.
void CheckReadable(const std::string& inState, const char* inWhose)
{
    try
    {
        JuceBrevoniLib::PresetData preset;
        std::istringstream archive(inState);
        JuceBrevoniLib::ReadPresetDataFromStream(preset, archive);
        preset.UpdateToCurrentVersion();
    }
    catch (const std::exception& inError)
    {
        BREVONI_THROW(std::string("its ") + inWhose + " state is no readable preset: " + inError.what());
    }
}
} // namespace

Vst2Wrapper::Vst2Wrapper(Vst2HostCallback inCallback)
    : mCallback(inCallback), mNotifier(this, inCallback), mHostApplication(owned(new Vst2HostApplication()))
{
}

Vst2Wrapper* Vst2Wrapper::Create(IPluginFactory* inFactory, const TUID inProcessorClassId,
                                 Vst2HostCallback inCallback)
{
    if (inFactory == nullptr)
        return nullptr;
    auto wrapper = std::unique_ptr<Vst2Wrapper>(new Vst2Wrapper(inCallback));
    if (!wrapper->CreateComponents(*inFactory, inProcessorClassId))
        return nullptr;
    wrapper->FillEffectRecord();
    return wrapper.release();
}

bool Vst2Wrapper::CreateComponents(IPluginFactory& inFactory, const TUID inProcessorClassId)
{
    void* object = nullptr;
    if (inFactory.createInstance(inProcessorClassId, IComponent::iid, &object) != kResultOk || object == nullptr)
        return false;
    mComponent = owned(static_cast<IComponent*>(object));
    if (mComponent->initialize(mHostApplication) != kResultOk)
        BREVONI_LOG("init", CLog::kError, "VST2 wrapper: the processor component did not initialise");
    mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
    if (!mProcessor)
        return false;

    TUID controllerId;
    object = nullptr;
    if (mComponent->getControllerClassId(controllerId) == kResultOk &&
        inFactory.createInstance(controllerId, IEditController::iid, &object) == kResultOk && object != nullptr)
    {
        mController = owned(static_cast<IEditController*>(object));
        mController->initialize(mHostApplication);
        if (auto* controller = dynamic_cast<BaseController*>(mController.get()))
        {
            controller->SetVst2Effect(this);
            controller->SetNKSHostNotifier(&mNotifier);
        }
        FUnknownPtr<IConnectionPoint> componentPoint(mComponent);
        FUnknownPtr<IConnectionPoint> controllerPoint(mController);
        if (componentPoint && controllerPoint)
        {
            componentPoint->connect(controllerPoint);
            controllerPoint->connect(componentPoint);
        }
    }

    if (auto* factory2 = FUnknownPtr<IPluginFactory2>(&inFactory).getInterface())
    {
        for (int32 i = 0; i < factory2->countClasses(); ++i)
        {
            PClassInfo2 info;
            if (factory2->getClassInfo2(i, &info) == kResultOk && std::memcmp(info.cid, inProcessorClassId, 16) == 0)
                mName = info.name;
        }
    }
    PFactoryInfo factoryInfo;
    if (inFactory.getFactoryInfo(&factoryInfo) == kResultOk)
        mVendor = factoryInfo.vendor;
    return true;
}

Vst2Wrapper::~Vst2Wrapper()
{
    mEditor.reset();
    if (mActive)
        SetActive(false);
    mControllerFeed.reset();
    FUnknownPtr<IConnectionPoint> componentPoint(mComponent);
    FUnknownPtr<IConnectionPoint> controllerPoint(mController);
    if (componentPoint && controllerPoint)
    {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
    }
    if (auto* controller = dynamic_cast<BaseController*>(mController.get()))
    {
        controller->SetVst2Effect(nullptr);
        controller->SetNKSHostNotifier(nullptr);
    }
    if (mController)
        mController->terminate();
    if (mComponent)
        mComponent->terminate();
}

void Vst2Wrapper::FillEffectRecord()
{
    if (mController)
    {
        mParameters = Vst2ParameterList(*mController);
        mControllerFeed = std::make_unique<Vst2ControllerFeed>(
            [controller = mController](ParamID inId, double inValue) { controller->setParamNormalized(inId, inValue); });
    }
    mMidiMapping.Update(mController);
    mPendingValues = std::make_unique<std::atomic<float>[]>(mParameters.GetCount());
    mPendingFlags = std::make_unique<std::atomic<bool>[]>(mParameters.GetCount());

    mEffect.magic = kEffectMagic;
    mEffect.dispatcher = &Vst2Wrapper::DispatcherProc;
    mEffect.process = &Vst2Wrapper::ProcessProc;
    mEffect.setParameter = &Vst2Wrapper::SetParameterProc;
    mEffect.getParameter = &Vst2Wrapper::GetParameterProc;
    mEffect.processReplacing = &Vst2Wrapper::ProcessProc;
    mEffect.numPrograms = 1;
    mEffect.numParams = static_cast<t_fstInt32>(mParameters.GetCount());
    mEffect.numInputs = 0;
    mEffect.numOutputs = 2;
    // The host saves and restores the chunk, not the automatable values one by one:
    // those miss the internal and data values and the order a state needs.
    mEffect.flags = effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks;
    mEffect.initialDelay = static_cast<t_fstInt32>(mProcessor->getLatencySamples());
    mEffect.object = this;
    mEffect.uniqueID = kUniqueId;
    mEffect.version = 1;
    if (OffersEditor())
    {
        mEditor = std::make_unique<Vst2Editor>(*mController);
        mEffect.flags |= effFlagsHasEditor;
    }
}

bool Vst2Wrapper::OffersEditor()
{
    if (!mController)
        return false;
    if (CanHostDo(NKSHostNotifier::kCapability) == 0)
        return true;
    const IPtr<IPlugView> view = owned(mController->createView(ViewType::kEditor));
    return view != nullptr;
}

Vst2Wrapper* Vst2Wrapper::From(AEffect* inEffect)
{
    return inEffect != nullptr ? static_cast<Vst2Wrapper*>(inEffect->object) : nullptr;
}

void Vst2Wrapper::MidiMappingChanged()
{
    mMidiMapping.Update(mController);
}

VstIntPtr Vst2Wrapper::CanHostDo(const char* inCapability)
{
    if (mCallback == nullptr)
        return 0;
    return mCallback(&mEffect, kHostOpcodeCanDo, 0, 0, const_cast<char*>(inCapability), 0.0f);
}

VstIntPtr Vst2Wrapper::DispatcherProc(AEffect* inEffect, int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr,
                                      float inOption)
{
    Vst2Wrapper* wrapper = From(inEffect);
    if (wrapper == nullptr)
        return 0;
    try
    {
        if (inOpcode == effClose)
        {
            delete wrapper;
            return 1;
        }
        return wrapper->Dispatch(inOpcode, inIndex, inValue, inPtr, inOption);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("internal", CLog::kError, "VST2 call " << inOpcode << " failed: " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG("internal", CLog::kError, "VST2 call " << inOpcode << " failed");
    }
    return 0;
}

VstIntPtr Vst2Wrapper::Dispatch(int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr, float inOption)
{
    switch (inOpcode)
    {
    case effSetSampleRate:
        mSampleRate = inOption;
        return 0;
    case effSetBlockSize:
        mBlockSize = static_cast<int>(inValue);
        return 0;
    case effMainsChanged:
        SetActive(inValue != 0);
        return 0;
    case effProcessEvents:
        if (inPtr != nullptr)
            AddEvents(*static_cast<VstEvents*>(inPtr));
        return 1;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return inPtr != nullptr && mParameters.GetText(inIndex, inOpcode, static_cast<char*>(inPtr)) ? 1 : 0;
    case kEffectOpcodeGetParameterProperties:
        if (inPtr == nullptr)
            return 0;
        return mParameters.GetProperties(inIndex, *static_cast<Vst2ParameterProperties*>(inPtr)) ? 1 : 0;
    // A bank (index 0) and a program (1) are the same for a one-program plug-in.
    case effGetChunk:
        return GetChunk(static_cast<void**>(inPtr));
    case effSetChunk:
        return SetChunk(inPtr, inValue);
    case effGetProgramName:
        if (inPtr != nullptr)
            CopyText(static_cast<char*>(inPtr), 24, "Default");
        return 0;
    case effCanBeAutomated:
        return mParameters.CanBeAutomated(inIndex) ? 1 : 0;
    case effGetPlugCategory:
        return kPlugCategSynth;
    case effGetEffectName:
    case effGetProductString:
        if (inPtr != nullptr)
            CopyText(static_cast<char*>(inPtr), kStringSize, mName);
        return 1;
    case effGetVendorString:
        if (inPtr != nullptr)
            CopyText(static_cast<char*>(inPtr), kStringSize, mVendor);
        return 1;
    case effGetVendorVersion:
        return 1;
    case effCanDo:
        return CanDo(static_cast<const char*>(inPtr));
    case effVendorSpecific:
        return Vst2NksMessages::Handle(inIndex, inValue, inPtr, mNotifier);
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
        return DispatchEditor(inOpcode, inPtr);
    case effGetVstVersion:
        return kVst2Version;
    default:
        return 0;
    }
}

VstIntPtr Vst2Wrapper::DispatchEditor(int inOpcode, void* inPtr)
{
    if (mEditor == nullptr)
        return 0;
    switch (inOpcode)
    {
    case effEditGetRect:
        return mEditor->GetRect(inPtr);
    case effEditOpen:
        return mEditor->Open(inPtr);
    case effEditClose:
        return mEditor->Close();
    default:
        return mEditor->Idle();
    }
}

// The host's words of the VST2 standard are compared without regard to case.
VstIntPtr Vst2Wrapper::CanDo(const char* inCapability) const
{
    if (inCapability == nullptr)
        return 0;
    for (const char* received : {"receiveVstEvents", "receiveVstMidiEvent"})
    {
        if (SameWord(inCapability, received))
            return 1;
    }
    for (const char* refused : {"sendVstEvents", "sendVstMidiEvent", "receiveVstTimeInfo", "offline",
                                "midiProgramNames", "bypass"})
    {
        if (SameWord(inCapability, refused))
            return 0;
    }
    return Vst2NksMessages::CanDo(inCapability);
}

void Vst2Wrapper::SetActive(bool inActive)
{
    if (inActive == mActive)
        return;
    if (inActive)
    {
        // Learnt and assigned controllers may have changed while the effect was off.
        mMidiMapping.Update(mController);
        ProcessSetup setup{kRealtime, kSample32, mBlockSize, mSampleRate};
        mProcessor->setupProcessing(setup);
        mComponent->setActive(true);
        mProcessor->setProcessing(true);
        mEffect.initialDelay = static_cast<t_fstInt32>(mProcessor->getLatencySamples());
    }
    else
    {
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
    }
    mActive = inActive;
}

void Vst2Wrapper::AddEvents(const VstEvents& inEvents)
{
    for (int i = 0; i < inEvents.numEvents; ++i)
    {
        const VstEvent* event = inEvents.events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const unsigned char status = midi->midiData[0] & 0xF0;
        if (status == kNoteOn || status == kNoteOff)
            AddNote(*midi);
        else
            AddController(*midi);
    }
}

void Vst2Wrapper::AddNote(const VstMidiEvent& inMidi)
{
    const auto channel = static_cast<int16>(inMidi.midiData[0] & 0x0F);
    const auto pitch = static_cast<int16>(inMidi.midiData[1]);
    Event vst3{};
    vst3.sampleOffset = inMidi.deltaFrames;
    if ((inMidi.midiData[0] & 0xF0) == kNoteOn && inMidi.midiData[2] > 0)
    {
        vst3.type = Event::kNoteOnEvent;
        vst3.noteOn = {channel, pitch, 0.0f, inMidi.midiData[2] / 127.0f, 0, -1};
    }
    else
    {
        vst3.type = Event::kNoteOffEvent;
        vst3.noteOff = {channel, pitch, inMidi.midiData[2] / 127.0f, -1, 0.0f};
    }
    mEvents.addEvent(vst3);
}

// A VST3 host turns controllers, channel pressure and pitch bend into changes of the
// parameters the controller's MIDI mapping names, for the processor and the
// controller; both get the same here.
void Vst2Wrapper::AddController(const VstMidiEvent& inMidi)
{
    const auto first = static_cast<unsigned char>(inMidi.midiData[1]) & 0x7F;
    const auto second = static_cast<unsigned char>(inMidi.midiData[2]) & 0x7F;
    int controller = 0;
    double value = 0.0;
    switch (inMidi.midiData[0] & 0xF0)
    {
    case kControlChange:
        controller = first;
        value = second / 127.0;
        break;
    case kChannelPressure:
        controller = kAfterTouch;
        value = first / 127.0;
        break;
    case kPitchBendChange:
        controller = kPitchBend;
        value = ((second << 7) | first) / 16383.0;
        break;
    default:
        return;
    }
    const ParamID id = mMidiMapping.Find(inMidi.midiData[0] & 0x0F, controller);
    if (id == kNoParamId)
        return;
    mParamChanges.Add(id, inMidi.deltaFrames, value);
    if (mControllerFeed != nullptr)
        mControllerFeed->Push(id, value);
}

void Vst2Wrapper::ProcessProc(AEffect* inEffect, float**, float** inOutputs, int inFrames)
{
    if (Vst2Wrapper* wrapper = From(inEffect); wrapper != nullptr && inOutputs != nullptr && inFrames > 0)
        wrapper->Process(inOutputs, inFrames);
}

void Vst2Wrapper::Process(float** inOutputs, int inFrames)
{
    if (mAnyPending.exchange(false))
    {
        for (size_t i = 0; i < mParameters.GetCount(); ++i)
        {
            if (mPendingFlags[i].exchange(false))
                mParamChanges.Add(mParameters.GetId(i), 0, mPendingValues[i].load());
        }
    }
    AudioBusBuffers outputs{};
    outputs.numChannels = 2;
    outputs.channelBuffers32 = inOutputs;
    ProcessContext context{};
    context.sampleRate = mSampleRate;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = inFrames;
    data.numOutputs = 1;
    data.outputs = &outputs;
    data.inputParameterChanges = &mParamChanges;
    data.inputEvents = &mEvents;
    data.processContext = &context;
    mProcessor->process(data);
    mEvents.Clear();
    mParamChanges.Clear();
    if (mControllerFeed != nullptr)
        mControllerFeed->Wake();
}

void Vst2Wrapper::SetParameterProc(AEffect* inEffect, int inIndex, float inValue)
{
    if (Vst2Wrapper* wrapper = From(inEffect); wrapper != nullptr)
        wrapper->SetParameter(inIndex, inValue);
}

void Vst2Wrapper::SetParameter(int inIndex, float inValue)
{
    if (!mParameters.Has(inIndex))
        return;
    mController->setParamNormalized(mParameters.GetId(static_cast<size_t>(inIndex)), inValue);
    mPendingValues[static_cast<size_t>(inIndex)] = inValue;
    mPendingFlags[static_cast<size_t>(inIndex)] = true;
    mAnyPending = true;
}

float Vst2Wrapper::GetParameterProc(AEffect* inEffect, int inIndex)
{
    Vst2Wrapper* wrapper = From(inEffect);
    return wrapper != nullptr ? wrapper->GetParameter(inIndex) : 0.0f;
}

float Vst2Wrapper::GetParameter(int inIndex)
{
    if (!mParameters.Has(inIndex))
        return 0.0f;
    return static_cast<float>(mController->getParamNormalized(mParameters.GetId(static_cast<size_t>(inIndex))));
}

VstIntPtr Vst2Wrapper::GetChunk(void** outData)
{
    if (outData == nullptr)
        return 0;
    *outData = nullptr;
    mChunk.clear();
    try
    {
        Vst2Chunk chunk;
        chunk.mProcessorState = StateOf([this](IBStream* ioStream) { return mComponent->getState(ioStream); });
        if (mController)
            chunk.mControllerState = StateOf([this](IBStream* ioStream) { return mController->getState(ioStream); });
        mChunk = chunk.Pack();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "VST2 chunk: the state could not be saved: " << inError.what());
        return 0;
    }
    *outData = mChunk.data();
    return static_cast<VstIntPtr>(mChunk.size());
}

// In the order a VST3 host restores a project: the processor's state, the same state
// for the controller's view of it, then the controller's own.
VstIntPtr Vst2Wrapper::SetChunk(const void* inData, VstIntPtr inSize)
{
    Vst2Chunk chunk;
    try
    {
        chunk = Vst2Chunk::Unpack(inData, inSize > 0 ? static_cast<size_t>(inSize) : 0);
        CheckReadable(chunk.mProcessorState, "processor");
        if (mController)
            CheckReadable(chunk.mControllerState, "controller");
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("state", CLog::kError, "VST2 chunk refused, the running state is kept: " << inError.what());
        return 0;
    }
    IPtr<MemoryStream> processorState = StreamOf(chunk.mProcessorState);
    if (mComponent->setState(processorState) != kResultOk)
    {
        BREVONI_LOG("state", CLog::kError, "VST2 chunk: the processor did not take its state");
        return 0;
    }
    if (!mController)
        return 1;
    processorState->seek(0, IBStream::kIBSeekSet, nullptr);
    // Ours takes nothing from it, its own state holds every value; called as a VST3
    // host calls it, so the controller sees the same sequence under either entry point.
    mController->setComponentState(processorState);
    IPtr<MemoryStream> controllerState = StreamOf(chunk.mControllerState);
    if (mController->setState(controllerState) != kResultOk)
    {
        BREVONI_LOG("state", CLog::kError, "VST2 chunk: the controller did not take its state");
        return 0;
    }
    return 1;
}
} // namespace Brevoni::WrapperLib
