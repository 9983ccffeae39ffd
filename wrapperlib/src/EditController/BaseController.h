#pragma once

#include "MidiAssignment/IMidiAssignmentManager.h"
#include "MidiAssignment/OutputHWDisplay.h"
#include "MidiAssignment/OutputMidiManager.h"
#include "Params/IParamListener.h"
#include "Params/IParamManager.h"
#include "Params/ParamMappingMgr.h"
#include "Preset/IPresetBrowserController.h"
#include "Preset/IPresetManager.h"
#include "Preset/samples/SamplesManagerDescription.h"
#include "EditController/ControllerSlot.h"
#include "EditController/IBaseController.h"
#include "Params/IParametersModifier.h"
#include "VST3/LiveComponentCount.h"
#include "VST3/MessageAttributeList.h"
#include "VST3/PluginMessageThread.h"
#include "EditController/StandaloneHostNotifier.h"
#include "ParamActions/IPresetController.h"
#include "ParamActions/ParamActionLists.h"
#include "ParamActions/ParamPreferences.h"
#include "ParamActions/PresetSampleCollection.h"

#include <juce_events/juce_events.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;
}

namespace Brevoni::JuceBrevoniLib
{
class SampleMissingPopup;
}

namespace Brevoni
{
class NKSHostNotifier;
}

