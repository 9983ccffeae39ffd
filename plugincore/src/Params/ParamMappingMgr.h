#pragma once

#include "Params/IAudioMappingAccess.h"
#include "Params/IMappedComponent.h"
#include "Params/IParamListener.h"
#include "Params/MappedParamInfo.h"
#include "Params/MappingAudioState.h"
#include "Params/MappingDataReader.h"
#include "Params/MappingFamily.h"
#include "Params/SlotMappingState.h"
#include "Preset/IPresetManager.h"
#include "basictools/XMLTools.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParamManager;
class IParametersModifier;
class InstrumentParamDescProxy;
class IControllerAssignments;
class IHardwareTextDisplay;
struct ParamDescriptor;

// Lets mappable parameters (macros, knobs standing for hardware controls) drive other
// parameters. Each mappable owns mapping parameters whose value is the index of the
// parameter they drive; amount parameters give macros a bipolar depth. Which targets
// may be chosen is declared per family in "mapping.pref.xml".
//
// Everything runs on the controller's message thread, except the IAudioMappingAccess
// side, which reads the tables the message thread publishes after every change into a
// shared audio state that the processor component may hold beyond the manager's life.
class ParamMappingMgr : public IParamListener,
                        public JuceBrevoniLib::IPresetManager::IListener,
                        public IAudioMappingAccess
{
public:
    static constexpr uint32_t kNbSlots = 3;
    static constexpr int32_t kNoParam = -1;
    static constexpr const char* kHardwareFamily = "__HW_Mapped__";
    static constexpr uint32_t kMidiAssignId = 0x80000001u;
    static constexpr uint32_t kMidiLearnTargetId = 0x80000002u;

    struct MappingChoice
    {
        std::string mName;
        std::string mDisplayText;
    };
    // (second-level target, first-level target, hardware knob)
    struct HardwareChain
    {
        int32_t mSecondTarget = 0;
        int32_t mFirstTarget = 0;
        int32_t mKnob = 0;
    };

    ParamMappingMgr(IParamManager& ioParams, IControllerAssignments* inMidiAssignments);
    // Unregisters from the parameters, which must still exist. A processor that still
    // holds the audio state keeps reading it as last published.
    ~ParamMappingMgr() override;
    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;

    // ---- model, configuration and slot tables
    void Initialize(JuceBrevoniLib::IPresetManager* inPresetManager);
    // The hardware output's display, which shows the slot a hardware button selected;
    // null without a hardware output.
    void SetHardwareDisplay(IHardwareTextDisplay* inDisplay) { mHardwareDisplay = inDisplay; }
    void Terminate();
    // Stops listening to the preset manager, which is about to go.
    void ReleasePresetManager();
    // Stops listening to every parameter, before their owner deletes them.
    void ReleaseParameters();
    bool LoadConfig();
    bool LoadMappedParams(const XMLNode* inElement, const std::string& inPrefix);
    bool LoadSlotMappingList(const XMLNode* inParam, MappingFamily& ioFamily);
    bool SetMappingPage(uint32_t inSlot, int32_t inInstrumentIndex);
    bool RefreshMappingPage(uint32_t inSlot);
    int32_t GetCurrentMappingPage(int32_t inKind) const;
    void ListenToParameter(int32_t inParamId);
    static std::string StripTrailingDigits(const std::string& inName);
    bool FindMappableOfAmountParam(const std::string& inAmountName, uint32_t inSlot, int32_t& outMappable) const;

    // ---- targets, values and names
    void LoadCurrentSlot(bool inReset);
    int32_t GetMappingParamTarget(int32_t inMappingParam, int32_t inDestSlot);
    void SetMappingParamTarget(int32_t inMappingParam, int32_t inDestSlot, int32_t inTarget);
    bool GetMappedTarget(int32_t inMappable, const MappedParamInfo& inInfo, int32_t& outTarget, int32_t inIndex);
    bool GetMappedTargetOf(int32_t inMappable, int32_t& outTarget, int32_t inIndex);
    bool GetAllMappedTargets(int32_t inMappable, std::vector<int32_t>& outTargets);
    void GetAllMappablesAndAmountsForMapped(int32_t inTarget, std::vector<std::pair<int32_t, int32_t>>& outPairs);
    // The controller calls it for every accepted change; it also keeps the values the
    // audio thread computes with up to date.
    void ApplyMappedInfo(int32_t inSource, float inValue, int32_t inChangeSource);
    void UpdateBaseValue(int32_t inTarget, float inValue);
    // Once stored values are all in: every target's base value is what its value and
    // the modulation of its macros now give.
    void RebaseTargets();
    void RebaseTarget(int32_t inTarget);
    void ApplyLinkedValues(int32_t inChangeSource, int32_t inTarget);
    std::string GetMappedDisplayName(int32_t inParamId, bool inWithPrefix);
    void RefreshMappedComponents(int32_t inMappable, int32_t inTarget, int32_t inIndex);
    void RefreshMappedTitles(int32_t inMappable);
    void RefreshHardwareIndicators();
    std::vector<HardwareChain> GetHardwareMappingChains();
    void InitDefaultMacros(int32_t inPartSelector, bool inReset);
    bool IsMappedToMacro(int32_t inParamId);
    bool IsMappedToNonMappable(int32_t inParamId);
    bool GetMacroIndex(int32_t inParamId, int32_t& outPosition);
    void DumpMappingInfo(int32_t inParamId);
    std::string GetControllerModelName();
    // Whether the base-value list holds the target, and its value.
    bool GetBaseValue(int32_t inTarget, float& outValue) const;

    // ---- assignment modes and notifications
    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;
    void PresetChanged();
    void OnCurrentPresetChanged() override { PresetChanged(); }
    int32_t SetSelectedMappingParam(int32_t inParamId, bool inPublish);
    int32_t SelectMappedParam(int32_t inParamId, int32_t inFallback);
    void AssignSelectedParam(int32_t inTarget);
    void SetMapping(int32_t inMappable, int32_t inTarget, int32_t inIndex);
    bool GetMappingEntry(int32_t inMappable, int32_t inIndex, int32_t& outMappingParam, int32_t& outAmountParam);
    bool HandleAssignByName(const std::string& inSource, const std::string& inDest, int32_t inIndex, int32_t inDepth);
    std::vector<MappingChoice> GetMappingChoices(int32_t inMappable, bool inWithPrefix);
    void SetMappingPageParam(int32_t inMacroPosition);

    // ---- panel components
    void RegisterComponent(int32_t inMappable, IMappedComponent* inComponent);
    void UnregisterComponent(int32_t inMappable, IMappedComponent* inComponent);

    // ---- read-only state
    IParamManager& GetParamManager() const { return mParams; }
    const std::vector<MappingFamily>& GetFamilies() const { return mFamilies; }
    const std::map<int32_t, MappedParamInfo>& GetMappables() const { return mMappables; }
    const std::vector<int32_t>& GetMacros() const { return mMacros; }
    const std::vector<int32_t>& GetMacroNameParams() const { return mMacroNameParams; }
    const std::vector<std::string>& GetMacroNames() const { return mMacroNames; }
    const SlotMappingState& GetSlotState(uint32_t inSlot) const { return mSlots.at(inSlot); }
    const ParamMappingInstrumentData& GetInstrumentData(size_t inIndex) const { return mInstrumentData.at(inIndex); }
    uint32_t GetControllerSlot() const { return mControllerSlot; }
    uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    int32_t GetSelectedMappingParam() const { return mSelectedMappingParam; }
    bool IsMapAssignModeOn() const { return mMapAssignMode; }
    bool IsMacroAssignModeOn() const { return mMacroAssignMode; }

    // ---- IAudioMappingAccess (audio thread)
    bool IsSlotSelectRaised(int inSlot) const noexcept override;
    bool CopyBaseValues(std::vector<MappingIdValue>& outBases) const noexcept override;
    void ApplyMappedValue(int32_t inSourceId, const ParamValue& inValue, std::vector<MappingIdValue>& outTargets,
                          std::vector<MappingIdValue>& ioBases,
                          std::vector<MappingIdValue>& ioScratch) const noexcept override;

private:
    // Rows of the parameters modifier's name tables.
    static constexpr unsigned kRowControllerTabSelect1 = 3;
    static constexpr unsigned kRowMapAssignModeOn = 14;
    static constexpr unsigned kRowMapControllerTab = 15;
    static constexpr unsigned kRowMacroEdited = 17;
    static constexpr unsigned kRowMacroAssignIndex = 18;
    static constexpr unsigned kRowCurrentMapAssignTarget = 19;
    static constexpr unsigned kRowMidiController = 2;
    static constexpr unsigned kRowMidiControllerName = 3;
    // Slot × this is what the panel and the hardware write to "MapControllerTab".
    static constexpr float kControllerTabStep = 0.33333334f;

    struct TargetRecord
    {
        int32_t mOrdinal = 0;
        int32_t mTarget = kNoParam;
        int32_t mOwner = kNoParam;
    };

    // ---- parameter access
    IParametersModifier& Modifier() const;
    InstrumentParamDescProxy& Descriptors() const;
    const ParamDescriptor& DescriptorOf(int32_t inParamId) const;
    bool ParamExists(int32_t inParamId) const;
    float ValueOf(int32_t inParamId) const;
    void SetParam(int32_t inParamId, float inValue, int32_t inChangeSource);
    void SetParamData(int32_t inParamId, const void* inData, size_t inSize, int32_t inChangeSource);
    int32_t FindParam(uint32_t inSlot, const std::string& inName) const;
    int32_t TemplateParam(unsigned inRow) const;
    int32_t HardwareParam(unsigned inRow) const;
    int32_t DiscreteIndexOf(int32_t inParamId) const;
    int32_t MacroAssignItem() const;
    void AddListenerTo(int32_t inParamId);
    void RemoveListenerFrom(int32_t inParamId);
    bool IsMappable(int32_t inParamId) const;
    int32_t NbMappingOf(int32_t inParamId) const;

    // ---- tables
    bool ReadFamily(const XMLNode* inParam, const std::string& inName);
    int32_t OwnerSlotOf(const MappedParamInfo& inInfo) const;
    int32_t DestSlotFor(const MappingFamily& inFamily, int32_t inFallbackSlot) const;
    int32_t FindOwner(const std::string& inMappingName, uint32_t inSlot) const;
    static bool NameMatches(const std::string& inOwnName, int32_t inNbMapping, const std::string& inName);
    const MappingFamily* FindFamily(const std::string& inName) const;
    const MappedParamInfo* FindMappable(int32_t inParamId) const;
    void ResolvePosition(uint32_t inSlot, const std::string& inFamilyName, const MappingFamily& inFamily,
                         int32_t inPage, std::pair<size_t, int32_t> inPositionAndOrdinal,
                         std::vector<TargetRecord>& ioRecords, std::vector<int32_t>& ioTargets, bool inReset);
    std::string DefaultDestName(uint32_t inSlot, const MappingDest& inDest, int32_t inDestSlot);
    std::string HardwareDestName(const MappingDest& inEntry);
    const MappingDest& SwappedEntry(const MappingPage& inPage, int32_t inPageIndex, size_t inPosition);
    // The parameter of that name in the destination slot becomes the target; -1 (logged)
    // when there is none, the mapping parameter then unchanged.
    int32_t SetNamedTarget(int32_t inMappingParam, int32_t inDestSlot, const std::string& inName, uint32_t inSlot);
    void ShowNoMapping(int32_t inMappable);
    bool ConditionHolds(const MappingCondition& inCondition, int32_t inDestSlot, uint32_t inSlot, bool& outMissing);
    const MappingDest* PageEntry(const MappingFamily& inFamily, int32_t inPage, size_t inPosition) const;
    bool IsSingleUsePreset() const;

    // ---- values
    float ModulationOf(const std::vector<std::pair<int32_t, int32_t>>& inPairs, int32_t inExcluded) const;
    float BaseValueOf(int32_t inTarget);
    void StoreBaseValue(int32_t inTarget, float inValue);
    void RemoveBaseValue(int32_t inTarget);
    void ApplyMappedInfoAtDepth(int32_t inSource, float inValue, int32_t inChangeSource, int inDepth);
    void ApplyMappedInfoToTarget(int32_t inSource, float inValue, int32_t inTarget, int32_t inChangeSource,
                                 bool inExclude, bool inSourceFlag, int inDepth = 0);
    void SyncDirectMappables(const std::vector<std::pair<int32_t, int32_t>>& inPairs, float inValue, int32_t inTarget);
    // A directly mapped knob follows its target; the host hears it as the knob's own gesture.
    void MirrorParam(int32_t inMappable, float inValue);
    bool WouldMakeCycle(int32_t inMappable, int32_t inTarget);
    void ResolveDisplayName(int32_t inParamId, std::string& outName, std::string& ioPrefix, int inDepth = 0);
    std::string SlotPrefixOf(int32_t inMappable, int32_t inTarget) const;
    int32_t DiscretizationStepsOf(int32_t inTarget) const;
    bool IsBipolarTarget(const MappedParamInfo& inInfo, int32_t inTarget) const;

    // ---- modes
    void OnMapControllerTab(float inValue);
    void OnSlotButton(int32_t inButton, const ParamValue* inValue);
    void OnAmountChanged(uint32_t inParamId, int32_t inChangeSource);
    void OnMacroNameChanged(uint32_t inParamId, const ParamValue* inValue);
    void SelectEditedMacro();
    void SetTemplateParam(unsigned inRow, float inValue);
    void ClearTemplateParam(unsigned inRow);

    // ---- audio publication
    void PublishAudioState();
    void PublishBaseValues();
    void NoteValue(int32_t inParamId, float inValue) const;

    IParamManager& mParams;
    IControllerAssignments* mMidiAssignments;
    JuceBrevoniLib::IPresetManager* mPresetManager = nullptr;
    IHardwareTextDisplay* mHardwareDisplay = nullptr;

    std::vector<MappingFamily> mFamilies;
    bool mMapAssignMode = false;
    bool mMacroAssignMode = false;
    int32_t mSelectedMappingParam = kNoParam;
    std::vector<int32_t> mMacros;
    std::vector<int32_t> mMacroNameParams;
    std::vector<std::string> mMacroNames;
    uint32_t mControllerSlot = 0;
    uint32_t mCurrentSlot = 0;
    bool mHardwareSelection = false;
    bool mMacrosEdited = false;
    std::map<int32_t, MappedParamInfo> mMappables;
    std::map<int32_t, std::vector<IMappedComponent*>> mComponents;
    std::vector<std::pair<int32_t, float>> mBaseValues;
    std::array<SlotMappingState, kNbSlots> mSlots;
    MappingDataReader::InstrumentDataArray mInstrumentData;
    bool mSlotButtonChord = false;
    // Parameters the manager is registered with, with the number of registrations.
    std::map<int32_t, int> mRegistrations;

    // Shared with the processor components that took this manager's address.
    const std::shared_ptr<MappingAudioState> mAudio = std::make_shared<MappingAudioState>();
};
} // namespace Brevoni::WrapperLib
