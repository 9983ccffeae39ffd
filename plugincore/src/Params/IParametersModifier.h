#pragma once

#include "Params/ChangeSource.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"
#include "Preset/PresetData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{

// Mix-in base of both VST3 components. Code that reads or changes parameters
// without knowing on which side it runs (parameter actions, the preset wrapper, the
// engine binding, the data manager) goes through it. Besides the four value
// accessors the components implement, it holds per slot the identifiers of the
// parameters the framework itself reads or writes, looked up by name once, and the
// controller parameters that slot 0 forwards to the instruments of slots 1 and 2.
//
// The tables are written on the control thread (initialisation, slot loading) and
// only read afterwards, from any thread, without a lock.
class IParametersModifier
{
public:
    static constexpr size_t kNbSlots = ParamIds::kNbSlots;
    static constexpr size_t kNbTemplateParams = 40;
    static constexpr size_t kNbBrowsingParams = 17;
    static constexpr size_t kNbHardwareParams = 9;
    static constexpr size_t kNbMidiControllerParams = 14;
    static constexpr int32_t kNoParamId = -1;

    // Rows of the template table that the framework uses by number.
    enum TemplateRow : unsigned
    {
        kKeyboardNote1 = 0,
        kNoteColor1 = 1,
        kSlotChoice1 = 2,
        kControllerTabSelect1 = 3,
        kPresetLoading = 4,
        kBuildNumber = 5,
        kPresetMode = 6,
        kEngineLoading = 7,
        kStateSynchronisation = 8,
        kMIDITakeOverMode = 21,
        kMIDIAccelerationMode = 22,
    };

    // Rows of the controller table.
    enum MidiControllerRow : unsigned
    {
        kPitchBend = 0,
        kAfterTouch,
        kCtrlSustainOnOff,
        kCtrlSustenutoOnOff,
        kCtrlSoftPedalOnOff,
        kCtrlExpression,
        kCtrlModWheel,
        kCtrlBreath,
        kCtrlAllNotesOff,
        kCtrlAllSoundsOff,
        kCtrlOmniModeOff,
        kCtrlOmniModeOn,
        kCtrlPolyModeOnOff,
        kCtrlPolyModeOn,
    };

    IParametersModifier();
    virtual ~IParametersModifier();
    IParametersModifier(const IParametersModifier&) = delete;
    IParametersModifier& operator=(const IParametersModifier&) = delete;

    // Normalised value of a VST parameter.
    virtual float GetVstValue(int32_t inId) = 0;
    virtual void SetVstValue(int32_t inId, float inValue, int32_t inSource) = 0;
    // The internal parameter's data block and its size.
    virtual void GetInternalValue(int32_t inId, int32_t* outSize, const void** outData) = 0;
    virtual void SetInternalValue(int32_t inId, int32_t inSize, const void* inData, int32_t inSource) = 0;

    void SetFloatValue(int32_t inId, float inValue);
    // The internal parameter's data bytes as a string; false when it has no data.
    bool GetDataValueAsString(int32_t inId, std::string& outText);
    // An internal parameter whose block is not 4 bytes long reads as -1.
    float GetFloatValue(int32_t inId);

    // Looks the slot's well-known parameters up in the slot's descriptors; a slot
    // without an instrument gets none.
    void InitKnownParamIds(unsigned inSlot);
    // False without writing for a slot above 2 or a row past the table; otherwise
    // writes the stored id and answers whether the parameter exists.
    bool GetTemplateParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const;
    bool GetBrowsingParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const;
    bool GetHardwareParamId(unsigned inRow, int32_t* outId, unsigned inSlot) const;
    // The names the rows are looked up by; empty for a reserved row or one past the
    // table.
    static std::string GetBrowsingParamName(unsigned inRow);
    static std::string GetHardwareParamName(unsigned inRow);

    // The index of the parameter an assignment cell (channel * 130 + controller) of
    // the instrument's MIDI assignment file binds, or -1.
    using AssignedParamOfCell = std::function<int32_t(int32_t inCell)>;
    // The parameters of an instrument on slot 1 or 2 that slot 0's controller
    // parameters drive: its own parameter of the same name, or the parameter its
    // MIDI assignment file binds to that controller (inNbCells cells).
    void InitMidiControllerParamIds(unsigned inSlot, const AssignedParamOfCell& inAssignedParam, int32_t inNbCells);
    int32_t GetMidiControllerParamId(unsigned inRow, unsigned inSlot) const;
    // The parameters of slots 1 and 2 that a change of slot-0 parameter inId is
    // forwarded to. Allocates only when a target is added.
    void GetSlotTransferTargets(int32_t inId, std::vector<int32_t>& outTargets);

    // Set by the owning component once its initialisation is complete.
    bool mInitialized = false;
    InstrumentParamDescProxy mParamDescProxy;
    JuceBrevoniLib::PresetData mFeaturedPresets;
    // A host state has been read by the processor component, and its record.
    bool mStateReceived = false;
    JuceBrevoniLib::PresetData mStatePreset;

protected:
    template <size_t Size>
    using SlotRows = std::array<std::array<int32_t, Size>, kNbSlots>;

    SlotRows<kNbTemplateParams> mTemplateParamIds;
    SlotRows<kNbBrowsingParams> mBrowsingParamIds;
    SlotRows<kNbHardwareParams> mHardwareParamIds;
    SlotRows<kNbMidiControllerParams> mMidiControllerParamIds;

private:
    int32_t FindParamId(unsigned inSlot, const std::string& inName) const;
    template <size_t Size>
    void LookUpNames(unsigned inSlot, const std::array<const char*, Size>& inNames,
                     std::array<int32_t, Size>& outIds) const;
    int32_t FindAssignedParamId(unsigned inSlot, unsigned inRow, const AssignedParamOfCell& inAssignedParam,
                                int32_t inNbCells) const;

    // Looked up with the known ids so that the audio thread never builds a name: per
    // target slot, slot 0's "SlotTransfer<slot>_<controller>" switches, and each
    // slot's "Panic" parameter.
    SlotRows<kNbMidiControllerParams> mSlotTransferSwitchIds;
    std::array<int32_t, kNbSlots> mPanicParamIds;
};

// The value "StateSynchronisation" carries at each step of the state hand-shake
// between processor and controller; 0 for an unknown step.
float StateSyncStepValue(int inStep);
} // namespace Brevoni::WrapperLib