namespace Brevoni::WrapperLib
{
class BaseControllerMessageListener;
class IVst2Effect;
class NKSColorUpdaterTimer;
class VozedBaseView;
class VozedUIBuilder;
class VozedViewComp;
struct MidiAssignmentChangeRecord;
class PresetManager;
class ProjectManager;
class StateSyncWatch;

// The plug-in's VST3 edit controller. It owns the live parameters of its three
// instrument slots, their parameter actions, the preset manager with its browser,
// the preferences, the MIDI assignment configurations, the mapping manager and the
// hardware controller output, and routes every parameter change (SetParamFromX).
//
// Its objects belong to JUCE's message thread. Host calls that arrive on another
// thread do their work under the message manager's lock.
class BaseController : public IBaseController,
                       public Steinberg::Vst::IMidiMapping,
                       public IParamManager,
                       public IMidiAssignmentManager,
                       public IParamListener,
                       public IParametersModifier,
                       public IPresetController,
                       public JuceBrevoniLib::IPresetManager::IListener,
                       public StandaloneHostNotifier,
                       public IStandaloneHostListener
{
public:
    static constexpr const char* kAaxWrapperHostName = "Brevoni AAX Wrapper";
    static constexpr uint32_t kMidiAssignModeId = 0x80000001u;
    static constexpr uint32_t kLearnTargetId = 0x80000002u;
    static constexpr uint32_t kMidiChannelId = 0x80000003u;
    static constexpr uint32_t kMidiAssignmentChangedId = 0x80000004u;

    BaseController();
    // Hardware controllers are looked for among these outputs instead of the system's.
    explicit BaseController(std::unique_ptr<IMidiOutputDevices> inMidiOutputs);
    ~BaseController() override;

    // The factory's creation function of the controller class; never throws.
    static Steinberg::FUnknown* CreateInstance(void* inContext);

    // ---- lifecycle
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* inContext) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType inType, Steinberg::Vst::BusDirection inDirection,
                                               Steinberg::int32 inBusIndex, Steinberg::int32 inChannel,
                                               Steinberg::Vst::UnitID& outUnitId) override;

    // ---- FUnknown: the SDK's controller, plus its MIDI mapping
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return IBaseController::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return IBaseController::release(); }

    // ---- host parameters and MIDI controllers; any thread
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID inId,
                                                     Steinberg::Vst::ParamValue inValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID inId) override;
    // Counted: a value sent while its parameter's gesture is open is the user's edit.
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override;
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 inBusIndex, Steinberg::int16 inChannel,
                                                              Steinberg::Vst::CtrlNumber inController,
                                                              Steinberg::Vst::ParamID& outId) override;

    // ---- MIDI learn, on the message thread
    // Selects inParamId (or the one parameter it maps to) as what the next moved
    // controller is learnt for; inRemove takes its assignment away instead.
    void SetLastSelectedParameterId(int32_t inParamId, bool inRemove, bool inSwitchMode,
                                    juce::Component* inOwner) override;
    // The learn target, -1 when none.
    int32_t MIDICCAssignmentParamChanged() override;
    virtual int32_t GetAssignedParamId(int32_t inMidiCC, int32_t inChannel, bool inControllerSet);
    virtual void LearnMidiCC(int32_t inMidiCC, int32_t inChannel);
    virtual bool AcceptsMidiLearn(int32_t inMidiCC, int32_t inChannel);
    virtual void NotifyMidiAssignmentChanged(int32_t inMidiCC, int32_t inChannel, bool inControllerSet);
    // Passed on to the open editor view, if any.
    virtual void ShowMidiAssignDialog(int32_t inParamId, juce::Component* inTarget);
    virtual void RefreshMidiAssignDialog(int32_t inParamId);

    // ---- the editor, on the message thread
    // Builds the panel on first use; later views share it. Null when no view could be
    // made; a panel whose build failed still gives a view, with the failure overlay.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString inName) override;
    // The main panel from the instrument's interface description.
    virtual bool BuildGui(bool inRecordBuild);
    virtual void CreateViewComp();
    virtual void CreateUIBuilder(int inSlot, const std::string& inInstrumentName,
                                 JuceBrevoniLib::DeclarativeUI::SmartComponent* inRoot);
    // The slot builder's last error; throws std::runtime_error without a builder.
    virtual const std::string& GetBuildErrorText(unsigned inSlot);
    // "GUI Visible" of slot 0, and of the current part slot when its panel is built.
    virtual void SetGuiVisible(bool inVisible);
    // Asks the open view for the about panel; answers kResultOk whether or not one opened.
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool inOnlyCheck) override;
    void editorAttached(Steinberg::Vst::EditorView* inView) override;
    void editorRemoved(Steinberg::Vst::EditorView* inView) override;
    void editorDestroyed(Steinberg::Vst::EditorView* inView) override;
    // Part slots (1, 2): their views are built into the main panel's containers.
    virtual bool BuildSlotView(int inSlot, const std::string& inInstrumentName, bool inUseImageCache);
    virtual void ClearSlotView(unsigned inSlot);
    // After the current part changed: builds its instrument's view unless built.
    void RebuildSlotGui(unsigned inSlot) override;
    // The instrument whose part view gets the bottom padding constant; none by default.
    void SetBottomPaddedInstrument(const std::string& inName) { mBottomPaddedInstrument = inName; }
    // Writes the slot's parameter names to a file on the Desktop; false for a slot
    // above 2.
    virtual bool DumpParameterNames(unsigned inSlot);
    // Set by the VST2 entry point only; null otherwise and when it goes.
    void SetVst2Effect(IVst2Effect* inEffect) { mVst2Effect = inEffect; }
    // The VST2 entry point's notifier of NKS hosts; null otherwise and when it goes.
    void SetNKSHostNotifier(NKSHostNotifier* inNotifier) { mNKSNotifier = inNotifier; }
    NKSHostNotifier* GetNKSHostNotifier() const { return mNKSNotifier; }
    // The VST2 host speaks the NKS extensions.
    bool IsNKSHost() const;
    bool IsNKSColourUpdatePending() const;
    VozedViewComp* GetViewComp() const { return mViewComp.get(); }
    VozedUIBuilder* GetUIBuilder(unsigned inSlot) const;
    VozedBaseView* GetPlugView() const { return mPlugView; }

    // ---- processor link and host state
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* inOther) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* ioState) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* inState) override;
    // The processor's half of the same host state, given before the controller's own:
    // kept aside, so that a controller half that does not read can be restored from it.
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* inState) override;
    // Applies a preset as the current state (a restored host state, the initial
    // preset).
    virtual Steinberg::tresult setStateFromPresetData(const JuceBrevoniLib::PresetData& inPreset, bool inEndLoad,
                                                      bool inHonourModified);
    // A value the processor reports; false for what cannot be applied at all.
    bool ApplyParameterFromProcessor(const void* inData, uint32_t inSize, int32_t inId);
    // "Mono" locks the slot's parameters that have no meaning in mono for the host.
    void ApplyMonoRule(uint32_t inSlot);
    // Ends a restored state that the processor has not confirmed by inNow; true when
    // it did. The controller's own timer calls it.
    bool ExpireStateSync(std::chrono::steady_clock::time_point inNow);
    // Raised while a restored state or the initial preset is being applied.
    bool IsStateLoading() const { return mStateLoading; }
    // 0 idle, 1 announced to the processor, 2 applied and waiting, 5 confirmed.
    int32_t GetStateSyncPhase() const { return mStateSyncPhase; }

    // ---- services found and set up at initialize
    void ResolveDescriptionFiles(const std::string& inModuleName) override;
    bool InitPresetDatabase();
    virtual void CreatePresetBrowserController(const std::string& inDatabasePath,
                                               const std::vector<std::string>& inInstrumentNames, bool inStore);
    bool ApplyPreferencesToParameters();
    bool StoreParametersInPreferences(int64_t inParamId);
    void CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<JuceBrevoniLib::FileToExport>& ioFiles) override;
    void CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<JuceBrevoniLib::FileToImport>& ioFiles) override;

    // ---- parameters and actions
    void CreateAndAddAllParameters(uint32_t inSlot, int32_t inInstrumentIndex);
    void CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inInstrumentName);
    // Throws CException when an item of the instrument-choice parameters disagrees
    // with the instrument table.
    void CheckInstrumentIds();
    bool GetInstrumentSamplesDescription(int32_t inInstrumentIndex,
                                         JuceBrevoniLib::SamplesManagerDescription& outDescription);
    void AddRootUnitAndProgramList();
    void RemoveUnitsAndProgramLists();

    // ---- parameter lookups; FindParam logs and answers null for an unknown id
    BaseParameter* FindParam(uint32_t inParamId);
    VstParam* GetVstParam(uint32_t inParamId);
    Steinberg::Vst::ParameterContainer& GetParameterContainer() { return parameters; }
    ParamMappingMgr& GetParamMappingMgr() { return mMappingMgr; }
    const ControllerSlot& GetSlot(uint32_t inSlot) const { return mSlots.at(inSlot); }
    const ParamActionLists& GetParamActionLists() const { return mActionLists; }

    // ---- change routing
    // inHostValue: a value the host hands the processor in its blocks, which the
    // processor takes only while the host runs none.
    bool SendParamToProcessor(const void* inData, uint32_t inSize, uint32_t inParamId, bool inHostValue = false);
    // The host's value of one of its parameters, for a processor whose host runs no
    // blocks: what the engine derives from it (an effect type's starting values)
    // reaches the panel and the host without them.
    void SendHostValueToProcessor(uint32_t inParamId, float inValue);
    // Tells every listener of every parameter of the slot its current value again.
    void NotifyAllParamListeners(uint32_t inSlot);
    void SetIndexParamFromPosition(bool inSkip, float inPosition);
    // Runs a message on the message thread; kind 2 applies the preset held for it.
    void HandleParamMessage(int32_t inKind, int32_t inSource, uint32_t inParamId, const ParamValue& inValue);
    // The preset that the next kind-2 message applies.
    void HoldPresetState(const JuceBrevoniLib::PresetData& inPreset) { mHeldPresetState = inPreset; }
    // Runs inCall on the message thread later, never on the calling thread; dropped
    // when the controller terminates first.
    void PostCall(std::function<void(BaseController&)> inCall);

    // ---- IParamManager
    IMidiAssignmentManager* GetMidiAssignmentManager() override { return this; }
    bool SetParamFromX(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue) override;
    void PostParamMessage(int32_t inKind, int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue) override;
    void BeginEdit(int32_t inChangeSource, uint32_t inParamId) override;
    void EndEdit(int32_t inChangeSource, uint32_t inParamId) override;
    void NotifyEditorValueSet(uint32_t, juce::Component*) override {}
    void NotifyEditorGestureBegin(uint32_t, juce::Component*) override {}
    void NotifyEditorGestureEnd(uint32_t, juce::Component*) override {}
    void SetParamTitle(uint32_t inParamId, const std::string& inTitle) override;
    void SetParamNormalizedValue(uint32_t inParamId, float inValue) override;
    void SetParamMapping(uint32_t inParamId, const MappingTools::Mapping& inMapping) override;
    void SetParamUnit(uint32_t inParamId, const std::string& inUnit) override;
    int32_t AddParamListener(uint32_t inParamId, IParamListener* inListener, void* inOwner) override;
    void RemoveParamListener(uint32_t inParamId, IParamListener* inListener) override;
    void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldParamId, uint32_t inNewParamId) override;
    BaseParameter& GetParamInterface(uint32_t inParamId) override;
    BaseParameter* GetInternalMandatoryParam(uint32_t inIndex) override;
    BaseParameter& GetReservedVstParam(uint32_t inIndex, uint32_t inSlot) override;
    BaseParameter& GetReservedInternalParam(uint32_t inIndex, uint32_t inSlot) override;
    bool IsPresetLoading() const override;
    IParametersModifier& GetParametersModifier() override { return *this; }

    // ---- IMidiAssignmentManager
    bool IsAftertouchController(int32_t inMidiCC) const override { return inMidiCC == 128; }
    bool IsPitchBendController(int32_t inMidiCC) const override { return inMidiCC == 129; }
    bool HasTableDimensions(int32_t inNbChannels, int32_t inNbControllersPerChannel) const override;
    bool IsMidiAssignModeOn() const override;
    uint32_t GetMidiAssignParamId() const override { return kMidiAssignModeId; }
    uint32_t GetMidiAssignmentChangedParamId() const override { return kMidiAssignmentChangedId; }
    std::string GetParameterName(int32_t inParamId) const override;
    std::string GetParameterDisplayName(int32_t inParamId) const override;
    // Edits of the user's assignments work on its "Currently Used" copy and are
    // announced to the widgets, the processor and the host.
    void SetMIDICCRelative(bool inRelative, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;
    void SetMIDICCRange(float inMin, float inMax, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;
    bool SetMIDICCAssigned(int32_t inParamId, int32_t inMidiCC, int32_t inChannel, bool inControllerSet) override;

    // ---- IParamListener: the controller's own reserved parameters. A reaction that
    // fails is logged; the change itself stands.
    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

    // ---- parts, octaves and the computer keyboard
    // While a controller tab is selected, a change of a parameter sets the part
    // switches ("SlotTransfer<part>_<name>") to the selected tabs.
    void ApplyPartSwitches(int32_t inParamId);
    // inPart 1 or 2; inDelta -1 or +1.
    void ShiftPartOctave(int32_t inPart, int32_t inDelta);
    // Plays or releases a note as one edit gesture of "KeyboardNote1" + inNote.
    void SetKeyboardNote(int32_t inNote, bool inOn);

    // ---- hardware controller browsing
    static constexpr float kRelativeEncoderCentre = 0.503937f;
    // -1, 0 or +1 from an encoder value: relative around the centre, which is posted
    // back to the parameter; with the generic description, from the last value seen.
    int32_t DecodeRelativeStep(int32_t inParamId, float inValue);
    // Second-generation controllers browse presets or filters with the same encoder,
    // depending on what the browser is browsing. Throws without a browser controller.
    void RedirectBrowseId(int32_t& ioParamId);
    // The standalone application registers; it is told which MIDI device the current
    // hardware controller uses.
    void SetHost(IStandaloneHostListener* inHost) override;
    // The standalone application reports the MIDI output it uses; the description
    // that lists it becomes current.
    void OnStandaloneMidiDevice(int32_t inFlag, const char* inDeviceName) override;
    void OpenAudioSettingsRequested(int inFirst, int inSecond) override { OpenAudioSettings(inFirst, inSecond); }
    const std::string& GetHostName() const { return mHostName; }

    // ---- IParametersModifier
    float GetVstValue(int32_t inId) override;
    void SetVstValue(int32_t inId, float inValue, int32_t inSource) override;
    void GetInternalValue(int32_t inId, int32_t* outSize, const void** outData) override;
    void SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource) override;
    // SetInternalValue with its answer: whether the value was taken and posted.
    bool ApplyInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource);

    // ---- IPresetController
    void PostParamMessage(int inKind, int32_t inSource, int32_t inId, float inValue) override;
    void LoadSlotParameterFile(unsigned inSlot, int inInstrument) override;
    bool GetPreferenceValue(const std::string& inName, float& outValue) override;
    void SetPreferenceValue(const std::string& inName, float inValue) override;

    // ---- IPresetManager::IListener
    void OnCurrentPresetChanged() override { OnPresetChanged(); }
    virtual void OnPresetChanged() {}

    // Null before initialize.
    PresetManager* GetPresetManager() const { return mPresetManager.get(); }
    ProjectManager* GetProjectManager() const { return mProjectManager.get(); }
    Preferences& GetPreferences() { return mPreferences.GetPreferences(); }
    OutputMidiManager& GetOutputMidiManager() { return mOutputMidi; }
    const std::string& GetParamXML() const { return mParamXML; }
    const std::string& GetActionsXML() const { return mActionsXML; }
    const std::string& GetControllersMidiXML() const { return mControllersMidiXML; }
    const std::string& GetGUIXML() const { return mGUIXML; }

protected:
    // The slot-0 host parameters a mappable parameter drives, which take part in its
    // edit gestures.
    void ForEachMappedHostTarget(uint32_t inParamId, const std::function<void(uint32_t)>& inAction);
    void SetMirroredParam(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue);
    bool HasOpenGesture(uint32_t inParamId) const;
    // What the user's action in the panel writes outside a gesture of its own gets one
    // per parameter, open until the action is over.
    void OpenActionGesture(uint32_t inParamId);
    void EndActionGesturesWhenDone();
    void EndActionGestures();
    bool IsUserGestureOpen() const;
    // The host reads every value again soon, once for all the values changed meanwhile.
    void RefreshHostView();
    bool InitializeSteps(Steinberg::FUnknown* inContext);
    void InitializeServices();
    void RegisterReservedListeners(bool inRegister);
    void SetUpHardwareControllers();
    void ReleaseHardwareListeners();
    void SelectMidiControllerItem();
    void TerminateSteps();
    void DeleteSlotObjects(uint32_t inSlot);
    void ApplyInitialPreset();
    void PostMidiAssignmentUnchanged();
    void PostToHardwareFilterDisplay();
    void CreateProjectManager();
    void AddPlaylistProjectModule();
    void ReleasePanel();
    void PostGuiVisible(uint32_t inSlot, float inValue);
    bool IsProcessorConnected() const;
    std::string GetGuiFileName() const;
    void SizePanel();
    void FitPanelToScreen(bool inPreferStoredSize);
    void MoveToolbarPart(unsigned inSlot, const char* inFileName, const char* inBackgroundName,
                         const char* inPartName, const std::string& inTargetName, bool inBottom);
    void ReturnToolbarPart(unsigned inSlot, const char* inFileName, const char* inPartName,
                           const std::string& inTargetName);
    void ColourToolbarButtons(JuceBrevoniLib::DeclarativeUI::SmartComponent& ioPart, int inHeight);
    JuceBrevoniLib::DeclarativeUI::SmartComponent* GetSlotContainer(unsigned inSlot) const;
    void DisconnectSlotFromRoot(unsigned inSlot);
    void AnnounceMacroAssignIndex();
    // False when the instrument's parameter file could not be read.
    bool ReplaceSlotInstrument(unsigned inSlot, int32_t inInstrument, const std::string& inName);
    void PostSlotChoice(unsigned inSlot, int32_t inInstrument, const std::string& inName);
    // The missing-sample popup of the main panel; null when it has none.
    JuceBrevoniLib::SampleMissingPopup* GetSampleMissingPopup() const;
    void ReleaseSamplesManager(uint32_t inSlot);
    void RegisterSamplesWithPopup();
    void StartNKSColourUpdate();

    // A reserved parameter's change, as the reactions take it.
    struct ReservedChange
    {
        int32_t mId;
        // The position within a run of parameters ("ControllerTabSelect1" + k).
        int32_t mOffset;
        float mValue;
        int32_t mSource;
    };
    void ReactToReservedParam(int32_t inParamId, float inValue, int32_t inChangeSource);
    bool HandleKeyboardNote(int32_t inParamId, float inValue);
    void LearnSplitPoint(int32_t inNote, float inValue);
    void PostSplitRange(float inLowHigh, float inHighLow);
    void ApplyReservedRow(int32_t inParamId, float inValue, int32_t inChangeSource);
    void SendKeyColours(int32_t inParamId, float inValue);
    void SendSplitColours(int32_t inParamId);
    void SendBassColours(int32_t inParamId);
    void SendMidiModeColours(int32_t inParamId);
    void ColourKeys(int inFirst, int inLast, uint8_t inColour);
    int32_t TemplateId(unsigned inRow) const { return mTemplateParamIds[0][inRow]; }
    int32_t BrowsingId(unsigned inRow) const { return mBrowsingParamIds[0][inRow]; }
    int32_t HardwareId(unsigned inRow) const { return mHardwareParamIds[0][inRow]; }
    // The parameter's current float; 0 for a missing parameter or a data block.
    float CurrentValue(int32_t inParamId);
    int ItemCount(int32_t inParamId) const;
    bool IsControllerTabUp(int inTab);
    void ShowOnDisplay(const std::string& inText) { mHardwareDisplay.DisplayText(inText); }
    JuceBrevoniLib::IPresetBrowserController& GetBrowser();

    void SelectHardwareController(const ReservedChange& inChange);
    void ApplyGuiSize(const ReservedChange& inChange);
    void ApplyAntiAliasingChange(const ReservedChange& inChange);
    void ApplyFrameLimit(const ReservedChange& inChange);
    void SelectPresetAfterTimeout(const ReservedChange& inChange);
    void BrowsePresets(const ReservedChange& inChange);
    void ValidatePreset(const ReservedChange& inChange);
    void BrowseFilters(const ReservedChange& inChange);
    void ValidateFilter(const ReservedChange& inChange);
    void SelectMultiFilter(const ReservedChange& inChange);
    void SelectHardwareFilter(const ReservedChange& inChange);
    void SelectPreviousPreset(const ReservedChange& inChange);
    void SelectNextPreset(const ReservedChange& inChange);
    void ShowPresetAfterStep(JuceBrevoniLib::IPresetBrowserController& inBrowser);
    void ShiftOctavesDown(const ReservedChange& inChange);
    void ShiftOctavesUp(const ReservedChange& inChange);
    void SelectHardwareTab(const ReservedChange& inChange);
    void ClearFilters(const ReservedChange& inChange);
    void ActivateFilterPreset(const ReservedChange& inChange);
    void ActivateFilterCategory(const ReservedChange& inChange);
    void ShowPresetLoadingText(const ReservedChange& inChange);
    void SendValuesToController(const ReservedChange& inChange);
    void SetTakeoverMode(const ReservedChange& inChange);
    void SetAccelerationMode(const ReservedChange& inChange);
    void OfferControllerDeviceToStandalone();

    BaseParameter* FindInternalParam(uint32_t inParamId);
    BaseParameter* FindVstParam(uint32_t inParamId);
    void LogUnknownParam(uint32_t inParamId);
    void DisplayModifiedPreset(bool inSlotFound, uint32_t inSlot, const ParamDescriptor& inDescriptor);
    void ApplyDependentParams(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue);
    bool HandleProgramChange(uint32_t inParamId, const ParamValue& inValue);
    bool SendParamOn(int32_t inChangeSource, uint32_t inParamId, bool inSlotFound, uint32_t inSlot,
                     const ParamDescriptor& inDescriptor, const ParamValue& inValue, bool inIsConsequence);
    bool SendParamToHost(int32_t inChangeSource, uint32_t inParamId, const ParamDescriptor& inDescriptor,
                         const ParamValue& inValue, bool inIsConsequence);
    Steinberg::tresult PerformHostEdit(uint32_t inParamId, float inValue);
    bool ShowOnHost(uint32_t inParamId, const ParamDescriptor& inDescriptor, float inValue);
    bool IsHostParam(uint32_t inParamId) const;
    bool IsAutomatedByHost(uint32_t inParamId);
    bool FollowsAnEditedTarget(uint32_t inParamId);
    bool IsEchoOfOwnHostEdit(uint32_t inParamId, double inValue) const;
    bool SendInternalParam(int32_t inChangeSource, uint32_t inParamId, uint32_t inSlot,
                           const ParamDescriptor& inDescriptor, const ParamValue& inValue);
    void ApplyHeldPresetState(float inValue);
    std::vector<uint32_t> GetReservedListenedIds() const;
    int32_t ResolveSlot0Name(const std::string& inName) const;

    Steinberg::tresult HandleMidiCCHelper(uint32_t inId, double inValue, uint32_t inFirstHelper);
    Steinberg::tresult SelectBank(int32_t inChannel, double inValue);
    Steinberg::tresult ApplyMidiCCValue(int32_t inMidiCC, int32_t inChannel, uint32_t inHelperId, float inValue);
    // Message thread.
    Steinberg::tresult LearnAndApplyMidiCC(int32_t inMidiCC, int32_t inChannel, uint32_t inHelperId, float inValue);
    void ShowOnHardwareDisplay(int32_t inParamId, float inValue);
    Steinberg::tresult ApplyHostAutomation(uint32_t inId, double inValue);
    bool ChannelFilterAccepts(int32_t inFilterParamId, int32_t inChannel, int32_t* outItem);
    bool RouteLinkedController(uint32_t inLinkedIndex, int16_t inChannel, uint32_t& outId);
    // The channel filters getMidiControllerAssignment reads.
    bool ShapesMidiMapping(uint32_t inParamId) const;
    // Whoever turns MIDI into parameter changes by our mapping (the host, the VST2
    // entry point) asks for it again.
    void TellMidiMappingChanged();
    bool RefusedForPresetPlayer(int32_t inMidiCC, int32_t inChannel);
    void PostAssignmentRecord(const MidiAssignmentChangeRecord& inRecord);
    // Writes the user's assignments merged with the file, and tells the widgets and
    // the processor of what other instances changed in the current table meanwhile.
    void WriteUserMIDIConfigs() override;
    // Takes what other instances wrote since, when the file changed.
    void FollowUserMIDIConfigs();
    void PostFollowedCells(const MidiAssignmentConfig& inBefore);

    void ResetRunTimeFields(JuceBrevoniLib::PresetData& ioPreset);
    enum class ComponentHalf;
    Steinberg::tresult RestoreWithoutOwnHalf(const std::string& inError, ComponentHalf inComponent);
    Steinberg::tresult RestoreWithoutComponentHalf();
    void SendStateToProcessor(const JuceBrevoniLib::PresetData& inPreset);
    void ResetMidiControllerForState();
    void TellHostValuesChanged();
    bool SendStateSyncStep(int inStep);
    void ConfirmProcessorState();
    void ReapplySamples();
    static bool SendsControllerLink();
    bool SendControllerLink();
    bool RefusedWhileLoading(uint32_t inParamId, uint32_t inSlot);

    LiveComponentCount mLiveCount;
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;
    PluginMessageThread::User mMessageThread;

    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersMidiXML;
    std::string mGUIXML;
    // The name the description files are found under.
    std::string mDescriptionBaseName;
    // Raised while a restored state has not been confirmed by the processor.
    bool mStateSyncPending = false;
    bool mStateLoading = false;
    int32_t mStateSyncPhase = 0;
    // Zero while no confirmation is awaited.
    std::chrono::steady_clock::time_point mStateSyncDeadline{};
    std::unique_ptr<StateSyncWatch> mStateSyncWatch;
    // What the host gave of the processor's half of the state being restored.
    enum class ComponentHalf
    {
        kNotGiven,
        kRead,
        kRefused
    };
    ComponentHalf mComponentHalf = ComponentHalf::kNotGiven;
    JuceBrevoniLib::PresetData mComponentHalfPreset;
    std::string mComponentHalfError;
    int32_t mNextSourceId = kFirstListenerSource;
    std::array<ControllerSlot, ParamIds::kNbSlots> mSlots;
    PresetSampleCollection mSampleCollection;
    std::unique_ptr<PresetManager> mPresetManager;
    Steinberg::IPtr<MessageAttributeList> mMessageAttributes;
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    ParamMappingMgr mMappingMgr;
    ParamPreferences mPreferences;
    OutputMidiManager mOutputMidi;
    OutputHWDisplay mHardwareDisplay;
    std::unique_ptr<ProjectManager> mProjectManager;
    // After the preset manager, whose listeners they are: destroyed first.
    ParamActionLists mActionLists;
    std::string mHostName;
    bool mInJuceGuiUsers = false;
    std::vector<uint32_t> mHardwareListenedIds;
    // The last key press that changed the split learnt from the keyboard; never reset.
    struct SplitLearning
    {
        bool mSplitSet = false;
        uint8_t mNote = 255;
        float mValue = 0.0f;
    } mSplitLearning;
    JuceBrevoniLib::PresetData mHeldPresetState;
    // Above 0 while the changes that another change causes are applied (a mapped
    // target, a knob following its target, a linked parameter, a listener's reaction).
    int mConsequenceDepth = 0;
    // The open gestures per parameter; message thread.
    std::map<uint32_t, int> mOpenGestures;
    // Set while a change the user made in the panel and what it causes are applied.
    bool mInUserChange = false;
    // The gestures the controller opened for the user's action, and whether their end
    // is posted; message thread.
    std::set<uint32_t> mActionGestures;
    bool mActionGesturesEndPending = false;
    std::atomic<bool> mHostViewRefreshPending{false};
    // The host owns the view; the controller owns the panel, which outlives it. The
    // builders are declared last: they go before the root whose components their
    // actions listen to.
    std::string mBottomPaddedInstrument;
    IVst2Effect* mVst2Effect = nullptr;
    NKSHostNotifier* mNKSNotifier = nullptr;
    std::unique_ptr<NKSColorUpdaterTimer> mNKSColourTimer;
    VozedBaseView* mPlugView = nullptr;
    std::unique_ptr<VozedViewComp> mViewComp;
    std::array<std::unique_ptr<VozedUIBuilder>, ParamIds::kNbSlots> mUIBuilders;
};

// Whether the connected hardware controller is of the second generation.
bool IsSecondGenerationController(BaseController& inController);
} // namespace Brevoni::WrapperLib
